#!/usr/bin/env python3
"""pomvella-cli build of the Windows build (run through Wine) against the
native build: the same exit status, messages, character files and crop files,
byte for byte, with the index, the host and the tool itself in folders whose
names have Japanese characters, characters outside code page 932 and spaces,
and once with a host path longer than the old 260-character limit. Then a
table of PNG and BMP picture files alone (no archive), named relatively and
absolutely from a table in such a folder: the same outputs, byte for byte.

usage: check_build_same_on_windows.py NATIVE_CLI WINDOWS_CLI SAMPLE_ARCHIVE_TOOL
"""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from check_build_reference import SCENARIOS, files_in  # noqa: E402
sys.path.insert(0, os.path.join(HERE, "..", "support"))
from program import command, is_windows_program, suffix  # noqa: E402

# 表 and ソ end in the byte 0x5C in code page 932; 𠮷 (outside the BMP) and
# é are not in code page 932 at all.
GAME = "ゲーム データ 表"
HOST = os.path.join("Program FIles", "Ruvelle ソ 𠮷 café")
TOOLS = "ツール フォルダ 𠮷"
LONG_HOST = os.path.join(*(["長いフォルダ名 long folder name " + str(i) for i in range(8)]))


PICTURES = os.path.join(HERE, "..", "data", "pictures")
# (output, file, crop or None for the whole picture, size, background); PNG and BMP only: a JPEG may
# differ by a decoder's rounding.
PICTURE_ROWS = [
    ("001.BMP", "palette-transparent.png", None, (160, 160), None),
    ("002.BMP", "rgba16.png", (-3, -2, 16, 12), (38, 28), (255, 255, 255)),
    ("003.BMP", "interlaced.png", None, (7, 5), (12, 200, 90)),
    ("004.BMP", "grey-alpha.png", (1, 1, 12, 8), (11, 7), None),
    ("005.BMP", "rgba32.bmp", None, (26, 18), (255, 255, 255)),
    ("006.BMP", "bitfields-v4.bmp", None, (13, 9), None),
    ("000.NAD", "colour-key.png", None, (200, 186), None),
]


def picture_table(folder):
    """A table of picture rows in folder, the pictures in a sub-folder (named
    relatively) but the last, named by its absolute path."""
    os.makedirs(os.path.join(folder, "絵 𠮷"))
    rows = []
    for i, (output, name, crop, size, background) in enumerate(PICTURE_ROWS):
        absolute = i == len(PICTURE_ROWS) - 1
        target = os.path.join(folder, name) if absolute else os.path.join(folder, "絵 𠮷", name)
        shutil.copy2(os.path.join(PICTURES, name), target)
        file = target.replace("\\", "/") if absolute else "絵 𠮷/" + name
        lines = ["[[picture]]", f'output = "{output}"', f'file = "{file}"']
        if crop:
            lines.append(f"crop = [{', '.join(map(str, crop))}]")
        lines.append(f"size = [{size[0]}, {size[1]}]")
        lines.append(f"seeds = [[0, 0], [{size[0] - 1}, {size[1] - 1}]]")
        if background:
            lines.append(f"background = [{', '.join(map(str, background))}]")
        rows.append("\n".join(lines) + "\n")
    table = os.path.join(folder, "表 table.toml")
    open(table, "w", encoding="utf-8").write("\n".join(rows))
    return table


def build(cli, tool_dir, index, host, table=None):
    """Runs a copy of cli from tool_dir; returns what the run left behind.
    With a table of picture files alone, index is None."""
    os.makedirs(tool_dir)
    program = os.path.join(tool_dir, "pomvella-cli" + suffix(cli))
    shutil.copy2(cli, program)
    paths = [host] if index is None else [index, host]
    extra = ["--table", table] if table else []
    run = subprocess.run([*command(program), "build", *paths, "--yes", *extra], capture_output=True,
                         stdin=subprocess.DEVNULL)
    output = os.path.join(os.path.dirname(host), "B")
    characters = files_in(output) if os.path.isdir(output) else None
    if os.path.isdir(output):
        shutil.rmtree(output)
    crops = {n: b for n, b in files_in(tool_dir).items() if n != os.path.basename(program)}
    # The success text names the character folder as the system spells it;
    # under Wine that is Z: with backslashes, the same folder.
    stderr = run.stderr
    if is_windows_program(cli) and os.name != "nt":
        stderr = stderr.replace(("Z:" + output.replace("/", "\\")).encode(), output.encode())
    return run.returncode, run.stdout, stderr, characters, crops


def main(argv):
    if len(argv) != 4:
        print(__doc__)
        return 2
    native, windows, generator = (os.path.abspath(a) for a in argv[1:])
    scenarios = list(SCENARIOS) + [("host path longer than 260 characters", 19, [], LONG_HOST),
                                   ("a table of PNG and BMP files, no archive", None, [])]
    failures = 0
    for what, seed, options, *host_folder in scenarios:
        with tempfile.TemporaryDirectory(prefix="pomvella-same-") as work:
            index = table = None
            if seed is None:
                table = picture_table(os.path.join(work, GAME))
            else:
                index = os.path.join(work, GAME, "TH2Data.000")
                os.makedirs(os.path.dirname(index))
                subprocess.run([*command(generator), "--seed", str(seed), "--out", index] + options, check=True,
                               capture_output=True)
            host = os.path.join(work, host_folder[0] if host_folder else HOST, "Ruvelle.exe")
            os.makedirs(os.path.dirname(host))
            open(host, "w").write("host\n")
            ours = build(native, os.path.join(work, TOOLS + " native"), index, host, table)
            theirs = build(windows, os.path.join(work, TOOLS + " windows"), index, host, table)
        parts = ["exit status", "standard output", "standard error", "character files", "crop files"]
        differing = [part for part, a, b in zip(parts, ours, theirs) if a != b]
        if ours[3] is None:
            differing.append("no character folder")
        if differing:
            failures += 1
            print(f"FAIL {what}: {', '.join(differing)}")
            for part, a, b in zip(parts, ours, theirs):
                if a != b and part in ("exit status", "standard output", "standard error"):
                    print(f"     native  {a!r}\n     windows {b!r}")
                elif a != b:
                    print(f"     native  {sorted(a or {})}\n     windows {sorted(b or {})}")
        else:
            print(f"ok   {what}: exit {ours[0]}, {len(ours[3] or {})} character files, {len(ours[4])} crop files")
    print(f"{len(scenarios) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
