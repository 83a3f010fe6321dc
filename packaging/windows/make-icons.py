#!/usr/bin/env python3
"""Draws the programs' icons, kept beside this script: tarvo.ico (a falling
P/Z line on blue) and belko.ico (a decline curve on dark amber), each at 16,
32 and 48 pixels, 32-bit colour with an alpha channel, in the ICO format
that windres and NSIS take. Run it again after changing the drawing:

    python3 packaging/windows/make-icons.py packaging/windows
"""
import math
import os
import struct
import sys


def draw(size, background, curve):
    """The icon's pixels as rows of (r, g, b, a), top row first."""
    pixels = [[(0, 0, 0, 0)] * size for _ in range(size)]
    margin = max(1, size // 16)
    radius = size // 6
    for y in range(size):
        for x in range(size):
            # A rounded square.
            cx = min(max(x, margin + radius), size - 1 - margin - radius)
            cy = min(max(y, margin + radius), size - 1 - margin - radius)
            if (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius:
                pixels[y][x] = background + (255,)
    # Axes, then the curve, in white.
    inner = margin + size // 8
    width = max(1, size // 16)
    for k in range(inner, size - inner):
        for w in range(width):
            pixels[size - inner - 1 - w][k] = (255, 255, 255, 255)
            pixels[k][inner + w] = (255, 255, 255, 255)
    span = size - 2 * inner
    for step in range(span * 4):
        t = step / (span * 4)
        x = inner + t * span
        y = inner + curve(t) * span
        for dx in range(-width, width + 1):
            for dy in range(-width, width + 1):
                px, py = int(x + dx * 0.5), int(y + dy * 0.5)
                if inner < px < size - inner and inner <= py < size - inner:
                    pixels[py][px] = (255, 230, 120, 255)
    return pixels


def bitmap(pixels):
    size = len(pixels)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = b"".join(bytes(b for (r, g, bl, a) in row for b in (bl, g, r, a)) for row in reversed(pixels))
    mask_row = ((size + 31) // 32) * 4
    return header + rows + b"\0" * mask_row * size


def icon(background, curve):
    images = [bitmap(draw(size, background, curve)) for size in (16, 32, 48)]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip((16, 32, 48), images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return out + b"".join(images)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(folder, "tarvo.ico"), "wb") as f:
        f.write(icon((30, 90, 170), lambda t: 0.1 + 0.8 * t))
    with open(os.path.join(folder, "belko.ico"), "wb") as f:
        f.write(icon((140, 80, 20), lambda t: 1 - 0.9 * math.exp(-3 * t) + 0.0))


if __name__ == "__main__":
    main()
