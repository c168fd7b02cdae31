#!/usr/bin/python3
"""Writes the picture-file fixtures into tests/data/pictures/ and, beside each
good one, what it must decode to, read independently of the tool:

  NAME.rgba      straight-alpha RGBA: width, height (32-bit little-endian), rows top down
  NAME.on-RRGGBB.rgb   the picture composed onto that background colour,
                 out = (c * a + b * (255 - a) + 127) // 255, RGB rows

The expected pixels come from Pillow's reading of each file, except where
Pillow reads a file differently from the tool's documented rules; there they
come from the samples the file was written from:
  - 16-bit PNG: Pillow keeps the high byte; the rule rounds, (v*255+32767)//65535.
  - 32-bit BMP written by Pillow: Pillow reads it back without alpha.

Uses Debian's python3-pil (scripts/setup). Run it again only to change the
fixtures: the files are committed.
"""
import io
import os
import struct
import sys
import zlib

from PIL import Image

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "pictures")
W, H = 13, 9  # odd sizes: every Adam7 pass and BMP row padding get their odd cases


def rgba_pattern(w=W, h=H):
    """Colours and alphas that vary over the picture, with alpha 0 and 255 in it."""
    pixels = []
    for y in range(h):
        for x in range(w):
            a = (0, 255, 1, 254, 128, 64, 200)[(x + 2 * y) % 7]
            pixels.append(((x * 37 + y * 11) % 256, (x * 5 + y * 53) % 256, (255 - x * 17 - y * 3) % 256, a))
    return pixels


def write_expected(name, width, height, rgba):
    with open(os.path.join(OUT, name + ".rgba"), "wb") as f:
        f.write(struct.pack("<II", width, height))
        for p in rgba:
            f.write(bytes(p))


def write_composed(name, rgba, background):
    b = background
    with open(os.path.join(OUT, "%s.on-%02x%02x%02x.rgb" % ((name,) + b)), "wb") as f:
        for r, g, bl, a in rgba:
            f.write(bytes((c * a + bc * (255 - a) + 127) // 255 for c, bc in zip((r, g, bl), b)))


def expected_by_pillow(name):
    im = Image.open(os.path.join(OUT, name))
    im.load()
    rgba = list(im.convert("RGBA").getdata())
    write_expected(name, im.width, im.height, rgba)
    return rgba


def save(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def png_file(width, height, bit_depth, colour_type, rows_bytes, interlace=0, extra=b""):
    ihdr = struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, interlace)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", ihdr) + extra + png_chunk(b"IDAT", zlib.compress(rows_bytes))
            + png_chunk(b"IEND", b""))


ADAM7 = ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2))


def interlaced_rows(pixels, width, height, pixel_bytes):
    """Adam7 passes, each row with filter type 0."""
    out = b""
    for x0, y0, dx, dy in ADAM7:
        xs = range(x0, width, dx)
        if not xs:
            continue
        for y in range(y0, height, dy):
            out += b"\0" + b"".join(pixel_bytes(pixels[y * width + x]) for x in xs)
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    source = rgba_pattern()

    # Palette with transparent and half-transparent entries (tRNS), 8 bits.
    palette_colours = sorted(set(source))[:200]
    index_of = {c: i for i, c in enumerate(palette_colours)}
    im = Image.new("P", (W, H))
    im.putpalette([v for c in palette_colours for v in c[:3]])
    im.putdata([index_of.get(p, 0) for p in source])
    im.info["transparency"] = bytes(c[3] for c in palette_colours)
    im.save(os.path.join(OUT, "palette-transparent.png"), transparency=bytes(c[3] for c in palette_colours))
    rgba = expected_by_pillow("palette-transparent.png")
    write_composed("palette-transparent.png", rgba, (255, 255, 255))
    write_composed("palette-transparent.png", rgba, (12, 200, 90))

    # A 4-bit palette with one fully transparent entry.
    im = Image.new("P", (W, H))
    im.putpalette([0, 0, 0, 255, 0, 0, 0, 128, 255, 250, 250, 10] + [0] * 36)
    im.putdata([(x * y + x) % 4 for y in range(H) for x in range(W)])
    im.save(os.path.join(OUT, "palette-4bit.png"), bits=4, transparency=2)
    expected_by_pillow("palette-4bit.png")

    # Grey with alpha.
    im = Image.new("LA", (W, H))
    im.putdata([((p[0] + p[1]) // 2, p[3]) for p in source])
    im.save(os.path.join(OUT, "grey-alpha.png"))
    rgba = expected_by_pillow("grey-alpha.png")
    write_composed("grey-alpha.png", rgba, (255, 255, 255))

    # RGB with a colour key (tRNS with one colour).
    im = Image.new("RGB", (W, H))
    im.putdata([p[:3] if p[3] > 100 else (255, 0, 255) for p in source])
    im.save(os.path.join(OUT, "colour-key.png"), transparency=(255, 0, 255))
    expected_by_pillow("colour-key.png")

    # Plain 8-bit RGBA.
    im = Image.new("RGBA", (W, H))
    im.putdata(source)
    im.save(os.path.join(OUT, "rgba8.png"))
    rgba = expected_by_pillow("rgba8.png")
    write_composed("rgba8.png", rgba, (0, 0, 0))

    # 16-bit RGBA, written by hand (Pillow writes no 16-bit colour PNG); the
    # expected pixels round every sample from the samples written.
    samples16 = [tuple((v * 257 + ((x * 977 + y * 131 + k * 7919) % 257) - 128) % 65536 for k, v in enumerate(p))
                 for y in range(H) for x, p in zip(range(W), source[y * W:(y + 1) * W])]
    # Where rounding and taking the high byte part: 51460 is 200, 255 is 1.
    samples16[0] = (51460, 255, 128, 65535)
    samples16[1] = (127, 65407, 65408, 0)
    rows = b"".join(b"\0" + b"".join(struct.pack(">HHHH", *samples16[y * W + x]) for x in range(W)) for y in range(H))
    save("rgba16.png", png_file(W, H, 16, 6, rows))
    rounded = [tuple((v * 255 + 32767) // 65535 for v in p) for p in samples16]
    write_expected("rgba16.png", W, H, rounded)
    check = list(Image.open(os.path.join(OUT, "rgba16.png")).convert("RGBA").getdata())
    assert all(c == tuple(v >> 8 for v in p) for c, p in zip(check, samples16)), "16-bit PNG written wrong"

    # 16-bit grey + alpha and 16-bit RGB: the other 16-bit layouts, rounded the same way.
    rows = b"".join(b"\0" + b"".join(struct.pack(">HH", samples16[y * W + x][1], samples16[y * W + x][3])
                                      for x in range(W)) for y in range(H))
    save("grey-alpha16.png", png_file(W, H, 16, 4, rows))
    write_expected("grey-alpha16.png", W, H, [(g, g, g, a) for _, g, _, a in rounded])
    rows = b"".join(b"\0" + b"".join(struct.pack(">HHH", *samples16[y * W + x][:3]) for x in range(W))
                    for y in range(H))
    save("rgb16.png", png_file(W, H, 16, 2, rows))
    write_expected("rgb16.png", W, H, [p[:3] + (255,) for p in rounded])

    # Adam7-interlaced RGBA, written by hand (Pillow writes no interlaced PNG).
    save("interlaced.png", png_file(W, H, 8, 6, interlaced_rows(source, W, H, bytes), interlace=1))
    assert expected_by_pillow("interlaced.png") == source, "interlaced PNG written wrong"

    # Interlaced 1-bit grey: the smallest depth through every pass.
    grey1 = [((x ^ y) & 1) for y in range(H) for x in range(W)]
    rows = b""
    for x0, y0, dx, dy in ADAM7:
        xs = list(range(x0, W, dx))
        if not xs:
            continue
        for y in range(y0, H, dy):
            bits = [grey1[y * W + x] for x in xs] + [0] * 7
            rows += b"\0" + bytes(sum(bits[i + k] << (7 - k) for k in range(8)) for i in range(0, len(xs), 8))
    save("grey1-interlaced.png", png_file(W, H, 1, 0, rows, interlace=1))
    expected_by_pillow("grey1-interlaced.png")

    # JPEG: progressive colour and baseline grey (compared within a level or two).
    im = Image.new("RGB", (W * 3, H * 3))
    im.putdata([(x * 6, y * 9, (x * y) % 256) for y in range(H * 3) for x in range(W * 3)])
    # Full-resolution colour (4:4:4): decoders differ in how they upsample
    # halved colour, by more than their rounding.
    im.save(os.path.join(OUT, "progressive.jpg"), quality=90, progressive=True, subsampling=0)
    expected_by_pillow("progressive.jpg")
    im.convert("L").save(os.path.join(OUT, "grey-baseline.jpg"), quality=90)
    expected_by_pillow("grey-baseline.jpg")

    # BMP: 8-bit and 24-bit through the tool's BMP reader, 32-bit with alpha.
    im = Image.new("RGBA", (W, H))
    im.putdata(source)
    im.save(os.path.join(OUT, "rgba32.bmp"))
    write_expected("rgba32.bmp", W, H, source)  # Pillow reads it back without alpha
    write_composed("rgba32.bmp", source, (255, 255, 255))
    im.convert("RGB").save(os.path.join(OUT, "rgb24.bmp"))
    expected_by_pillow("rgb24.bmp")
    im.convert("RGB").quantize(16).save(os.path.join(OUT, "palette8.bmp"))
    expected_by_pillow("palette8.bmp")

    # 32-bit with zeros in every fourth byte: padding, an opaque picture.
    pixel_rows = b"".join(b"".join(bytes((p[2], p[1], p[0], 0)) for p in source[y * W:(y + 1) * W])
                          for y in reversed(range(H)))
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 32, 0, len(pixel_rows), 2835, 2835, 0, 0)
    save("rgbx32.bmp", b"BM" + struct.pack("<IHHI", 54 + len(pixel_rows), 0, 0, 54) + info + pixel_rows)
    expected_by_pillow("rgbx32.bmp")

    # 32-bit top-down with a V4 header and masks in the order red, green, blue, alpha.
    pixel_rows = b"".join(bytes(p) for p in source)
    info = struct.pack("<IiiHHIIiiII", 108, W, -H, 1, 32, 3, len(pixel_rows), 2835, 2835, 0, 0)
    info += struct.pack("<IIII", 0xFF, 0xFF00, 0xFF0000, 0xFF000000) + b"sRGB" + bytes(36 + 12)
    save("bitfields-v4.bmp", b"BM" + struct.pack("<IHHI", 14 + len(info) + len(pixel_rows), 0, 0, 14 + len(info))
         + info + pixel_rows)
    assert expected_by_pillow("bitfields-v4.bmp") == source, "V4 BMP written wrong"

    # Bad files: each one thing wrong.
    good = open(os.path.join(OUT, "rgba8.png"), "rb").read()
    save("bad-truncated.png", good[:len(good) - 30])
    save("bad-huge-header.png", png_file(100000, 100000, 8, 6, b"\0" * 401))
    save("bad-crc.png", good[:40] + bytes([good[40] ^ 0x55]) + good[41:])
    jpeg = open(os.path.join(OUT, "progressive.jpg"), "rb").read()
    save("bad-truncated.jpg", jpeg[:len(jpeg) // 2])
    Image.new("RGB", (4, 4)).save(os.path.join(OUT, "bad-gif.gif"))
    info = struct.pack("<IiiHHIIiiII", 40, 2, 2, 1, 16, 0, 8, 0, 0, 0, 0)
    save("bad-16bit.bmp", b"BM" + struct.pack("<IHHI", 62, 0, 0, 54) + info + bytes(8))
    info = struct.pack("<IiiHHIIiiII", 40, 3, 3, 1, 32, 0, 36, 0, 0, 0, 0)
    save("bad-truncated32.bmp", b"BM" + struct.pack("<IHHI", 90, 0, 0, 54) + info + bytes(20))
    save("bad-text.txt", "これは画像ではありません\n".encode())
    save("bad-empty.png", b"")


if __name__ == "__main__":
    sys.exit(main())
