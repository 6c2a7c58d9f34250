"""A tiny raster canvas for the program's artwork: shapes in, BMP and ICO out.

Pictures are drawn by code (see draw_art.py) so that they can be read,
reviewed and changed like any other source; the build turns them into the
.bmp and .ico files the resource script includes.
"""
import struct

TRANSPARENT_KEY = (0x00, 0x80, 0x00)  # 0x008000: left out when the program paints


def rgb(value):
    return ((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF)


class Canvas:
    def __init__(self, width, height, background=None):
        self.width = width
        self.height = height
        # Each pixel is (r, g, b, a); a=0 is transparent (icons only).
        fill = (0, 0, 0, 0) if background is None else (*background, 255)
        self.pixels = [[fill for _ in range(width)] for _ in range(height)]

    def put(self, x, y, color, alpha=255):
        x, y = int(x), int(y)
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = (*color, alpha)

    def get(self, x, y):
        return self.pixels[y][x]

    def fill_rect(self, x0, y0, x1, y1, color):
        """Fills the pixels from (x0, y0) up to but not including (x1, y1)."""
        for y in range(int(y0), int(y1)):
            for x in range(int(x0), int(x1)):
                self.put(x, y, color)

    def frame_rect(self, x0, y0, x1, y1, color):
        x0, y0, x1, y1 = int(x0), int(y0), int(x1), int(y1)
        for x in range(x0, x1):
            self.put(x, y0, color)
            self.put(x, y1 - 1, color)
        for y in range(y0, y1):
            self.put(x0, y, color)
            self.put(x1 - 1, y, color)

    def line(self, x0, y0, x1, y1, color):
        x0, y0, x1, y1 = int(x0), int(y0), int(x1), int(y1)
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx = 1 if x0 < x1 else -1
        sy = 1 if y0 < y1 else -1
        err = dx + dy
        while True:
            self.put(x0, y0, color)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def fill_circle(self, cx, cy, r, color):
        for y in range(int(cy - r - 1), int(cy + r + 2)):
            for x in range(int(cx - r - 1), int(cx + r + 2)):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.put(x, y, color)

    def fill_polygon(self, points, color):
        ys = [p[1] for p in points]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            yc = y + 0.5
            xs = []
            for i in range(len(points)):
                (xa, ya), (xb, yb) = points[i], points[(i + 1) % len(points)]
                if (ya <= yc < yb) or (yb <= yc < ya):
                    xs.append(xa + (yc - ya) * (xb - xa) / (yb - ya))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(int(round(a)), int(round(b))):
                    self.put(x, y, color)

    def map_colors(self, fn):
        """Returns a copy with every opaque pixel's colour replaced by fn(rgb)."""
        out = Canvas(self.width, self.height)
        for y in range(self.height):
            for x in range(self.width):
                r, g, b, a = self.pixels[y][x]
                out.pixels[y][x] = (*fn((r, g, b)), a) if a else (r, g, b, a)
        return out


def greyed(canvas, key=TRANSPARENT_KEY):
    """The disabled look: colours turned to light greys, the key colour kept."""
    def grey(c):
        if c == key:
            return c
        lum = int(0.30 * c[0] + 0.59 * c[1] + 0.11 * c[2])
        v = 128 + lum // 2  # light, low contrast
        return (v, v, v)
    return canvas.map_colors(grey)


def bmp_bytes(canvas):
    """A 24-bit bottom-up BMP; transparent pixels get the key colour."""
    row_bytes = (canvas.width * 3 + 3) & ~3
    data = bytearray()
    for y in range(canvas.height - 1, -1, -1):
        row = bytearray()
        for x in range(canvas.width):
            r, g, b, a = canvas.pixels[y][x]
            if a == 0:
                r, g, b = TRANSPARENT_KEY
            row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        data += row
    header = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(data), 0, 0, 14 + len(header))
    return file_header + header + bytes(data)


def ico_bytes(canvases):
    """An icon file with one 32-bit image (alpha and AND mask) per canvas."""
    images = []
    for c in canvases:
        xor = bytearray()
        for y in range(c.height - 1, -1, -1):
            for x in range(c.width):
                r, g, b, a = c.pixels[y][x]
                xor += bytes((b, g, r, a))
        mask_row = ((c.width + 31) // 32) * 4
        mask = bytearray()
        for y in range(c.height - 1, -1, -1):
            bits = bytearray(mask_row)
            for x in range(c.width):
                if c.pixels[y][x][3] == 0:
                    bits[x // 8] |= 0x80 >> (x % 8)
            mask += bits
        header = struct.pack("<IiiHHIIiiII", 40, c.width, c.height * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
        images.append(header + bytes(xor) + bytes(mask))
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for c, img in zip(canvases, images):
        out += struct.pack("<BBBBHHII", c.width % 256, c.height % 256, 0, 0, 1, 32, len(img), offset)
        offset += len(img)
    for img in images:
        out += img
    return bytes(out)
