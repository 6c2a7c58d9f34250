"""Draws the program's icon and bitmaps into the folder given on the command line.

Usage: draw_art.py <output folder>
Every picture is a function of its size; the names of the files are the ids
the resource scripts use.
"""
import os
import sys

from canvas import Canvas, bmp_bytes, ico_bytes, rgb

BLUE = rgb(0x1F4E9A)
BLUE_DARK = rgb(0x12305E)
BLUE_LIGHT = rgb(0x4A78C2)
PAPER = rgb(0xFBF8EE)
PAPER_EDGE = rgb(0xC9C2AE)
INK = rgb(0x3A3A3A)
WHITE = rgb(0xFFFFFF)


def phonebook_icon(s):
    """A blue address book with page edges and a fax sheet on its cover."""
    c = Canvas(s, s)
    k = s / 16.0
    left, top, right, bottom = round(2 * k), round(1 * k), round(12 * k), round(15 * k)
    # pages behind the cover
    c.fill_rect(right - round(1 * k), top + round(1 * k), right + round(2 * k), bottom - round(0 * k), PAPER)
    c.frame_rect(right - round(1 * k), top + round(1 * k), right + round(2 * k), bottom, PAPER_EDGE)
    for i in range(1, 4):
        y = top + round(i * 3.2 * k)
        c.line(right, y, right + round(2 * k) - 2, y, PAPER_EDGE)
    # cover and spine
    c.fill_rect(left, top, right, bottom, BLUE)
    c.fill_rect(left, top, left + max(1, round(2 * k)), bottom, BLUE_DARK)
    c.frame_rect(left, top, right, bottom, BLUE_DARK)
    c.line(left + max(1, round(2 * k)), top + 1, right - 2, top + 1, BLUE_LIGHT)
    # fax sheet on the cover
    sx0, sy0 = left + round(4 * k), top + round(3 * k)
    sx1, sy1 = right - round(2 * k), bottom - round(4 * k)
    c.fill_rect(sx0, sy0, sx1, sy1, WHITE)
    step = max(2, round(2 * k))
    y = sy0 + max(1, round(1.5 * k))
    while y < sy1 - 1:
        c.line(sx0 + max(1, round(1 * k)), y, sx1 - max(2, round(1.5 * k)), y, INK)
        y += step
    return c


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    write(folder, "icon212.ico", ico_bytes([phonebook_icon(s) for s in (16, 32, 48)]))


if __name__ == "__main__":
    main()
