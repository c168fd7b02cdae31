#!/usr/bin/env python3
"""Draws docs/example-picture.png: a small figure of the project's own on a
transparent background (8-bit RGBA PNG), for docs/example-picture-character.toml.

usage: docs/draw_example_picture.py [OUT]

Plain Python and zlib, no other package: the same bytes on every machine.
Edges are softened by 4 x 4 supersampling, so the picture has partly
transparent pixels as a user's drawing would.
"""
import os
import struct
import sys
import zlib

WIDTH, HEIGHT = 240, 240
SUPER = 4  # samples a side per pixel

SKIN = (250, 214, 180)
HAIR = (120, 70, 150)
DRESS = (230, 90, 110)
EYE = (40, 30, 60)
OUTLINE = (60, 40, 60)


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def box(left, top, right, bottom):
    return lambda x, y: left <= x < right and top <= y < bottom


def dress(x, y):
    """A trapezoid from the shoulders to the hem."""
    if not 118 <= y < 226:
        return False
    half = 28 + (y - 118) * 0.5
    return abs(x - 120) <= half


# Later shapes lie over earlier ones; each is (test, colour), drawn with an outline of OUTLINE.
SHAPES = [
    (ellipse(120, 78, 62, 58), HAIR),           # hair behind the face
    (box(70, 78, 170, 150), HAIR),              # long hair
    (dress, DRESS),
    (ellipse(120, 84, 44, 46), SKIN),           # face
    (ellipse(120, 50, 50, 24), HAIR),           # fringe
    (ellipse(104, 92, 5, 8), EYE),
    (ellipse(136, 92, 5, 8), EYE),
    (ellipse(120, 114, 8, 3), DRESS),           # mouth
]


def sample(x, y):
    """The colour at a point, or None where the picture is transparent."""
    colour = None
    for test, fill in SHAPES:
        if test(x, y):
            # A thin outline: the shape's edge, where a point 1.5 px away lies outside.
            edge = any(not test(x + dx, y + dy) for dx, dy in ((1.5, 0), (-1.5, 0), (0, 1.5), (0, -1.5)))
            colour = OUTLINE if edge and fill not in (EYE,) else fill
    return colour


def pixel(px, py):
    sums = [0, 0, 0]
    covered = 0
    for sy in range(SUPER):
        for sx in range(SUPER):
            colour = sample(px + (sx + 0.5) / SUPER, py + (sy + 0.5) / SUPER)
            if colour is not None:
                covered += 1
                for i in range(3):
                    sums[i] += colour[i]
    if covered == 0:
        return (0, 0, 0, 0)
    return tuple((s + covered // 2) // covered for s in sums) + ((covered * 255 + SUPER * SUPER // 2) // (SUPER * SUPER),)


def png(width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main(argv):
    out = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "example-picture.png")
    rows = [[pixel(x, y) for x in range(WIDTH)] for y in range(HEIGHT)]
    with open(out, "wb") as f:
        f.write(png(WIDTH, HEIGHT, rows))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
