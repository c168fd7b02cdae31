#!/usr/bin/env python3
"""Tables of picture-file rows through pomvella-cli build, against an
independent reading of every step.

usage: check_picture_rows.py POMVELLA_CLI

The decoded pixels come from tests/data/pictures/NAME.rgba (written by
tests/imaging/make_picture_fixtures.py from Pillow's reading and the samples
the files were made from) or from the samples a test writes itself. From
there this script composes onto the background, crops (the background past
the picture's edges), scales, flood-fills the background colour from the
seeds, fills and writes the files, and compares them byte for byte with the
tool's. Every table here is of file rows alone, so the build runs without an
archive (HOST only), and leaves no crop file beside the program. A bad
picture is reported naming it, with exit status 3, and leaves the
character folder as it was.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
PICTURES = os.path.join(HERE, "..", "data", "pictures")
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "imaging"))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
import reference_build  # noqa: E402
import reference_scale  # noqa: E402
from program import command, suffix  # noqa: E402

LIME = (0, 255, 0)
# The success text of a run without --launch names the folder it wrote.
SUCCESS = "成功した模様です。キャラクタセットを "

failures = []


def expect(what, condition, detail=""):
    if not condition:
        failures.append(what)
        print(f"FAIL {what}: {detail}")


def read_rgba(name):
    data = open(os.path.join(PICTURES, name + ".rgba"), "rb").read()
    width, height = struct.unpack_from("<II", data, 0)
    pixels = [tuple(data[8 + 4 * i:12 + 4 * i]) for i in range(width * height)]
    return width, height, [pixels[y * width:(y + 1) * width] for y in range(height)]


def compose(rows, background):
    def over(pixel):
        alpha = pixel[3]
        return tuple((c * alpha + b * (255 - alpha) + 127) // 255 for c, b in zip(pixel[:3], background))
    return [[over(p) for p in row] for row in rows]


def crop(width, height, rows, rect, background):
    left, top, right, bottom = rect
    return [[rows[y][x] if 0 <= x < width and 0 <= y < height else background for x in range(left, right)]
            for y in range(top, bottom)]


def flood_fill(rows, seed, replaced):
    width, height = len(rows[0]), len(rows)
    x, y = seed
    if not (0 <= x < width and 0 <= y < height) or rows[y][x] != replaced or replaced == LIME:
        return
    stack = [(x, y)]
    rows[y][x] = LIME
    while stack:
        x, y = stack.pop()
        for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
            if 0 <= nx < width and 0 <= ny < height and rows[ny][nx] == replaced:
                rows[ny][nx] = LIME
                stack.append((nx, ny))


def expected_output(row, decoded):
    """The bytes of row's output file, from decoded = (width, height, RGBA rows)."""
    width, height, rgba = decoded
    background = tuple(row.get("background", (0, 0, 0)))
    composed = compose(rgba, background)
    rect = row.get("crop", (0, 0, width, height))
    cropped = crop(width, height, composed, rect, background)
    size = row["size"]
    scaled = [list(r) for r in reference_build.scale(rect[2] - rect[0], rect[3] - rect[1], cropped, *size)]
    for seed in row["seeds"]:
        flood_fill(scaled, seed, background)
    if "fill" in row:
        reference_build.fill_rect(scaled, row["fill"], LIME)
    if row["output"].upper() == "000.NAD":
        return reference_build.nad_file(scaled)
    return reference_scale.write_bmp24(size[0], size[1], scaled)


def png_rgb(width, height, pixels):
    """An opaque 8-bit RGB PNG of pixels (rows of (r, g, b))."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in pixels)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def white_figure():
    """A dark ring on white, with white inside the ring: only the outside is
    reached from the corner seed."""
    width, height = 12, 10
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            d = (2 * x - 11) ** 2 + (2 * y - 9) ** 2
            row.append((30, 20, 90) if 24 <= d <= 60 else (255, 255, 255))
        rows.append(row)
    return width, height, [[p + (255,) for p in row] for row in rows], png_rgb(width, height, rows)


def toml_row(row):
    lines = ["[[picture]]", f'output = "{row["output"]}"', f'file = "{row["file"]}"']
    for key in ("crop", "size", "fill", "background"):
        if key in row:
            lines.append(f"{key} = [{', '.join(str(v) for v in row[key])}]")
    lines.append("seeds = [" + ", ".join(f"[{x}, {y}]" for x, y in row["seeds"]) + "]")
    return "\n".join(lines) + "\n"


class Setup:
    """The program copied into a folder of its own, a host, and a table folder."""

    def __init__(self, work, cli):
        self.work = work
        self.bin = os.path.join(work, "bin")
        self.tables = os.path.join(work, "tables")
        host_dir = os.path.join(work, "Ruvelle")
        for folder in (self.bin, self.tables, host_dir):
            os.makedirs(folder)
        self.program = os.path.join(self.bin, "pomvella-cli" + suffix(cli))
        shutil.copy2(cli, self.program)
        self.host = os.path.join(host_dir, "Ruvelle.exe")
        open(self.host, "w").write("host\n")
        self.output = os.path.join(host_dir, "B")

    def build(self, rows, name="t.toml"):
        table = os.path.join(self.tables, name)
        open(table, "w", encoding="utf-8").write("\n".join(toml_row(row) for row in rows))
        run = subprocess.run([*command(self.program), "build", self.host, "--yes", "--table", table],
                             capture_output=True, stdin=subprocess.DEVNULL)
        return run.returncode, run.stderr.decode("utf-8", "replace")


def fixture(name, folder):
    shutil.copy2(os.path.join(PICTURES, name), os.path.join(folder, name))
    return read_rgba(name)


# (what, rows); each row's "file" names a fixture in tests/data/pictures.
GOOD = [
    ("palette PNG with a transparent entry, whole picture, scaled down",
     [dict(output="001.BMP", file="palette-transparent.png", size=(7, 5), seeds=[(0, 0), (6, 4)])]),
    ("grey + alpha on white, a crop reaching past the picture on every side",
     [dict(output="001.BMP", file="grey-alpha.png", crop=(-3, -2, 16, 12), size=(10, 7), seeds=[(0, 0)],
           background=(255, 255, 255))]),
    ("16-bit RGBA on a colour, a crop inside, a fill",
     [dict(output="002.BMP", file="rgba16.png", crop=(2, 1, 11, 8), size=(9, 7), seeds=[(0, 0), (8, 6)],
           fill=(0, 0, 2, 2), background=(12, 200, 90))]),
    ("interlaced PNG scaled up",
     [dict(output="003.BMP", file="interlaced.png", size=(26, 18), seeds=[(0, 0)])]),
    ("32-bit BMP with alpha on white",
     [dict(output="001.BMP", file="rgba32.bmp", size=(13, 9), seeds=[(0, 0)], background=(255, 255, 255))]),
    ("progressive JPEG",
     [dict(output="001.BMP", file="progressive.jpg", crop=(-1, -1, 14, 10), size=(15, 11), seeds=[(0, 0)])]),
    ("several rows; the character file from a transparent PNG",
     [dict(output="000.NAD", file="rgba8.png", size=(200, 186), seeds=[(0, 0)], fill=(199, 0, 201, 187)),
      dict(output="001.BMP", file="colour-key.png", size=(13, 9), seeds=[(0, 0)]),
      dict(output="002.BMP", file="grey-alpha16.png", size=(6, 4), seeds=[(1, 1)], background=(255, 255, 255))]),
]

# (what, file or None for one that does not exist, the message after the picture's path)
BAD = [
    ("a missing picture", None, "ﾌｧｲﾙ {path} は開けません"),
    ("a truncated PNG", "bad-truncated.png", "画像ﾌｧｲﾙ {path} は途中で切れているか壊れています"),
    ("a PNG whose header lies about its size", "bad-huge-header.png",
     "画像ﾌｧｲﾙ {path} の大きさ 100000 × 100000 は画素数 67108864 を超えています"),
    ("a file that is not a picture", "bad-text.txt",
     "ﾌｧｲﾙ {path} は画像ではありません (PNG, JPEG, BMP のどれでもありません)"),
    ("a picture of a kind the tool does not read", "bad-gif.gif",
     "画像ﾌｧｲﾙ {path} の形式 (GIF) は読めません (読めるのは PNG, JPEG, BMP です)"),
]


def files_in(folder):
    if not os.path.isdir(folder):
        return {}
    return {name: open(os.path.join(folder, name), "rb").read() for name in sorted(os.listdir(folder))}


def check_good(cli):
    for what, rows in GOOD:
        with tempfile.TemporaryDirectory(prefix="pomvella-rows-") as work:
            s = Setup(work, cli)
            expected = {row["output"]: expected_output(row, fixture(row["file"], s.tables)) for row in rows}
            code, err = s.build(rows)
            expect(f"{what}: exit 0 and the success text", code == 0 and f"{SUCCESS}{s.output} に書き込みました　　" in err, f"{code} {err!r}")
            actual = files_in(s.output)
            expect(f"{what}: the files of B", sorted(actual) == sorted(expected), str(sorted(actual)))
            for name in sorted(set(actual) & set(expected)):
                expect(f"{what}: {name} byte for byte", actual[name] == expected[name])
            expect(f"{what}: no crop file beside the program", os.listdir(s.bin) == [os.path.basename(s.program)],
                   str(os.listdir(s.bin)))


def check_white_background(cli):
    with tempfile.TemporaryDirectory(prefix="pomvella-rows-") as work:
        s = Setup(work, cli)
        width, height, rgba, png = white_figure()
        # A picture in a sub-folder of the table's folder, named relatively.
        os.makedirs(os.path.join(s.tables, "pictures"))
        open(os.path.join(s.tables, "pictures", "ring.png"), "wb").write(png)
        row = dict(output="001.BMP", file="pictures/ring.png", size=(12, 10), seeds=[(0, 0), (5, 4)],
                   background=(255, 255, 255))
        expected = expected_output(row, (width, height, rgba))
        code, err = s.build([row])
        actual = files_in(s.output).get("001.BMP")
        expect("white background: built", code == 0, f"{code} {err!r}")
        expect("white background: 001.BMP byte for byte", actual == expected)
        if actual is not None:
            corner = actual[54 + (height - 1) * ((width * 3 + 3) // 4 * 4):][:3]
            expect("white background: the outside turned lime", corner == bytes((0, 255, 0)), corner.hex())


def check_bad(cli):
    for what, name, message in BAD:
        with tempfile.TemporaryDirectory(prefix="pomvella-rows-") as work:
            s = Setup(work, cli)
            fixture("rgba8.png", s.tables)
            path = os.path.join(s.tables, name or "none.png")
            if name:
                shutil.copy2(os.path.join(PICTURES, name), path)
            os.makedirs(s.output)
            earlier = {"001.BMP": b"an earlier run's picture", "002.BMP": b"and another"}
            for output, data in earlier.items():
                open(os.path.join(s.output, output), "wb").write(data)
            rows = [dict(output="001.BMP", file="rgba8.png", size=(13, 9), seeds=[(0, 0)]),
                    dict(output="002.BMP", file=os.path.basename(path), size=(13, 9), seeds=[(0, 0)])]
            code, err = s.build(rows)
            text = message.format(path=path)
            # The error box's rule: a "." after a last character above it.
            text += "." if text[-1] > "." else ""
            expect(f"{what}: exit 3 and its message", code == 3 and err.rstrip("\n").endswith(text),
                   f"{code} {err!r}, expected ending {text!r}")
            expect(f"{what}: no file in B changed", files_in(s.output) == earlier, str(sorted(files_in(s.output))))
            expect(f"{what}: nothing beside the program", os.listdir(s.bin) == [os.path.basename(s.program)])


def check_usage(cli):
    with tempfile.TemporaryDirectory(prefix="pomvella-rows-") as work:
        s = Setup(work, cli)
        table = os.path.join(s.tables, "entry.toml")
        open(table, "w").write('[[picture]]\noutput = "001.BMP"\nentry = "A.BM2"\ncrop = [0, 0, 4, 4]\n'
                               'size = [4, 4]\nseeds = []\n')
        run = subprocess.run([*command(s.program), "build", s.host, "--yes", "--table", table],
                             capture_output=True, stdin=subprocess.DEVNULL)
        expect("a table with entry rows needs INDEX: usage, exit 2", run.returncode == 2 and
               not os.path.exists(s.output), f"{run.returncode} {run.stderr!r}")
        run = subprocess.run([*command(s.program), "build", s.host, "--yes"], capture_output=True,
                             stdin=subprocess.DEVNULL)
        expect("the built-in table needs INDEX: usage, exit 2", run.returncode == 2, f"{run.returncode}")


def check_sheet(cli):
    """sheet draws file rows without an archive; a bad picture is its message."""
    with tempfile.TemporaryDirectory(prefix="pomvella-rows-") as work:
        s = Setup(work, cli)
        rows = [dict(output="001.BMP", file="rgba8.png", size=(13, 9), seeds=[(0, 0)]),
                dict(output="002.BMP", file="grey-alpha.png", crop=(-2, -2, 15, 11), size=(34, 22), seeds=[(0, 0)],
                     background=(255, 255, 255))]
        for row in rows:
            fixture(row["file"], s.tables)
        table = os.path.join(s.tables, "t.toml")
        open(table, "w").write("\n".join(toml_row(row) for row in rows))
        sheet = os.path.join(work, "sheet.bmp")
        run = subprocess.run([*command(s.program), "sheet", sheet, "--table", table], capture_output=True)
        data = open(sheet, "rb").read() if run.returncode == 0 else b""
        expect("sheet of file rows without INDEX: a 24-bit BMP file",
               data[:2] == b"BM" and data[28] == 24 and len(data) == int.from_bytes(data[2:6], "little"),
               f"{run.returncode} {run.stderr!r}")
        os.remove(os.path.join(s.tables, "grey-alpha.png"))
        run = subprocess.run([*command(s.program), "sheet", os.path.join(work, "other.bmp"), "--table", table],
                             capture_output=True)
        path = os.path.join(s.tables, "grey-alpha.png")
        expect("sheet with a missing picture: its message, exit 3, no file",
               run.returncode == 3 and run.stderr.decode().rstrip("\n").endswith(f"ﾌｧｲﾙ {path} は開けません.") and
               not os.path.exists(os.path.join(work, "other.bmp")), f"{run.returncode} {run.stderr!r}")


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    cli = os.path.abspath(argv[1])
    check_good(cli)
    check_white_background(cli)
    check_bad(cli)
    check_usage(cli)
    check_sheet(cli)
    total = len(failures)
    print(f"{'all' if not total else total} checks {'passed' if not total else 'failed'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
