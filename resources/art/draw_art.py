"""Draws the program's icon and bitmaps into the folder given on the command line.

Usage: draw_art.py <output folder> [--preview]
Small button pictures are character grids (pixels.py); larger pictures are
drawn from shapes here. Files are named after their resource ids
(icon212.ico, bitmap248.bmp, ...). With --preview a contact sheet of every
bitmap, eight times enlarged, is written as preview.ppm too.

Sizes: button pictures are 15 x 14 pixels, which is the picture area of
10 x 9 dialog units at the usual 6 x 13 dialog base units, so on a standard
screen they are drawn unstretched; the entry dialog's arrows are 15 x 11
(10 x 7 units).

Larger screens: every bitmap is drawn again for 150 % and 200 % (144 and
192 dpi), under its id plus 1000 and plus 2000 (bitmap1248-150.bmp, ...),
listed in scaled-bitmaps.rc for the resource script. Pictures drawn from
shapes are drawn anew at the larger size; grid pictures are grown by
upscale.py. The icon holds 16 to 64 pixel images.
"""
import math
import os
import sys

from canvas import Canvas, bmp_bytes, greyed, ico_bytes, rgb
import pixels
from upscale import grown
from pixels import stamp

BLUE = rgb(0x1F4E9A)
BLUE_DARK = rgb(0x12305E)
BLUE_LIGHT = rgb(0x4A78C2)
PAPER = rgb(0xFBF8EE)
PAPER_EDGE = rgb(0xC9C2AE)
INK = rgb(0x3A3A3A)
WHITE = rgb(0xFFFFFF)
GREEN = rgb(0x3CB54A)
GREEN_DARK = rgb(0x1A6B26)
RED = rgb(0xE0392B)
RED_DARK = rgb(0x8A1D14)
OLD_COVER = rgb(0x9A7B55)
OLD_SPINE = rgb(0x6B5236)
OLD_LIGHT = rgb(0xBFA27A)

BUTTON = (15, 14)
ARROW_BUTTON = (15, 11)


def phonebook_icon(s):
    """A blue address book with page edges and a fax sheet on its cover."""
    c = Canvas(s, s)
    book(c, 0, 0, s, s, BLUE, BLUE_DARK, BLUE_LIGHT)
    return c


def book(c, x, y, w, h, cover, spine, light):
    """The program's book, drawn into the box (x, y, w, h) as the icon is
    drawn into a square of side w."""
    k = w / 16.0
    left, top = x + round(2 * k), y + round(1 * k)
    right, bottom = x + round(12 * k), y + round(h / w * 15 * k)
    # pages behind the cover
    c.fill_rect(right - round(1 * k), top + round(1 * k), right + round(2 * k), bottom, PAPER)
    c.frame_rect(right - round(1 * k), top + round(1 * k), right + round(2 * k), bottom, PAPER_EDGE)
    for i in range(1, 4):
        yy = top + round(i * 3.2 * k)
        c.line(right, yy, right + round(2 * k) - 2, yy, PAPER_EDGE)
    # cover and spine
    c.fill_rect(left, top, right, bottom, cover)
    c.fill_rect(left, top, left + max(1, round(2 * k)), bottom, spine)
    c.frame_rect(left, top, right, bottom, spine)
    c.line(left + max(1, round(2 * k)), top + 1, right - 2, top + 1, light)
    # fax sheet on the cover
    sx0, sy0 = left + round(4 * k), top + round(3 * k)
    sx1, sy1 = right - round(2 * k), bottom - round(4 * k)
    c.fill_rect(sx0, sy0, sx1, sy1, WHITE)
    step = max(2, round(2 * k))
    yy = sy0 + max(1, round(1.5 * k))
    while yy < sy1 - 1:
        c.line(sx0 + max(1, round(1 * k)), yy, sx1 - max(2, round(1.5 * k)), yy, INK)
        yy += step


def arrow(c, tail, tip, shaft, head, head_length, fill, outline):
    """A straight arrow from tail to tip with a one-pixel outline."""
    (x0, y0), (x1, y1) = tail, tip
    length = math.hypot(x1 - x0, y1 - y0)
    ux, uy = (x1 - x0) / length, (y1 - y0) / length
    nx, ny = -uy, ux
    bx, by = x1 - ux * head_length, y1 - uy * head_length
    pts = [
        (x0 + nx * shaft / 2, y0 + ny * shaft / 2),
        (bx + nx * shaft / 2, by + ny * shaft / 2),
        (bx + nx * head / 2, by + ny * head / 2),
        (x1, y1),
        (bx - nx * head / 2, by - ny * head / 2),
        (bx - nx * shaft / 2, by - ny * shaft / 2),
        (x0 - nx * shaft / 2, y0 - ny * shaft / 2),
    ]
    for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1), (-1, -1), (1, 1), (-1, 1), (1, -1)):
        c.fill_polygon([(px + dx, py + dy) for px, py in pts], outline)
    c.fill_polygon(pts, fill)


# --- button pictures ---------------------------------------------------------

def picture(size=BUTTON):
    return Canvas(*size)


def new_entry():
    c = stamp(picture(), pixels.CARD_WITH_PLUS_ROOM)
    return stamp(c, pixels.PLUS, 8, 7)


def new_group():
    c = picture()
    stamp(c, pixels.PERSON_BEHIND, 4, 0)
    stamp(c, pixels.PERSON, 0, 3)
    return stamp(c, pixels.PLUS, 8, 7)


def properties():
    return stamp(picture(), pixels.CARD)


def delete():
    """A red cross, three pixels thick with a dark rim."""
    c = picture()
    size, x0, y0 = 11, 2, 1
    for y in range(size):
        for x in range(size):
            d = min(abs(x - y), abs(x + y - (size - 1)))
            if d <= 1:
                c.put(x0 + x, y0 + y, RED)
            elif d == 2:
                c.put(x0 + x, y0 + y, RED_DARK)
    return c


def file_menu():
    c = stamp(picture(), pixels.BOOK, 1, 1)
    return stamp(c, pixels.MENU_MARK, 10, 9)


def help_button():
    """A lifebuoy: a right-to-left dialog mirrors button pictures, and this
    one, unlike a question mark, reads the same either way."""
    return stamp(picture(), pixels.LIFEBUOY, 1, 0)


def copy_to_personal():
    c = stamp(picture(), pixels.BOOK, 7, 1)
    return stamp(c, pixels.ARROW_RIGHT_GREEN, 0, 3)


def add_members():
    c = stamp(picture(), pixels.PERSON, 1, 2)
    return stamp(c, pixels.PLUS, 8, 7)


def add_entries():
    c = stamp(picture(), pixels.PERSON, 0, 2)
    return stamp(c, pixels.ARROW_DOWN_GREEN, 8, 5)


def remove_members():
    c = stamp(picture(), pixels.PERSON, 1, 2)
    return stamp(c, pixels.MINUS, 8, 10)


def move_up():
    return stamp(picture(), pixels.ARROW_UP, 3, 2)


def move_down():
    return stamp(picture(), pixels.flip_vertical(pixels.ARROW_UP), 3, 2)


def previous_entry():
    return stamp(picture(ARROW_BUTTON), pixels.transpose(pixels.ARROW_UP), 2, 1)


def next_entry():
    return stamp(picture(ARROW_BUTTON), pixels.flip_horizontal(pixels.transpose(pixels.ARROW_UP)), 3, 1)


def browse():
    return stamp(picture(), pixels.FOLDER_OPEN)


# --- the check box strip: unchecked, checked, checked and unavailable ---------

def check_strip(f=1.0):
    side = round(13 * f)
    c = Canvas(side * 3, side)
    looks = [
        (rgb(0x5C6B7A), WHITE, None),
        (rgb(0x5C6B7A), WHITE, rgb(0x1F3F7A)),
        (rgb(0xA0A0A0), rgb(0xE6E6E6), rgb(0x8C8C8C)),
    ]
    for i, (edge, fill, mark) in enumerate(looks):
        x0 = i * side
        c.fill_rect(x0, 0, x0 + side, side, fill)
        c.frame_rect(x0, 0, x0 + side, side, edge)
        if mark:
            # a tick two pixels thick: down to the bottom left, up to the top right
            def at(x, y):
                return x0 + round(x * f), round(y * f)
            for dy in range(round(2 * f)):
                for dx in range(max(1, round(f)) if f > 1 else 1):
                    ax, ay = at(3, 6)
                    bx, by = at(5, 8)
                    cx, cy = at(9, 4)
                    c.line(ax + dx, ay + dy, bx + dx, by + dy, mark)
                    c.line(bx + dx, by + dy, cx + dx, cy + dy, mark)
    return c


# --- larger pictures -----------------------------------------------------------

def header(kind, f=1.0):
    """Header pictures of the import and export dialog: the book, with an
    arrow going in (import) or coming out (export)."""
    def k(v):
        return round(v * f)
    c = Canvas(k(32), k(32))
    if kind is None:
        book(c, 0, 0, k(32), k(32), BLUE, BLUE_DARK, BLUE_LIGHT)
        return c
    book(c, k(8), k(6), k(24), k(26), BLUE, BLUE_DARK, BLUE_LIGHT)
    ends = [(k(1), k(3)), (k(15), k(17))]
    if kind != "import":
        ends.reverse()
    arrow(c, *ends, 4 * f, 10 * f, 6 * f, GREEN, GREEN_DARK)
    return c


def conversion(f=1.0):
    """An old brown phonebook turning into the current blue one."""
    def k(v):
        return round(v * f)
    c = Canvas(k(48), k(48))
    book(c, 0, k(8), k(20), k(30), OLD_COVER, OLD_SPINE, OLD_LIGHT)
    book(c, k(26), k(8), k(22), k(32), BLUE, BLUE_DARK, BLUE_LIGHT)
    arrow(c, (k(16), k(40)), (k(30), k(40)), 4 * f, 10 * f, 6 * f, GREEN, GREEN_DARK)
    return c


def blend(c, x, y, colour, alpha):
    if 0 <= x < c.width and 0 <= y < c.height:
        r, g, b, _ = c.get(x, y)
        c.put(x, y, (round(r + (colour[0] - r) * alpha), round(g + (colour[1] - g) * alpha),
                     round(b + (colour[2] - b) * alpha)))


def sheet(c, sx, sy, alpha, f=1.0):
    """A fax sheet in the air: leaning a little, with printed lines."""
    def k(v):
        return round(v * f)
    def at(x, y):
        return sx + x + y // 6, sy + y - x // 5
    for y in range(k(30)):
        for x in range(k(23)):
            blend(c, *at(x, y), WHITE, alpha)
    for line in range(5):
        for x in range(k(4), k(19 if line % 2 else 16)):
            for t in range(max(1, k(1))):
                blend(c, *at(x, k(6 + line * 4) + t), BLUE_DARK, alpha * 0.7)


def about_background(f=1.0):
    """The About box: a deep blue field for the white texts, with fax sheets
    flying out of the book in the upper part. Texts start 22 pixels from the
    left at about 130 pixels down; the picture keeps that area calm. The box
    is 495 x 318 pixels at the usual dialog base units and wider with larger
    fonts, so the drawing runs on to the right edge."""
    def k(v):
        return round(v * f)
    w, h = k(580), k(320)
    top, bottom = rgb(0x2D63B0), rgb(0x0B1E3F)
    c = Canvas(w, h)
    for y in range(h):
        t = min(1.0, y / (h * 0.75))
        row = tuple(round(top[i] + (bottom[i] - top[i]) * t) for i in range(3))
        for x in range(w):
            c.put(x, y, row)
    # a soft light band across the upper part
    for y in range(h):
        for x in range(w):
            d = abs((y - 40 * f) - (x - 260 * f) * 0.35)
            if d < 60 * f:
                blend(c, x, y, WHITE, 0.06 * (1 - d / (60 * f)))
    # the book, with a soft shadow, and the sheets leaving it
    x0, y0, x1, y1 = k(316), k(30), k(391), k(122)  # the book's outline, moved down and right
    soft = k(8)
    for y in range(y0 - soft, y1 + soft):
        for x in range(x0 - soft, x1 + soft):
            outside = math.hypot(max(x0 - x, 0, x - x1), max(y0 - y, 0, y - y1))
            blend(c, x, y, rgb(0x050D1C), 0.45 * max(0.0, 1 - outside / soft))
    book(c, k(296), k(16), k(100), k(104), BLUE, BLUE_DARK, BLUE_LIGHT)
    sheets = [(404, 44, 0.9), (436, 20, 0.7), (474, 40, 0.5), (512, 14, 0.3), (546, 36, 0.16)]
    for sx, sy, alpha in sheets:
        sheet(c, k(sx), k(sy), alpha, f)
    return c


# --- output ----------------------------------------------------------------------

def bitmaps(percent=100):
    """Every bitmap by resource id, drawn for `percent`; disabled looks are
    the greyed normal ones."""
    f = percent / 100.0
    normal_and_disabled = {
        180: (move_up, 182),
        174: (move_down, 183),
        224: (browse, 226),
        256: (new_entry, 257),
        258: (new_group, 259),
        260: (properties, 261),
        262: (delete, 263),
        264: (file_menu, 265),
        266: (copy_to_personal, 267),
        271: (remove_members, 268),
        272: (add_entries, 269),
        273: (add_members, 270),
    }
    out = {}
    for normal_id, (draw, disabled_id) in normal_and_disabled.items():
        c = grown(draw(), percent)
        out[normal_id] = c
        out[disabled_id] = greyed(c)
    out[188] = grown(previous_entry(), percent)
    out[189] = grown(next_entry(), percent)
    out[248] = grown(help_button(), percent)
    out[229] = check_strip(f)
    out[208] = header(None, f)
    out[250] = header("import", f)
    out[252] = header("export", f)
    out[247] = conversion(f)
    out[255] = about_background(f)
    return out


# Resource ids of the larger drawings: the picture's own id plus these.
SCALED_ID_OFFSETS = {150: 1000, 200: 2000}


def preview(images, scale=8):
    """A contact sheet of the small bitmaps (the About picture at its own size)."""
    small = sorted(i for i in images if i != 255)
    cell = 48 * scale // 4
    cols = 8
    rows = (len(small) + cols - 1) // cols
    about = images[255]
    sheet = Canvas(max(cols * cell, about.width), rows * cell + about.height, (0xE0, 0xE0, 0xE0))
    for n, i in enumerate(small):
        img = images[i]
        s = max(1, min(scale, (cell - 4) // max(img.width, img.height)))
        ox, oy = (n % cols) * cell + 2, (n // cols) * cell + 2
        for y in range(img.height):
            for x in range(img.width):
                r, g, b, a = img.get(x, y)
                colour = (r, g, b) if a else (0x00, 0x80, 0x00)
                sheet.fill_rect(ox + x * s, oy + y * s, ox + (x + 1) * s, oy + (y + 1) * s, colour)
    for y in range(about.height):
        for x in range(about.width):
            sheet.put(x, rows * cell + y, about.get(x, y)[:3])
    header_bytes = b"P6 %d %d 255\n" % (sheet.width, sheet.height)
    body = bytearray()
    for row in sheet.pixels:
        for r, g, b, _ in row:
            body += bytes((r, g, b))
    return header_bytes + bytes(body)


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    write(folder, "icon212.ico", ico_bytes([phonebook_icon(s) for s in (16, 20, 24, 32, 40, 48, 64)]))
    images = bitmaps()
    for i, c in images.items():
        write(folder, "bitmap%d.bmp" % i, bmp_bytes(c))
    lines = ["// Drawn by draw_art.py: the bitmaps for 150 % and 200 %.\n"]
    for percent, offset in SCALED_ID_OFFSETS.items():
        for i, c in sorted(bitmaps(percent).items()):
            name = "bitmap%d-%d.bmp" % (i + offset, percent)
            write(folder, name, bmp_bytes(c))
            lines.append('%d BITMAP "%s"\n' % (i + offset, name))
    write(folder, "scaled-bitmaps.rc", "".join(lines).encode("ascii"))
    if "--preview" in sys.argv[2:]:
        write(folder, "preview.ppm", preview(images))


if __name__ == "__main__":
    main()
