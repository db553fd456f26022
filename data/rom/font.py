#!/usr/bin/env python3
"""Writes font.asm, the ROM's vector font, from the glyph drawings below.

Each glyph is drawn on a grid 8 wide and 12 high, origin at the bottom left, y up.
A glyph is a list of strokes; a stroke is a list of grid points joined by lines.
The ROM draws a glyph as a pattern list ({pattern, dy, dx}..., 1): it moves from
the cell's origin to the first point of each stroke with the beam off (unless the
beam is already there) and draws to the others with the beam on. After the list's
end come dy, dx of the blank move to the next cell's origin, which the ROM adds to
the next glyph's first move. One grid step is 8 on the DAC, so a glyph is 96 x
scale beam units high and a cell 88 x scale wide (the glyph 64, the gap 24).

Run it after changing a glyph: python3 data/rom/font.py > data/rom/font.asm
"""

STEP = 8      # DAC value of one grid step
ADVANCE = 11  # grid steps from one cell's origin to the next

GLYPHS = {
    ' ': [],
    '!': ["4,12 4,4", "4,1 4,0"],
    '"': ["3,12 3,9", "5,12 5,9"],
    "'": ["4,12 4,9"],
    '(': ["6,12 3,9 3,3 6,0"],
    ')': ["2,12 5,9 5,3 2,0"],
    '*': ["1,3 7,9", "1,9 7,3", "4,2 4,10"],
    '+': ["1,6 7,6", "4,3 4,9"],
    ',': ["4,1 3,-1"],
    '-': ["1,6 7,6"],
    '.': ["4,0 4,1"],
    '/': ["0,0 8,12"],
    '0': ["2,0 0,2 0,10 2,12 6,12 8,10 8,2 6,0 2,0", "1,2 7,10"],
    '1': ["2,10 4,12 4,0", "2,0 6,0"],
    '2': ["0,10 2,12 6,12 8,10 8,8 0,0 8,0"],
    '3': ["0,10 2,12 6,12 8,10 8,8 6,6 8,4 8,2 6,0 2,0 0,2", "3,6 6,6"],
    '4': ["6,0 6,12 0,4 8,4"],
    '5': ["8,12 0,12 0,7 6,7 8,5 8,2 6,0 2,0 0,2"],
    '6': ["6,12 2,12 0,10 0,2 2,0 6,0 8,2 8,5 6,7 0,7"],
    '7': ["0,12 8,12 3,0"],
    '8': ["2,6 0,8 0,10 2,12 6,12 8,10 8,8 6,6 2,6 0,4 0,2 2,0 6,0 8,2 8,4 6,6"],
    '9': ["8,5 2,5 0,7 0,10 2,12 6,12 8,10 8,2 6,0 2,0"],
    ':': ["4,3 4,4", "4,8 4,9"],
    ';': ["4,8 4,9", "4,4 3,1"],
    '<': ["7,11 1,6 7,1"],
    '=': ["1,4 7,4", "1,8 7,8"],
    '>': ["1,11 7,6 1,1"],
    '?': ["0,10 2,12 6,12 8,10 8,8 4,5 4,3", "4,1 4,0"],
    'A': ["0,0 0,8 4,12 8,8 8,0", "0,5 8,5"],
    'B': ["0,0 0,12 6,12 8,10 8,8 6,6 0,6", "6,6 8,4 8,2 6,0 0,0"],
    'C': ["8,2 6,0 2,0 0,2 0,10 2,12 6,12 8,10"],
    'D': ["0,0 0,12 5,12 8,9 8,3 5,0 0,0"],
    'E': ["8,0 0,0 0,12 8,12", "0,6 6,6"],
    'F': ["0,0 0,12 8,12", "0,6 6,6"],
    'G': ["8,10 6,12 2,12 0,10 0,2 2,0 6,0 8,2 8,6 4,6"],
    'H': ["0,0 0,12", "8,0 8,12", "0,6 8,6"],
    'I': ["2,0 6,0", "4,0 4,12", "2,12 6,12"],
    'J': ["0,2 2,0 6,0 8,2 8,12"],
    'K': ["0,0 0,12", "8,12 0,4", "3,7 8,0"],
    'L': ["0,12 0,0 8,0"],
    'M': ["0,0 0,12 4,6 8,12 8,0"],
    'N': ["0,0 0,12 8,0 8,12"],
    'O': ["2,0 0,2 0,10 2,12 6,12 8,10 8,2 6,0 2,0"],
    'P': ["0,0 0,12 6,12 8,10 8,8 6,6 0,6"],
    'Q': ["2,0 0,2 0,10 2,12 6,12 8,10 8,2 6,0 2,0", "5,3 8,0"],
    'R': ["0,0 0,12 6,12 8,10 8,8 6,6 0,6", "4,6 8,0"],
    'S': ["0,2 2,0 6,0 8,2 8,4 6,6 2,6 0,8 0,10 2,12 6,12 8,10"],
    'T': ["0,12 8,12", "4,12 4,0"],
    'U': ["0,12 0,2 2,0 6,0 8,2 8,12"],
    'V': ["0,12 4,0 8,12"],
    'W': ["0,12 2,0 4,6 6,0 8,12"],
    'X': ["0,0 8,12", "0,12 8,0"],
    'Y': ["0,12 4,6 8,12", "4,6 4,0"],
    'Z': ["0,12 8,12 0,0 8,0"],
    '_': ["0,0 8,0"],
}

FIRST, LAST = 0x20, 0x5F  # codes with an entry in the index; others are mapped onto them


def packets(strokes):
    """The pattern list of one glyph: (pattern, dy, dx) triples in DAC units."""
    out = []
    x = y = 0
    for stroke in strokes:
        points = [tuple(int(v) for v in p.split(',')) for p in stroke.split()]
        for i, (px, py) in enumerate(points):
            if i == 0 and (px, py) == (x, y):
                continue  # the stroke starts where the beam already is
            pattern = 0x00 if i == 0 else 0xFF
            out.append((pattern, (py - y) * STEP, (px - x) * STEP))
            x, y = px, py
    for _, dy, dx in out:
        assert -128 <= dy <= 127 and -128 <= dx <= 127
    return out, (-y * STEP, (ADVANCE - x) * STEP)


def label(code):
    return "glyph_%02x" % code


def main():
    print("; The ROM's vector font: one pattern list per character, written by font.py.")
    print("; Each list starts at the cell's bottom-left corner; after its end, the move to the")
    print("; next cell's.")
    print("; Codes $20-$5F have an entry in font_index; a code without a glyph draws as a space.")
    print()
    print("font_index")
    codes = list(range(FIRST, LAST + 1))
    for i in range(0, len(codes), 8):
        names = []
        for c in codes[i:i + 8]:
            names.append(label(c) if chr(c) in GLYPHS else label(0x20))
        print("        FDB   " + ",".join(names))
    print()
    glyphs = {c: packets(GLYPHS[chr(c)]) for c in codes if chr(c) in GLYPHS}
    # The ROM adds a glyph's move to the next cell to the next glyph's first move.
    # Only the sum of the dx may leave a byte's range (the ROM then makes two moves);
    # the dy always fit.
    for _, (ady, _) in glyphs.values():
        for body, _ in glyphs.values():
            if body and body[0][0] == 0x00:
                assert -128 <= ady + body[0][1] <= 127
    for c, (body, (dy, dx)) in glyphs.items():
        print("%s  ; %s" % (label(c), chr(c) if c != 0x20 else "space"))
        for pattern, pdy, pdx in body:
            print("        FCB   $%02X,%d,%d" % (pattern, pdy, pdx))
        print("        FCB   1,%d,%d" % (dy, dx))
    print("font_end")


if __name__ == "__main__":
    main()
