#!/usr/bin/env python3
"""The commands that README.md and docs/ show, run as written, in order, on a
fresh folder: the try-out lines at the top of docs/example-character.toml and
the block of README.md's "Looking into an archive". Each must exit 0 and
leave the files it promises.

usage: check_documented_commands.py SOURCE_DIR PROGRAM_DIR

The programs are copied into a folder of the check's own (the crop files go
beside pomvella-cli) and put first on PATH; HOME and TMPDIR point into that
folder, and every /tmp/ path of a command is rewritten into it, so nothing is
written outside it.
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

failures = []


def expect(what, condition, detail=""):
    print(f"{'ok  ' if condition else 'FAIL'} {what}{'' if condition else ' ' + detail}")
    if not condition:
        failures.append(what)


def example_table_commands(text):
    """The indented lines of the leading comment, a trailing backslash joining the next."""
    commands, pending = [], ""
    for line in text.splitlines():
        if not line.startswith("#"):
            break
        if not line.startswith("#   "):
            continue
        part = line[4:].strip()
        if pending:
            pending += " " + part
        else:
            pending = part
        if pending.endswith("\\"):
            pending = pending[:-1].rstrip()
            continue
        commands.append(pending)
        pending = ""
    return commands


def readme_block(text, heading):
    """The first indented block after the heading."""
    lines = text.splitlines()
    start = lines.index(heading)
    block = []
    for line in lines[start + 1:]:
        if line.startswith("    "):
            block.append(line[4:])
        elif block:
            break
        elif line.startswith("#"):
            break
    return block


def bmp_says_its_length(path):
    data = open(path, "rb").read()
    return data[:2] == b"BM" and struct.unpack_from("<I", data, 2)[0] == len(data)


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    source, programs = os.path.abspath(argv[1]), os.path.abspath(argv[2])
    example = open(os.path.join(source, "docs", "example-character.toml"), encoding="utf-8").read()
    readme = open(os.path.join(source, "README.md"), encoding="utf-8").read()
    with tempfile.TemporaryDirectory(prefix="pomvella-docs-") as work:
        bin_dir = os.path.join(work, "bin")
        os.makedirs(bin_dir)
        for program in ("pomvella-cli", "pomvella-sample-archive"):
            shutil.copy2(os.path.join(programs, program), bin_dir)
        for folder in ("home", "tmp", "tree/docs", "archive"):
            os.makedirs(os.path.join(work, folder))
        shutil.copy2(os.path.join(source, "docs", "example-character.toml"), os.path.join(work, "tree", "docs"))
        env = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ.get("PATH", ""),
                   HOME=os.path.join(work, "home"), TMPDIR=os.path.join(work, "tmp"), LC_ALL="C.UTF-8")
        env.pop("XDG_CACHE_HOME", None)

        def run(commands, cwd):
            for command in commands:
                shown = command
                command = re.sub(r"(?<![\w.])/tmp/", os.path.join(work, "tmp") + "/", command)
                result = subprocess.run(["bash", "-c", command], cwd=cwd, env=env, capture_output=True,
                                        stdin=subprocess.DEVNULL)
                expect(f"runs as written: {shown}", result.returncode == 0,
                       f"exit {result.returncode}: {result.stderr.decode(errors='replace')!r}")
                yield shown, result

        # The example table's try-out, from the top of the source tree.
        commands = example_table_commands(example)
        expect("the example table shows its commands", len(commands) >= 3, str(commands))
        results = list(run(commands, os.path.join(work, "tree")))
        tmp = os.path.join(work, "tmp")
        sheet = [os.path.join(root, n) for root, _, names in os.walk(tmp) for n in names if n == "sheet.bmp"]
        expect("the example's sheet is drawn", len(sheet) == 1 and bmp_says_its_length(sheet[0]), str(sheet))
        characters = [root for root, _, names in os.walk(tmp) if os.path.basename(root) == "B"]
        expect("the example's build writes its four pictures",
               len(characters) == 1 and sorted(os.listdir(characters[0])) == ["000.NAD", "001.BMP", "002.BMP",
                                                                               "003.BMP"], str(characters))
        build = [r for c, r in results if " build " in f" {c} "]
        expect("the example's build makes every row and starts nothing",
               len(build) == 1 and "作成していません" not in build[0].stderr.decode() and
               "Ruvelleを起動します" not in build[0].stderr.decode(), str([r.stderr for r in build]))
        expect("nothing was written into the source tree copy",
               sorted(os.listdir(os.path.join(work, "tree"))) == ["docs"] and
               os.listdir(os.path.join(work, "tree", "docs")) == ["example-character.toml"])

        # README's look into an archive, in a folder of its own.
        block = readme_block(readme, "## Looking into an archive: `pomvella-cli list` and `extract`")
        expect("README shows the look into an archive", len(block) >= 3, str(block))
        archive = os.path.join(work, "archive")
        results = list(run(block, archive))
        listing = [r.stdout.decode() for c, r in results if c.startswith("pomvella-cli list")]
        expect("list prints the sample's records", len(listing) == 1 and "\tC00210020.BM2\t" in listing[0])
        for name in ("C00210020.BM2.bmp", "pose.bmp"):
            path = os.path.join(archive, name)
            expect(f"extract writes {name}, a standard BMP file",
                   os.path.isfile(path) and bmp_says_its_length(path))
    print(f"{'all' if not failures else len(failures)} checks {'passed' if not failures else 'failed'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
