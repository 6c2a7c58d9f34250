"""Button pictures for larger screens, grown from their pixel grids.

A grid picture doubled pixel for pixel keeps its stair steps; these scalers
(the Scale2x / Scale3x family) round the steps of edges off instead, which
is what a hand-drawn larger picture would do. 150 % is Scale3x brought down
by half, each new pixel the mean of the opaque pixels under it.
"""
from canvas import Canvas, TRANSPARENT_KEY


def _at(c, x, y):
    x = min(max(x, 0), c.width - 1)
    y = min(max(y, 0), c.height - 1)
    return c.pixels[y][x]


def scale2x(c):
    out = Canvas(c.width * 2, c.height * 2)
    for y in range(c.height):
        for x in range(c.width):
            p = c.pixels[y][x]
            a, b = _at(c, x, y - 1), _at(c, x + 1, y)
            l, d = _at(c, x - 1, y), _at(c, x, y + 1)
            out.pixels[2 * y][2 * x] = a if l == a and l != d and a != b else p
            out.pixels[2 * y][2 * x + 1] = b if a == b and a != l and b != d else p
            out.pixels[2 * y + 1][2 * x] = l if d == l and d != b and l != a else p
            out.pixels[2 * y + 1][2 * x + 1] = d if b == d and b != a and d != l else p
    return out


def scale3x(c):
    out = Canvas(c.width * 3, c.height * 3)
    for y in range(c.height):
        for x in range(c.width):
            A, B, C = _at(c, x - 1, y - 1), _at(c, x, y - 1), _at(c, x + 1, y - 1)
            D, E, F = _at(c, x - 1, y), _at(c, x, y), _at(c, x + 1, y)
            G, H, I = _at(c, x - 1, y + 1), _at(c, x, y + 1), _at(c, x + 1, y + 1)
            e = [E] * 9
            if B != H and D != F:
                e[0] = D if D == B else E
                e[1] = B if (D == B and E != C) or (B == F and E != A) else E
                e[2] = F if B == F else E
                e[3] = D if (D == B and E != G) or (D == H and E != A) else E
                e[5] = F if (B == F and E != I) or (H == F and E != C) else E
                e[6] = D if D == H else E
                e[7] = H if (D == H and E != I) or (H == F and E != G) else E
                e[8] = F if H == F else E
            for i, v in enumerate(e):
                out.pixels[3 * y + i // 3][3 * x + i % 3] = v
    return out


def half(c):
    """Each 2 x 2 block to one pixel: transparent when most of it is, else
    the mean of its opaque pixels (never the key colour)."""
    out = Canvas(c.width // 2, c.height // 2)
    for y in range(out.height):
        for x in range(out.width):
            block = [c.pixels[2 * y + j][2 * x + i] for j in (0, 1) for i in (0, 1)]
            opaque = [p for p in block if p[3]]
            if len(opaque) < 2:
                continue
            mean = tuple(round(sum(p[k] for p in opaque) / len(opaque)) for k in range(3))
            if mean == TRANSPARENT_KEY:
                mean = (0x00, 0x81, 0x00)
            out.pixels[y][x] = (*mean, 255)
    return out


def grown(c, percent):
    """The grid picture `c` drawn for `percent` (100, 150 or 200)."""
    if percent == 200:
        return scale2x(c)
    if percent == 150:
        return half(scale3x(c))
    return c
