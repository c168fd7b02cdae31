#!/usr/bin/env python3
"""Character tables through pomvella-cli: the printed built-in table builds the
same files as no table, and every fault of a table file is reported with its
message, line and column, before the run touches any file.

usage: check_table_cli.py POMVELLA_CLI SAMPLE_ARCHIVE_TOOL

In each bad table, "»" marks where the fault is reported; it is taken out
before the file is written.
"""
import os
import shutil
import subprocess
import sys
import tempfile
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from program import command, suffix  # noqa: E402

ROW = """[[picture]]
output = "001.BMP"
entry = "C00210020.BM2"
crop = [0, 0, 355, 355]
size = [160, 160]
seeds = [[0, 0], [42, 108]]
"""
FACE = ROW.replace('"001.BMP"', '"000.NAD"').replace("C00210020", "C00200120").replace("[160, 160]", "[200, 186]")


def row(**changes):
    """ROW with keys replaced (value None drops the key) or added."""
    lines = ROW.splitlines()
    text = []
    for line in lines:
        key = line.split(" = ")[0]
        if key in changes:
            if changes[key] is not None:
                text.append(f"{key} = {changes.pop(key)}")
            else:
                changes.pop(key)
        else:
            text.append(line)
    text += [f"{key} = {value}" for key, value in changes.items()]
    return "\n".join(text) + "\n"


def form(key, what):
    return f"{key} は {what} でなければなりません"


RECT = "整数4つの配列 [左, 上, 右, 下]"
SIZE = "整数2つの配列 [幅, 高さ]"
SEEDS = "点 [x, y] の配列 ([[0, 0], [42, 108]] のように)"
PLAIN = "はフォルダを含まない普通のファイル名でなければなりません"

# (what, table with » at the fault, message after "line 行 column 桁目: ")
CASES = [
    ("syntax: a missing comma", row(size="[160 »160]"),
     "TOML として読めません (Error while parsing array: expected comma or closing ']', saw '1')"),
    ("syntax: a key given twice", 'name = "a"\nname = »"b"\n' + ROW,
     "TOML として読めません (Error while parsing key-value pair: cannot redefine existing string 'name')"),
    ("unknown key at the top", ROW + "»colour = 1\n", '"colour" という項目はありません'),
    ("unknown key in a row", row(**{"seed": "[[0, 0]]"}).replace("seed =", "»seed ="), '"seed" という項目はありません'),
    *[(f"missing {key}", "»" + row(**{key: None}), f"[[picture]] に {key} がありません")
      for key in ("output", "crop", "size", "seeds")],
    ("neither entry nor file", "»" + row(entry=None), "[[picture]] に entry も file もありません"),
    ("both entry and file", row(file='»"a.png"'), "[[picture]] には entry と file のどちらか一方だけを書いてください"),
    ("both, file first: placed at entry", row(entry=None, file='"a.png"', background="[1, 2, 3]")
     .replace("background", 'entry = »"X.BM2"\nbackground'),
     "[[picture]] には entry と file のどちらか一方だけを書いてください"),
    ("file not text", row(entry=None, file="»1"), form("file", "文字列")),
    ("file empty", row(entry=None, file='»""'), "file の名前が空です"),
    ("background of two numbers", row(background="»[1, 2]"), form("background", "整数3つの配列 [赤, 緑, 青]")),
    ("background of text", row(background='[0, »"0", 0]'), form("background", "整数3つの配列 [赤, 緑, 青]")),
    ("background channel 256", row(background="[0, »256, 0]"), "background の値 256 が範囲 0～255 の外です"),
    ("background channel -1", row(background="[»-1, 0, 0]"), "background の値 -1 が範囲 0～255 の外です"),
    ("name not text", "name = »3\n" + ROW, form("name", "文字列")),
    ("picture a single table", "»[picture]\noutput = \"x\"\n", None),  # replaced below
    ("picture a number", "picture = »3\n", form("picture", "[[picture]] で始まる表の並び")),
    ("output not text", row(output="»1"), form("output", "文字列")),
    ("entry not text", row(entry="»[\"a\"]"), form("entry", "文字列")),
    ("crop of three numbers", row(crop="»[0, 0, 355]"), form("crop", RECT)),
    ("crop of text", row(crop='[0, »"0", 355, 355]'), form("crop", RECT)),
    ("size a float", row(size="[»160.0, 160]"), form("size", SIZE)),
    ("seeds not pairs", row(seeds="[»0, 0]"), form("seeds", SEEDS)),
    ("seeds not an array", row(seeds="»{ x = 0 }"), form("seeds", SEEDS)),
    ("fill of two numbers", row(fill="»[1, 2]"), form("fill", RECT)),
    ("size 0", row(size="[160, »0]"), "size の値 0 が範囲 1～4096 の外です"),
    ("size 4097", row(size="[»4097, 160]"), "size の値 4097 が範囲 1～4096 の外です"),
    ("crop edge -65536", row(crop="[»-65536, 0, 355, 355]"), "crop の値 -65536 が範囲 -65535～65535 の外です"),
    ("crop edge 2^40", row(crop="[0, 0, »1099511627776, 355]"),
     "crop の値 1099511627776 が範囲 -65535～65535 の外です"),
    ("fill edge 65536", row(fill="[0, 0, 10, »65536]"), "fill の値 65536 が範囲 -65535～65535 の外です"),
    ("crop right = left", row(crop="»[10, 0, 10, 355]"), "crop の右は左より、下は上より大きくなければなりません"),
    ("crop bottom < top", row(crop="»[0, 355, 355, 0]"), "crop の右は左より、下は上より大きくなければなりません"),
    ("fill empty", row(fill="»[5, 5, 6, 5]"), "fill の右は左より、下は上より大きくなければなりません"),
    ("crop of 8193 x 8192 pixels", row(crop="»[-4096, -4096, 4097, 4096]"),
     "crop の大きさ 8193 × 8192 は画素数 67108864 を超えています"),
    ("seed right of the picture", row(seeds="[[0, 0], »[160, 3]]"), "種点 [160, 3] が縮小後の画像 (160 × 160) の外です"),
    ("seed above the picture", row(seeds="[»[5, -1]]"), "種点 [5, -1] が縮小後の画像 (160 × 160) の外です"),
    ("output in a folder", row(output='»"B/001.BMP"'), f'出力ファイル名 "B/001.BMP" {PLAIN}'),
    ("output with a backslash", row(output='»"..\\\\001.BMP"'), f'出力ファイル名 "..\\001.BMP" {PLAIN}'),
    ("output ..", row(output='»".."'), f'出力ファイル名 ".." {PLAIN}'),
    ("output with a drive", row(output='»"C:001.BMP"'), f'出力ファイル名 "C:001.BMP" {PLAIN}'),
    ("output ending in a dot", row(output='»"001."'), f'出力ファイル名 "001." {PLAIN}'),
    ("output empty", row(output='»""'), f'出力ファイル名 "" {PLAIN}'),
    ("output CON", row(output='»"CON"'), '出力ファイル名 "CON" は Windows が予約している名前です'),
    ("output nul.bmp", row(output='»"nul.bmp"'), '出力ファイル名 "nul.bmp" は Windows が予約している名前です'),
    ("output Com1 .txt", row(output='»"Com1 .txt"'), '出力ファイル名 "Com1 .txt" は Windows が予約している名前です'),
    ("two rows, one output", ROW + "\n" + row(output='»"001.bmp"'),
     '出力ファイル名 "001.bmp" は 2 行目の出力と同じです (大文字と小文字は区別しません)'),
    ("character file of another size", FACE.replace("[200, 186]", "»[160, 160]"),
     "000.NAD の size は [200, 186] でなければなりません (ヘッダがその大きさを記しています)"),
    ("character file in lower case", FACE.replace('"000.NAD"', '"000.nad"').replace("[200, 186]", "»[186, 200]"),
     "000.NAD の size は [200, 186] でなければなりません (ヘッダがその大きさを記しています)"),
    ("entry of 24 bytes", row(entry='»"C00210020.BM2-1234567890"'),
     'entry の名前 "C00210020.BM2-1234567890" は23バイトを超えています'),
    ("no row: empty file", "»", "[[picture]] が一つもありません"),
    ("no row: a name only", '»name = "x"\n', "[[picture]] が一つもありません"),
    ("no row: an empty array", "picture = »[]\n", "[[picture]] が一つもありません"),
    ("65 rows", "".join(("»" if i == 64 else "") + row(output=f'"{i}.BMP"') + "\n" for i in range(65)),
     "[[picture]] は 64 個までです"),
    ("rows of more than 256 Mi pixels together",
     "".join(("»" if i == 3 else "") + row(output=f'"{i}.BMP"', crop="[0, 0, 8192, 8192]", size="[4096, 4096]",
                                          seeds="[]") + "\n" for i in range(4)),
     "ここまでの crop と size の画素数の合計が 268435456 を超えています"),
    # Text that the TOML parser's own preconditions do not foresee.
    ("syntax: a table header of three brackets", "[[»[1]]]\n", "TOML として読めません (unexpected character)"),
    ("syntax: an array header without a name", ROW + "[[»=", "TOML として読めません (unexpected character)"),
    ("syntax: a key of a non-ASCII letter", "»é = 1\n" + ROW,
     "TOML として読めません (Error while parsing root table: expected keys, tables, whitespace or comments, saw 'é')"),
    ("the first fault in the file is reported", ROW.replace("[0, 0, 355, 355]", "»[0, 0, 0, 355]") +
     "zzz = 1\n" + row(output='"2.BMP"', size="[0, 1]"), "crop の右は左より、下は上より大きくなければなりません"),
]
# A single [picture] table is an unknown form of "picture" at its header.
CASES = [(w, t, form("picture", "[[picture]] で始まる表の並び") if m is None else m) for w, t, m in CASES]

# Files that are not UTF-8, as old editors save them: (what, bytes, line and
# column of the first byte that is not UTF-8, or None for a UTF-16 mark).
SJIS_NAME = 'name = "'.encode() + "ささら".encode("shift_jis") + b'"\n' + ROW.encode()
ENCODING_CASES = [
    ("Shift-JIS name", SJIS_NAME, (1, 9)),
    ("Shift-JIS after UTF-8 characters on its line", ("# 表の例\n" + ROW + "# 種点: ").encode() +
     "種点".encode("shift_jis") + b"\n", (8, 7)),
    ("a sequence cut by the end of the file", ROW.encode() + "# 表".encode()[:-1], (7, 3)),
    ("an overlong slash", ROW.encode() + b"# \xC0\xAF\n", (7, 3)),
    ("a surrogate", ROW.encode() + b"# \xED\xA0\x80\n", (7, 3)),
    ("a code point past U+10FFFF", ROW.encode() + b"# \xF4\x90\x80\x80\n", (7, 3)),
    ("UTF-16, little-endian mark", ("\ufeff" + ROW).encode("utf-16-le"), None),
    ("UTF-16, big-endian mark", ("\ufeff" + ROW).encode("utf-16-be"), None),
]
UTF16 = "キャラクタ表 bad.toml は UTF-16 で保存されています。UTF-8 で保存し直してください."
NOT_UTF8 = "UTF-8 として読めない文字があります。表のファイルは UTF-8 で保存してください."

failures = []


def expect(what, condition, detail=""):
    print(f"{'ok  ' if condition else 'FAIL'} {what}{'' if condition else ' ' + detail}")
    if not condition:
        failures.append(what)


def place(text):
    """Line and column of the » in text, and text without it."""
    before, _, after = text.partition("»")
    lines = before.split("\n")
    return len(lines), len(lines[-1]) + 1, before + after


def snapshot(*folders):
    files = {}
    for folder in folders:
        for root, _, names in os.walk(folder):
            for name in names:
                path = os.path.join(root, name)
                stat = os.stat(path)
                files[path] = (open(path, "rb").read(), stat.st_mtime_ns)
    return files


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    cli, generator = os.path.abspath(argv[1]), os.path.abspath(argv[2])
    with tempfile.TemporaryDirectory(prefix="pomvella-table-") as work:
        program_dir = os.path.join(work, "bin")
        os.makedirs(program_dir)
        program = os.path.join(program_dir, "pomvella-cli" + suffix(cli))
        shutil.copy2(cli, program)
        host_dir = os.path.join(work, "Ruvelle")
        os.makedirs(host_dir)
        host = os.path.join(host_dir, "Ruvelle.exe")
        open(host, "w").write("host\n")
        index = os.path.join(work, "TH2Data.000")
        subprocess.run([*command(generator), "--seed", "3", "--out", index], check=True, capture_output=True)

        def cli_run(*arguments):
            # Relative paths: the Windows build gets them as they are.
            run = subprocess.run([*command(program), *arguments], cwd=work, capture_output=True,
                                 stdin=subprocess.DEVNULL)
            return run.returncode, run.stdout, run.stderr.decode()

        code, printed, err = cli_run("table")
        expect("table prints the built-in table", code == 0 and printed.startswith(b"[[picture]]\n"), err)
        open(os.path.join(work, "built-in.toml"), "wb").write(printed)
        code, _, err = cli_run("build", "TH2Data.000", os.path.join("Ruvelle", "Ruvelle.exe"), "--yes")
        expect("build without a table", code == 0, err)
        without = snapshot(host_dir, program_dir)
        shutil.rmtree(os.path.join(host_dir, "B"))
        code, _, err = cli_run("build", "TH2Data.000", os.path.join("Ruvelle", "Ruvelle.exe"), "--yes",
                               "--table", "built-in.toml")
        expect("build with the printed table", code == 0, err)
        with_table = snapshot(host_dir, program_dir)
        expect("the printed table builds the same files, crops included",
               len(with_table) == 10 and {p: c for p, (c, _) in with_table.items()} ==
               {p: c for p, (c, _) in without.items()}, str(sorted(with_table)))

        before = snapshot(work)
        for what, marked, message in CASES:
            line, column, text = place(marked)
            open(os.path.join(work, "bad.toml"), "w", encoding="utf-8").write(text)
            before[os.path.join(work, "bad.toml")] = snapshot(work)[os.path.join(work, "bad.toml")]
            code, _, err = cli_run("build", "TH2Data.000", os.path.join("Ruvelle", "Ruvelle.exe"), "--table",
                                   "bad.toml")
            shown = f"キャラクタ表 bad.toml の {line} 行 {column} 桁目: {message}"
            shown += "." if shown[-1] != ")" else ""
            expect(what, code == 3 and err == shown + "\n", f"exit {code}\n  got      {err!r}\n  expected {shown!r}")
            expect(f"{what}: no file changed", snapshot(work) == before)
        for what, data, at in ENCODING_CASES:
            open(os.path.join(work, "bad.toml"), "wb").write(data)
            before[os.path.join(work, "bad.toml")] = snapshot(work)[os.path.join(work, "bad.toml")]
            code, _, err = cli_run("build", "TH2Data.000", os.path.join("Ruvelle", "Ruvelle.exe"), "--table",
                                   "bad.toml")
            shown = UTF16 if at is None else f"キャラクタ表 bad.toml の {at[0]} 行 {at[1]} 桁目: {NOT_UTF8}"
            expect(what, code == 3 and err == shown + "\n", f"exit {code}\n  got      {err!r}\n  expected {shown!r}")
            expect(f"{what}: no file changed", snapshot(work) == before)
        # UTF-8 with a mark and Japanese text is a table: the run goes on to its confirmation.
        open(os.path.join(work, "bad.toml"), "wb").write(("\ufeff# 表\nname = \"ささら\"\n" + ROW).encode())
        code, _, err = cli_run("build", "TH2Data.000", os.path.join("Ruvelle", "Ruvelle.exe"), "--table", "bad.toml")
        expect("UTF-8 with a byte-order mark reads", code == 4 and err.startswith("実行しますか"), err)
        open(os.path.join(work, "bad.toml"), "wb").write(printed + b"\n" * (1024 * 1024 - len(printed) + 1))
        code, _, err = cli_run("build", "TH2Data.000", os.path.join("Ruvelle", "Ruvelle.exe"), "--table", "bad.toml")
        expect("a table over 1 MiB", code == 3 and err == "キャラクタ表 bad.toml は 1 MiB を超えています.\n", err)
        code, _, err = cli_run("build", "TH2Data.000", os.path.join("Ruvelle", "Ruvelle.exe"), "--table")
        expect("--table without a file is wrong usage", code == 2 and err.startswith("usage: "), err)

        # The sheet: a 24-bit BMP file; the table's faults as for build.
        for arguments in (["sheet.bmp"], ["sheet.bmp", "--table", "built-in.toml"]):
            code, _, err = cli_run("sheet", "TH2Data.000", *arguments)
            sheet = open(os.path.join(work, "sheet.bmp"), "rb").read() if code == 0 else b""
            expect(f"sheet {' '.join(arguments)}: a 24-bit BMP file",
                   sheet[:2] == b"BM" and sheet[28] == 24 and len(sheet) == int.from_bytes(sheet[2:6], "little"),
                   f"exit {code} {err!r}")
        code, _, err = cli_run("sheet", "TH2Data.000", "other.bmp", "--table", "bad.toml")
        expect("sheet with a bad table: its message, no file", code == 3 and "bad.toml は 1 MiB" in err and
               not os.path.exists(os.path.join(work, "other.bmp")), err)
        open(os.path.join(work, "plain.000"), "wb").write(b"PACk\0\0\0\0")
        open(os.path.join(work, "plain.001"), "wb").write(b"")
        code, _, err = cli_run("sheet", "plain.000", "other.bmp")
        expect("sheet of an index that is no pack archive: message 5, exit 1",
               code == 1 and err == "ToHeart2ファイルではありませんでした　　\n", err)
        code, _, err = cli_run("sheet", "TH2Data.000")
        expect("sheet without OUT is wrong usage", code == 2 and err.startswith("usage: "), err)
    print(f"{'all' if not failures else len(failures)} checks {'passed' if not failures else 'failed'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
