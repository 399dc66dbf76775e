#!/usr/bin/env python3
"""Draws the page's app icon and writes it as PNG files.

    icon.py FOLDER SIZE...

writes FOLDER/icon-SIZE.png for each SIZE (in pixels, square). The icon is
the engine as a picture: three columns of figure wheels, four, three and two
high, the steps of a table of differences, standing on a base, in the PC
screen's colours on its blue. It fills the whole square and keeps its picture
inside the middle, so a phone may cut it to a circle or a rounded square.
The shapes are edges measured in distance, each pixel covered in proportion,
so every size is drawn sharp and smooth from the same description.
"""
import os
import struct
import sys
import zlib

BLUE = (0x00, 0x00, 0xAA)
GREY = (0xAA, 0xAA, 0xAA)
WHITE = (0xFF, 0xFF, 0xFF)
YELLOW = (0xFF, 0xFF, 0x55)


def box(left, top, right, bottom, radius, colour):
    """A rectangle with rounded corners, in units of the icon's side."""
    return (left, top, right, bottom, radius, colour)


def shapes():
    wheel_w, wheel_h, gap = 0.15, 0.07, 0.025
    floor = 0.675  # the picture, 0.47 high, centred
    out = [box(0.17, floor, 0.83, floor + 0.06, 0.02, GREY)]
    for i, (centre, wheels) in enumerate(((0.30, 4), (0.50, 3), (0.70, 2))):
        top = floor - wheels * (wheel_h + gap) - 0.03
        out.append(box(centre - 0.012, top, centre + 0.012, floor, 0.012, GREY))
        for k in range(wheels):
            bottom = floor - gap - k * (wheel_h + gap)
            out.append(box(centre - wheel_w / 2, bottom - wheel_h, centre + wheel_w / 2, bottom,
                           0.025, YELLOW if i == 0 else WHITE))
    return out


def coverage(px, py, shape, size):
    """How much of the pixel centred at (px, py), in pixels, the shape covers."""
    left, top, right, bottom, radius, _ = shape
    r = radius * size
    cx, cy = (left + right) * size / 2, (top + bottom) * size / 2
    hx, hy = (right - left) * size / 2 - r, (bottom - top) * size / 2 - r
    dx, dy = abs(px - cx) - hx, abs(py - cy) - hy
    outside = (max(dx, 0.0) ** 2 + max(dy, 0.0) ** 2) ** 0.5
    distance = outside + min(max(dx, dy), 0.0) - r
    return min(max(0.5 - distance, 0.0), 1.0)


def draw(size):
    pixels = [[list(BLUE) for _ in range(size)] for _ in range(size)]
    for shape in shapes():
        left, top, right, bottom, _, colour = shape
        for y in range(max(0, int(top * size) - 1), min(size, int(bottom * size) + 2)):
            row = pixels[y]
            for x in range(max(0, int(left * size) - 1), min(size, int(right * size) + 2)):
                a = coverage(x + 0.5, y + 0.5, shape, size)
                if a:
                    row[x] = [c + (n - c) * a for c, n in zip(row[x], colour)]
    return pixels


def png(pixels):
    """The pixels as a PNG file: 8-bit RGB, no filter, no time stamp."""
    size = len(pixels)
    raw = b''.join(b'\0' + bytes(round(c) for p in row for c in p) for row in pixels)

    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data
                + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF))
    return (b'\x89PNG\r\n\x1a\n'
            + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9))
            + chunk(b'IEND', b''))


def main():
    if len(sys.argv) < 3:
        sys.exit('usage: icon.py FOLDER SIZE...')
    for size in map(int, sys.argv[2:]):
        with open(os.path.join(sys.argv[1], 'icon-%d.png' % size), 'wb') as f:
            f.write(png(draw(size)))


if __name__ == '__main__':
    main()
