#!/usr/bin/python3
# Writes a copy of Wine's Tahoma that also draws Hebrew, for the test bench.
#
# Windows' Tahoma, the face behind MS Shell Dlg, has Hebrew letters; Wine's
# has none, and under Wine text reaches the dialog font as glyph indices, so
# neither font linking nor a script fallback brings Hebrew into a dialog. The
# dialogs must keep Tahoma's metrics (they decide every dialog's size), so
# the Hebrew outlines of DejaVu Sans are added to Tahoma instead of the face
# being replaced: metrics, Latin glyphs and embedded bitmaps stay Tahoma's.
#
#   hebrew-tahoma.py TAHOMA.ttf DEJAVU.ttf OUT.ttf
import sys

from fontTools.ttLib import TTFont
from fontTools.ttLib.tables import ttProgram

HEBREW = list(range(0x0590, 0x0600)) + list(range(0xFB1D, 0xFB50))


def main(tahoma_path, donor_path, out_path):
    base = TTFont(tahoma_path)
    donor = TTFont(donor_path)
    scale = base["head"].unitsPerEm / donor["head"].unitsPerEm
    donor_cmap = donor.getBestCmap()
    donor_glyf = donor["glyf"]
    base_glyf = base["glyf"]
    order = base.getGlyphOrder()
    names = {}  # donor glyph name -> name in the new font

    def copy(name):
        if name in names:
            return names[name]
        new_name = "heb." + name
        names[name] = new_name
        glyph = donor_glyf[name]
        glyph.expand(donor_glyf)
        if glyph.isComposite():
            for component in glyph.components:
                component.glyphName = copy(component.glyphName)
                component.x = round(component.x * scale)
                component.y = round(component.y * scale)
        elif glyph.numberOfContours > 0:
            coordinates = glyph.coordinates
            for i, (x, y) in enumerate(coordinates):
                coordinates[i] = (round(x * scale), round(y * scale))
        # Tahoma's hinting programs know nothing of these outlines.
        if glyph.numberOfContours != 0:
            glyph.program = ttProgram.Program()
            glyph.program.fromBytecode(b"")
        order.append(new_name)
        base_glyf.glyphs[new_name] = glyph
        width, lsb = donor["hmtx"][name]
        base["hmtx"][new_name] = (round(width * scale), round(lsb * scale))
        return new_name

    added = {}
    for code in HEBREW:
        if code in donor_cmap:
            added[code] = copy(donor_cmap[code])
    base.setGlyphOrder(order)
    base_glyf.glyphOrder = order
    for table in base["cmap"].tables:
        if table.isUnicode():
            table.cmap.update(added)
    # Per-glyph tables that would no longer match the glyph count.
    for tag in ("hdmx", "LTSH"):
        if tag in base:
            del base[tag]
    os2 = base["OS/2"]
    os2.ulUnicodeRange1 |= 1 << 11  # Hebrew
    os2.ulCodePageRange1 |= 1 << 5  # code page 1255
    base.save(out_path)


if __name__ == "__main__":
    main(*sys.argv[1:4])
