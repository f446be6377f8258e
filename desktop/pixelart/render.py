#!/usr/bin/env python3
"""Renders the hand-drawn small icons (pixel maps beside this script, one
character a pixel) to PNG files in the hicolor folders. Run it by hand after
changing a map and commit the results: the build itself needs no converter.

    python3 desktop/pixelart/render.py
"""
import pathlib
import struct
import zlib

# The colours of the large icon (corvane.svg), one character each.
COLOURS = {
    ".": (0, 0, 0, 0),           # transparent
    "o": (0x5C, 0x66, 0x70, 255),  # outline of a piece
    "w": (0xFB, 0xFC, 0xFD, 255),  # paper
    "t": (0xAA, 0xB4, 0xBF, 255),  # lines of text
    "c": (0xE0, 0x7A, 0x1F, 255),  # the cut between two pieces
    "b": (0x2B, 0x7B, 0xB9, 255),  # the number of piece 1
    "g": (0x2E, 0x9E, 0x5B, 255),  # the number of piece 2
    "r": (0xE0, 0x7A, 0x1F, 255),  # the number of piece 3
}


def png(rows):
    height = len(rows)
    width = len(rows[0])
    raw = b"".join(b"\0" + b"".join(bytes(COLOURS[c]) for c in row) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


here = pathlib.Path(__file__).resolve().parent
for size in (16, 24):
    rows = (here / f"corvane-{size}.txt").read_text().split()
    assert len(rows) == size and all(len(r) == size for r in rows), f"corvane-{size}.txt is not {size}x{size}"
    target = here.parent / "hicolor" / f"{size}x{size}" / "apps" / "corvane.png"
    target.write_bytes(png(rows))
    print(f"wrote {target}")
