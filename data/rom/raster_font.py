#!/usr/bin/env python3
"""Writes api_text_font.asm, the character table of the raster text, from the
glyph drawings below.

The table is the shape the print routines and cartridges' own raster printers read:
7 rows of $50 bytes at $F9F4, row 0 the top line of every character, one byte per
character code $20-$6F. A byte is one raster line of a character, its bit 7 the
leftmost dot. The shift register puts the bits out one every 2 cycles and a new
character comes every 18, so bits 7-2 can be lit; bits 1-0 stay dark, the gap to the
next character, and the beam must be dark when the last character's bits run out.

Run it after changing a glyph: python3 data/rom/raster_font.py > data/rom/api_text_font.asm
"""

ROWS = 7
FIRST, LAST = 0x20, 0x6F

# Each glyph: 7 lines of up to 6 columns, '#' lit, anything else dark.
GLYPHS = {
    0x20: ("     ", "     ", "     ", "     ", "     ", "     ", "     "),  # space
    0x21: ("  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "     ", "  #  "),  # !
    0x22: (" # # ", " # # ", " # # ", "     ", "     ", "     ", "     "),  # "
    0x23: (" # # ", " # # ", "#####", " # # ", "#####", " # # ", " # # "),  # #
    0x24: ("  #  ", " ####", "# #  ", " ### ", "  # #", "#### ", "  #  "),  # $
    0x25: ("##   ", "##  #", "   # ", "  #  ", " #   ", "#  ##", "   ##"),  # %
    0x26: (" ##  ", "#  # ", "# #  ", " #   ", "# # #", "#  # ", " ## #"),  # &
    0x27: ("  #  ", "  #  ", " #   ", "     ", "     ", "     ", "     "),  # '
    0x28: ("   # ", "  #  ", " #   ", " #   ", " #   ", "  #  ", "   # "),  # (
    0x29: (" #   ", "  #  ", "   # ", "   # ", "   # ", "  #  ", " #   "),  # )
    0x2A: ("     ", "  #  ", "# # #", " ### ", "# # #", "  #  ", "     "),  # *
    0x2B: ("     ", "  #  ", "  #  ", "#####", "  #  ", "  #  ", "     "),  # +
    0x2C: ("     ", "     ", "     ", "     ", "  ## ", "   # ", "  #  "),  # ,
    0x2D: ("     ", "     ", "     ", "#####", "     ", "     ", "     "),  # -
    0x2E: ("     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "),  # .
    0x2F: ("     ", "    #", "   # ", "  #  ", " #   ", "#    ", "     "),  # /
    0x30: (" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "),  # 0
    0x31: ("  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "),  # 1
    0x32: (" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"),  # 2
    0x33: ("#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "),  # 3
    0x34: ("   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "),  # 4
    0x35: ("#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "),  # 5
    0x36: ("  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "),  # 6
    0x37: ("#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "),  # 7
    0x38: (" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "),  # 8
    0x39: (" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "),  # 9
    0x3A: ("     ", " ##  ", " ##  ", "     ", " ##  ", " ##  ", "     "),  # :
    0x3B: ("     ", " ##  ", " ##  ", "     ", " ##  ", "  #  ", " #   "),  # ;
    0x3C: ("   # ", "  #  ", " #   ", "#    ", " #   ", "  #  ", "   # "),  # <
    0x3D: ("     ", "     ", "#####", "     ", "#####", "     ", "     "),  # =
    0x3E: (" #   ", "  #  ", "   # ", "    #", "   # ", "  #  ", " #   "),  # >
    0x3F: (" ### ", "#   #", "    #", "   # ", "  #  ", "     ", "  #  "),  # ?
    0x40: (" ### ", "#   #", "    #", " ## #", "# # #", "# # #", " ### "),  # @
    0x41: (" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"),  # A
    0x42: ("#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "),  # B
    0x43: (" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "),  # C
    0x44: ("###  ", "#  # ", "#   #", "#   #", "#   #", "#  # ", "###  "),  # D
    0x45: ("#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"),  # E
    0x46: ("#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "),  # F
    0x47: (" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"),  # G
    0x48: ("#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"),  # H
    0x49: (" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "),  # I
    0x4A: ("  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "),  # J
    0x4B: ("#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"),  # K
    0x4C: ("#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"),  # L
    0x4D: ("#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"),  # M
    0x4E: ("#   #", "#   #", "##  #", "# # #", "#  ##", "#   #", "#   #"),  # N
    0x4F: (" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "),  # O
    0x50: ("#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "),  # P
    0x51: (" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"),  # Q
    0x52: ("#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"),  # R
    0x53: (" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "),  # S
    0x54: ("#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "),  # T
    0x55: ("#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "),  # U
    0x56: ("#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "),  # V
    0x57: ("#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "),  # W
    0x58: ("#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"),  # X
    0x59: ("#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "),  # Y
    0x5A: ("#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"),  # Z
    0x5B: (" ### ", " #   ", " #   ", " #   ", " #   ", " #   ", " ### "),  # [
    0x5C: ("     ", "#    ", " #   ", "  #  ", "   # ", "    #", "     "),  # backslash
    0x5D: (" ### ", "   # ", "   # ", "   # ", "   # ", "   # ", " ### "),  # ]
    0x5E: ("  #  ", " # # ", "#   #", "     ", "     ", "     ", "     "),  # ^
    0x5F: ("     ", "     ", "     ", "     ", "     ", "     ", "#####"),  # _
    0x60: (" #   ", "  #  ", "   # ", "     ", "     ", "     ", "     "),  # `
    0x61: ("  #  ", " ### ", "# # #", "  #  ", "  #  ", "  #  ", "  #  "),  # arrow up
    0x62: ("  #  ", "  #  ", "  #  ", "  #  ", "# # #", " ### ", "  #  "),  # arrow down
    0x63: ("     ", "  #  ", " #   ", "#####", " #   ", "  #  ", "     "),  # arrow left
    0x64: ("     ", "  #  ", "   # ", "#####", "   # ", "  #  ", "     "),  # arrow right
    0x65: ("     ", " # # ", "#####", "#####", " ### ", "  #  ", "     "),  # heart
    0x66: ("  #  ", " ### ", "#####", "#####", "#####", " ### ", "  #  "),  # diamond
    0x67: (" #### ", "#    #", "# ## #", "# #  #", "# ## #", "#    #", " #### "),  # copyright
    0x68: ("  ##  ", "  ##  ", " #### ", " #### ", "######", "## ###", "#    #"),  # ship
    0x69: ("  #  ", " ### ", "  #  ", "#####", "  #  ", " # # ", "#   #"),  # man
    0x6A: ("     ", "     ", " ### ", " ### ", " ### ", "     ", "     "),  # bullet
    0x6B: ("  #  ", "  #  ", "#####", " ### ", " # # ", "#   #", "     "),  # star
    0x6C: ("      ", "      ", " #  # ", "# ## #", " #  # ", "      ", "      "),  # infinity
    0x6D: ("   ## ", "   # #", "   #  ", "   #  ", " ###  ", "####  ", " ##   "),  # note
    0x6E: ("######", "######", "######", "######", "######", "######", "######"),  # block
    0x6F: ("# # # ", " # # #", "# # # ", " # # #", "# # # ", " # # #", "# # # "),  # shaded block
}

NAMES = {0x5C: "backslash", 0x61: "arrow up", 0x62: "arrow down", 0x63: "arrow left",
         0x64: "arrow right", 0x65: "heart", 0x66: "diamond", 0x67: "copyright", 0x68: "ship",
         0x69: "man", 0x6A: "bullet", 0x6B: "star", 0x6C: "infinity", 0x6D: "note",
         0x6E: "block", 0x6F: "shaded block", 0x20: "space"}


def row_byte(code, line):
    text = GLYPHS[code][line]
    assert len(text) <= 6, f"glyph ${code:02X} is wider than six dots"
    value = 0
    for column, dot in enumerate(text):
        if dot == "#":
            value |= 0x80 >> column
    return value


def main():
    assert sorted(GLYPHS) == list(range(FIRST, LAST + 1)), "one glyph per code $20-$6F"
    for code, lines in GLYPHS.items():
        assert len(lines) == ROWS, f"glyph ${code:02X} has {len(lines)} lines"
    print("; The raster text's character table, written by raster_font.py: 7 rows of $50")
    print("; bytes, row 0 the top line of every character, one byte per code $20-$6F, bit 7")
    print("; the leftmost dot. $20-$5F: punctuation, digits and capitals as in ASCII; then")
    print(";   " + ", ".join(f"${c:02X} {NAMES.get(c, chr(c))}" for c in range(0x60, 0x68)))
    print(";   " + ", ".join(f"${c:02X} {NAMES.get(c, chr(c))}" for c in range(0x68, LAST + 1)))
    print()
    print("        ORG   $F9F4")
    for line in range(ROWS):
        label = "Char_Table" if line == 0 else ("Char_Table_End" if line == ROWS - 1 else "")
        if label:
            print(label)
        print(f"; row {line}")
        for start in range(FIRST, LAST + 1, 16):
            values = ",".join(f"${row_byte(c, line):02X}" for c in range(start, start + 16))
            print(f"        FCB   {values}   ; ${start:02X}-${start + 15:02X}")


if __name__ == "__main__":
    main()
