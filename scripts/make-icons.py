#!/usr/bin/env python3
"""Draws the 16 x 16 icon list: image 0 folder, 1 default browser, 2-13 the built-in browsers.

Each browser icon is a coloured disc with the browser's letter in white; the folder is a yellow
folder shape and the default browser a blue globe. Output: resources/icons/*.png (RGBA), committed.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "resources", "icons")
SIZE = 16

# 5 x 7 glyphs, one string per row, '#' = ink
FONT = {
    "e": [".....", ".....", ".###.", "#...#", "#####", "#....", ".###."],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"],
    "3": ["####.", "....#", "....#", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
}

# file name, letter, disc colour
BROWSERS = [
    ("browser-ie", "e", (30, 110, 200)),
    ("browser-firefox", "F", (230, 110, 20)),
    ("browser-safari", "S", (40, 150, 220)),
    ("browser-chrome", "C", (50, 160, 80)),
    ("browser-opera", "O", (210, 30, 40)),
    ("browser-maxthon", "M", (70, 90, 170)),
    ("browser-avant", "A", (120, 60, 160)),
    ("browser-slim", "L", (90, 90, 90)),
    ("browser-theworld", "W", (20, 140, 150)),
    ("browser-360se", "3", (40, 170, 60)),
    ("browser-tt", "T", (200, 140, 20)),
    ("browser-sogou", "G", (220, 70, 120)),
]


def png(pixels):
    raw = b"".join(b"\x00" + b"".join(struct.pack("4B", *p) for p in row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def blank():
    return [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]


def disc(colour):
    pixels = blank()
    for y in range(SIZE):
        for x in range(SIZE):
            d = ((x - 7.5) ** 2 + (y - 7.5) ** 2) ** 0.5
            if d <= 7.5:
                alpha = 255 if d <= 6.8 else int(255 * (7.5 - d) / 0.7)
                pixels[y][x] = colour + (alpha,)
    return pixels


def letter(pixels, glyph):
    for row, line in enumerate(FONT[glyph]):
        for column, ink in enumerate(line):
            if ink == "#":
                pixels[4 + row][5 + column] = (255, 255, 255, 255)
    return pixels


def folder():
    pixels = blank()
    body, tab, edge = (246, 200, 80, 255), (230, 175, 50, 255), (170, 120, 20, 255)
    for x in range(1, 7):
        for y in range(3, 5):
            pixels[y][x] = tab
    for y in range(5, 14):
        for x in range(1, 15):
            border = y in (5, 13) or x in (1, 14)
            pixels[y][x] = edge if border else body
    return pixels


def globe():
    pixels = disc((40, 120, 210))
    for y in range(SIZE):
        for x in range(SIZE):
            if pixels[y][x][3] and (x == 7 or y == 7 or abs(((x - 7.5) ** 2) / 9 + ((y - 7.5) ** 2) / 49 - 1) < 0.15):
                pixels[y][x] = (220, 235, 255, 255)
    return pixels


def main():
    os.makedirs(OUT, exist_ok=True)
    images = [("folder", folder()), ("browser-default", globe())]
    images += [(name, letter(disc(colour), glyph)) for name, glyph, colour in BROWSERS]
    for name, pixels in images:
        with open(os.path.join(OUT, name + ".png"), "wb") as out:
            out.write(png(pixels))


if __name__ == "__main__":
    main()
