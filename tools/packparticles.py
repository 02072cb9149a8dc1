#!/usr/bin/env python3
"""packparticles.py [--format 8888|4444] [--atlas-file NAME] <texture> <table>:
packs the particle pictures of drawgamepictures.py into one atlas texture, an
uncompressed DDS file (A8R8G8B8, or A4R4G4B4 with --format 4444), and writes the
"Atlas" data table that names each picture's rectangle on it in texture
coordinates. The table names the texture by --atlas-file (by default the game's
images\\particles\\particles.dds). The game's atlas is made with
    tools/packparticles.py data/images/particles/particles.dds data/properties/atlas.xml
and data/xml.sig is signed again afterwards."""

import argparse
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drawgamepictures import PARTICLE_PICTURES, clamp  # noqa: E402


def pack(pictures, width):
    """Shelf packing, largest pictures first: rows of pictures left to right,
    a new row when one is full. Gives the places and the power-of-two height."""
    places = {}
    x = y = row_height = 0
    for name, side, _ in sorted(pictures, key=lambda picture: -picture[1]):
        if x + side > width:
            x, y, row_height = 0, y + row_height, 0
        places[name] = (x, y)
        x += side
        row_height = max(row_height, side)
    height = 1
    while height < y + row_height:
        height *= 2
    return places, height


def dds_header(width, height, bits):
    masks = (0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000) if bits == 32 else (0x0F00, 0x00F0, 0x000F, 0xF000)
    flags = 0x1 | 0x2 | 0x4 | 0x8 | 0x1000  # caps, height, width, pitch, pixel format
    pixel_format = struct.pack("<8I", 32, 0x41, 0, bits, *masks)  # RGB with alpha
    header = struct.pack("<7I", 124, flags, height, width, width * bits // 8, 0, 0) + bytes(44) + pixel_format
    header += struct.pack("<5I", 0x1000, 0, 0, 0, 0)  # a texture
    return b"DDS " + header


def texel(rgba, bits):
    r, g, b, a = (clamp(channel) for channel in rgba)
    if bits == 32:
        return bytes((b, g, r, a))
    word = (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4)
    return struct.pack("<H", word)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--format", choices=("8888", "4444"), default="8888")
    parser.add_argument("--atlas-file", default="images\\particles\\particles.dds")
    parser.add_argument("texture")
    parser.add_argument("table")
    arguments = parser.parse_args()
    bits = 32 if arguments.format == "8888" else 16

    width = 64
    places, height = pack(PARTICLE_PICTURES, width)
    pixels = [[(0, 0, 0, 0)] * width for _ in range(height)]
    for name, side, picture in PARTICLE_PICTURES:
        left, top = places[name]
        for y in range(side):
            for x in range(side):
                pixels[top + y][left + x] = picture(x, y)
    data = b"".join(texel(pixel, bits) for row in pixels for pixel in row)
    os.makedirs(os.path.dirname(os.path.abspath(arguments.texture)), exist_ok=True)
    with open(arguments.texture, "wb") as file:
        file.write(dds_header(width, height, bits) + data)

    rows = []
    for name, side, _ in PARTICLE_PICTURES:
        left, top = places[name]
        rows.append('\t<Atlas FileName="%s" AtlasFile="%s" WOffset="%g" HOffset="%g" Width="%g" Height="%g"/>\n'
                    % (name, arguments.atlas_file, left / width, top / height, side / width, side / height))
    with open(arguments.table, "w", encoding="utf-8", newline="\n") as file:
        file.write('<?xml version="1.0" encoding="utf-8"?>\n<data>\n' + "".join(rows) + "</data>\n")


if __name__ == "__main__":
    main()
