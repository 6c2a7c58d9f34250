"""Small pictures as character grids: one character per pixel.

A grid is a list of equal-length strings; '.' is a transparent pixel and
every other character names a colour of PALETTE. Parts are laid over one
another with `stamp`, so the buttons share their persons, books and signs.
"""
from canvas import Canvas, rgb

PALETTE = {
    "k": rgb(0x2B2B2B),  # outline
    "w": rgb(0xFFFFFF),
    "p": rgb(0xFBF8EE),  # paper
    "q": rgb(0xC9C2AE),  # paper edge
    "i": rgb(0x6B6B6B),  # text lines
    "b": rgb(0x2F62B8),  # blue
    "B": rgb(0x12305E),  # dark blue
    "l": rgb(0x7FA6E6),  # light blue
    "t": rgb(0x3AA3A3),  # teal (the second person of a group)
    "T": rgb(0x1E5E5E),
    "u": rgb(0x92D8D8),
    "g": rgb(0x3CB54A),  # green signs
    "G": rgb(0x1A6B26),
    "r": rgb(0xE0392B),  # red signs
    "R": rgb(0x8A1D14),
    "y": rgb(0xF2C14E),  # folder
    "Y": rgb(0xA87820),
    "o": rgb(0xFCE3A0),
}


def grid_size(grid):
    width = len(grid[0])
    for row in grid:
        if len(row) != width:
            raise ValueError("grid rows differ in length: %r" % (grid,))
    return width, len(grid)


def stamp(canvas, grid, x0=0, y0=0):
    """Paints the grid's opaque pixels onto the canvas at (x0, y0)."""
    grid_size(grid)
    for y, row in enumerate(grid):
        for x, ch in enumerate(row):
            if ch != ".":
                canvas.put(x0 + x, y0 + y, PALETTE[ch])
    return canvas


def flip_vertical(grid):
    return list(reversed(grid))


def flip_horizontal(grid):
    return [row[::-1] for row in grid]


def transpose(grid):
    width, height = grid_size(grid)
    return ["".join(grid[y][x] for y in range(height)) for x in range(width)]


def recolour(grid, mapping):
    return ["".join(mapping.get(ch, ch) for ch in row) for row in grid]


# --- parts -----------------------------------------------------------------

PERSON = [
    "..BBB..",
    ".BlbbB.",
    ".BbbbB.",
    "..BBB..",
    ".BBBBB.",
    "BlbbbbB",
    "BbbbbbB",
    "BbbbbbB",
    "BBBBBBB",
]

# The same person in teal, standing behind in a group.
PERSON_BEHIND = recolour(PERSON, {"B": "T", "b": "t", "l": "u"})

PLUS = [
    "..GGG..",
    "..GgG..",
    "GGGgGGG",
    "GgggggG",
    "GGGgGGG",
    "..GgG..",
    "..GGG..",
]

MINUS = [
    "RRRRRRR",
    "RrrrrrR",
    "RRRRRRR",
]

ARROW_RIGHT_GREEN = [
    "....G...",
    "....GG..",
    "GGGGGgG.",
    "GggggggG",
    "GGGGGgG.",
    "....GG..",
    "....G...",
]

ARROW_DOWN_GREEN = transpose(ARROW_RIGHT_GREEN)

# A blue book standing upright: spine on the left, pages on the right.
BOOK = [
    "BBBBBBB.",
    "BBbbbbBq",
    "BBbwwbBp",
    "BBbbbbBp",
    "BBbbbbBp",
    "BBbbbbBp",
    "BBbbbbBp",
    "BBbbbbBp",
    "BBbbbbBp",
    "BBBBBBBp",
    ".qqqqqqq",
]

# A small down-pointing triangle: "this button opens a menu".
MENU_MARK = [
    "kkkkk",
    ".kkk.",
    "..k..",
]

ARROW_UP = [
    "....B....",
    "...BlB...",
    "..BllbB..",
    ".BllbbbB.",
    "BBBlbbBBB",
    "..BlbbB..",
    "..BlbbB..",
    "..BlbbB..",
    "..BlbbB..",
    "..BBBBB..",
]

# --- whole pictures (15 x 14 unless said otherwise) -------------------------

CARD_WITH_PLUS_ROOM = [
    "kkkkkkkkkkk....",
    "kbbbbbbbbbk....",
    "kpppppppppk....",
    "kpplbppiiik....",
    "kppbbpppppk....",
    "kppppppiiik....",
    "kplbbbppppk....",
    "kpbbbbbiiik....",
    "kpbbbbbpppk....",
    "kpppppppppk....",
    "kkkkkkkkkkk....",
    "...............",
    "...............",
    "...............",
]

CARD = [
    "...............",
    ".kkkkkkkkkkkkk.",
    ".kbbbbbbbbbbbk.",
    ".kpppppppppppk.",
    ".kpplbppiiiipk.",
    ".kppbbpppppppk.",
    ".kppppppiiiipk.",
    ".kplbbbppppppk.",
    ".kpbbbbbiiiipk.",
    ".kpbbbbbpppppk.",
    ".kpppppppppppk.",
    ".kkkkkkkkkkkkk.",
    "...............",
    "...............",
]

# Symmetric both ways, so that mirroring leaves it as it is.
LIFEBUOY = [
    "....kkkkk....",
    "..kkrrrrrkk..",
    ".kwwrrrrrwwk.",
    ".kwwwkkkwwwk.",
    "krrwk...kwrrk",
    "krrk.....krrk",
    "krrk.....krrk",
    "krrk.....krrk",
    "krrwk...kwrrk",
    ".kwwwkkkwwwk.",
    ".kwwrrrrrwwk.",
    "..kkrrrrrkk..",
    "....kkkkk....",
]

FOLDER_OPEN = [
    "...............",
    "...............",
    ".YYYY..........",
    "YooooY.........",
    "YoooooYYYYYY...",
    "YoooooooooooY..",
    "YooYYYYYYYYYYYY",
    "YoYyyyyyyyyyyyY",
    "YoYyyyyyyyyyyY.",
    "YYyyyyyyyyyyyY.",
    "YYyyyyyyyyyyY..",
    "YYYYYYYYYYYYY..",
    "...............",
    "...............",
]
