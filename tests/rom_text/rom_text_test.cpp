// The text family of system routines under our ROM: test cartridges call every
// entry point the way cartridges do, and the raster text each call draws is
// compared, line by line, with what the character table in the ROM says.
#include <gtest/gtest.h>

#include "tests/rom/rom_fixture.h"

extern const uint8_t text_cart[2048];
extern const uint8_t font_cart[2048];

namespace {

constexpr uint16_t SLOTS = 0xC900;
constexpr uint16_t PICTURES = 0xCA82;
constexpr uint16_t MAGIC_Y = 0x1357;
constexpr uint16_t MAGIC_U = 0x2468;
constexpr uint16_t CHAR_TABLE = 0xF9F4;
constexpr int CHAR_ROW = 0x50;
constexpr int CHAR_ROWS = 7;
constexpr int CYCLES_PER_CHAR = 18;  // a character's time on a raster line
constexpr int CYCLES_PER_DOT = 2;    // a bit's time
constexpr int LINE_STEP = 25;        // cycles of the step from one raster line to the next
constexpr int LEAD = 11;             // cycles from a line's start to its first dot
constexpr int MOVE_LEAD = 13;        // Print_Str_d's dark run after its move, before the text
constexpr int STEP = 127;            // beam units of one position step at scale $7F

uint8_t ram_at(uint16_t address) { return ram[address & 0x3FF]; }

// The symbols of the text cartridge, from the assembler's symbol file.
uint16_t cart_symbol(const char *name) { return symbol_in(TEXT_CART_SYMBOLS, name); }

// Boots the cartridge, waits for its program to have been through all its calls,
// and returns every vector it draws: the union of the frames that follow (a text
// drawn across a frame boundary is complete in the union).
std::map<Line, uint8_t> run_cart(const uint8_t *image) {
    rom_boot(image, 2048);
    ram[PICTURES & 0x3FF] = ram[(PICTURES + 1) & 0x3FF] = 0;  // power-on RAM holds a pattern
    for (int frame = 0; frame < 150 && rom_ram_word(PICTURES) == 0; frame++) rom_run_frames(1);
    EXPECT_GT(rom_ram_word(PICTURES), 0) << "the cartridge's program never got through its calls";
    size_t first = rom_frames.size();
    rom_run_frames(3);
    std::map<Line, uint8_t> drawn;
    for (size_t f = first; f < rom_frames.size(); f++)
        for (const Vector &v : rom_frames[f]) drawn[{v.x0, v.y0, v.x1, v.y1}] = v.intensity;
    return drawn;
}

// Where a text's top raster line starts and how big it is: the beam position the
// print began at, height and width as in Vec_Text_HW.
struct Placed {
    const char *what;
    std::string text;
    int y, x;  // position steps from the centre, y up
    int height, width;
    uint8_t intensity;
    bool moved = true;  // through Print_Str_d, which runs on after its move
};

// The dots of a character row byte as the beam draws them: a run of lit bits is
// one line; the first character's dots begin LEAD cycles into the line.
std::vector<Line> raster_lines(const Placed &p) {
    std::vector<Line> lines;
    int32_t ox = BEAM_CENTRE_X + p.x * STEP + (p.moved ? MOVE_LEAD * p.width : 0), oy = BEAM_CENTRE_Y - p.y * STEP;
    for (int row = 0; row < CHAR_ROWS; row++) {
        int32_t y = oy + row * -p.height * LINE_STEP;
        for (size_t i = 0; i < p.text.size(); i++) {
            uint8_t bits = rom_byte(uint16_t(CHAR_TABLE + row * CHAR_ROW + uint8_t(p.text[i]) - 0x20));
            int32_t cell = ox + (LEAD + int32_t(i) * CYCLES_PER_CHAR) * p.width;
            for (int bit = 7; bit >= 0; bit--) {
                if (!(bits >> bit & 1)) continue;
                int last = bit;
                while (last > 0 && (bits >> (last - 1) & 1)) last--;
                lines.push_back({cell + (7 - bit) * CYCLES_PER_DOT * p.width, y,
                                 cell + (8 - last) * CYCLES_PER_DOT * p.width, y});
                bit = last;
            }
        }
    }
    return lines;
}

// Every text is there, each line of it at its intensity, and nothing else is drawn.
void expect_texts(const std::map<Line, uint8_t> &drawn, const std::vector<Placed> &texts) {
    std::set<Line> explained;
    for (const Placed &p : texts) {
        std::vector<Line> want = raster_lines(p);
        int missing = 0, dim = 0;
        for (const Line &l : want) {
            explained.insert(l);
            auto it = drawn.find(l);
            if (it == drawn.end()) {
                if (missing++ == 0)
                    ADD_FAILURE() << p.what << ": no line (" << l.x0 << "," << l.y0 << ")-(" << l.x1 << "," << l.y1
                                  << ")";
            } else if (it->second != p.intensity && dim++ == 0) {
                ADD_FAILURE() << p.what << ": intensity expected " << int(p.intensity) << ", got "
                              << int(it->second);
            }
        }
        EXPECT_EQ(missing, 0) << p.what << ": lines missing of " << want.size();
    }
    int strays = 0;
    for (const auto &[l, intensity] : drawn)
        if (!explained.count(l) && strays++ < 5)
            ADD_FAILURE() << "stray line (" << l.x0 << "," << l.y0 << ")-(" << l.x1 << "," << l.y1 << ") at "
                          << int(intensity);
    EXPECT_EQ(strays, 0) << "lines no text explains";
}

// What a call left: the recorder's slot.
struct Slot {
    uint8_t cc, a, b, dp;
    uint16_t x, y, u;
    uint8_t pcr, acr, scale;
    uint16_t text_hw;
};

Slot slot(int n) {
    uint16_t s = uint16_t(SLOTS + 16 * n);
    return {ram_at(s),
            ram_at(uint16_t(s + 1)),
            ram_at(uint16_t(s + 2)),
            ram_at(uint16_t(s + 3)),
            rom_ram_word(uint16_t(s + 4)),
            rom_ram_word(uint16_t(s + 6)),
            rom_ram_word(uint16_t(s + 8)),
            ram_at(uint16_t(s + 10)),
            ram_at(uint16_t(s + 11)),
            ram_at(uint16_t(s + 12)),
            rom_ram_word(uint16_t(s + 13))};
}

TEST(RomText, EveryEntryPointDrawsItsText) {
    std::map<Line, uint8_t> drawn = run_cart(text_cart);
    expect_texts(drawn, {
                            {"Print_Str_d", "PRINT_STR_D 1", 0x70, -0x70, -8, 0x48, 0x7F},
                            {"Print_Str_yx", "YX", 0x58, -0x70, -8, 0x48, 0x7F},
                            {"Print_Str_hwyx", "HWYX", 0x40, -0x70, -16, 0x30, 0x7F},
                            {"Print_List, first entry", "LIST A", 0x20, -0x70, -8, 0x48, 0x5F},
                            {"Print_List, second entry", "LIST B", 0x10, -0x70, -8, 0x48, 0x5F},
                            {"Print_List_hw, first entry", "HW A", 0x00, -0x70, -6, 0x40, 0x5F},
                            {"Print_List_hw, second entry", "HW B", -0x10, -0x70, -10, 0x38, 0x5F},
                            {"Print_List_hw, an odd width", "ODD W", 0x00, 0x10, -7, 0x51, 0x5F},
                            {"Print_List_hw, one character", "1", -0x10, 0x10, -8, 0x48, 0x5F},
                            {"Print_Ships", "\x68-3", -0x20, -0x70, -8, 0x48, 0x7F},
                            {"Print_Ships_x, more than nine: infinity", "\x69-\x6C", -0x30, -0x70, -8, 0x48, 0x7F},
                            {"Print_Str from a cartridge's own move", "BARE", -0x40, -0x70, -8, 0x48, 0x7F, false},
                        });
}

TEST(RomText, RegistersLeftByEachCall) {
    run_cart(text_cart);
    struct Case {
        const char *what;
        int slot;
        uint16_t u;        // where U is left
        uint16_t text_hw;  // Vec_Text_HW left: the sized routines keep the last size
        uint8_t scale;     // the ones that move first leave their move's $7F, Print_Str the caller's
    };
    const Case cases[] = {
        {"Print_Str_d after a game's $FF: U past the text", 0, cart_symbol("str_d_end"), 0xF848, 0x7F},
        {"Print_Str_yx: U past the text", 1, cart_symbol("yx_end"), 0xF848, 0x7F},
        {"Print_Str_hwyx: U past the text", 2, cart_symbol("hwyx_end"), 0xF030, 0x7F},
        {"Print_List: U on the list's $00", 3, cart_symbol("list_end"), 0xF848, 0x7F},
        {"Print_List_chk, empty list: U stays", 4, cart_symbol("empty_list"), 0xF848, 0x7F},
        {"Print_List_hw: U on the list's $00", 5, cart_symbol("list_hw_end"), 0xF848, 0x7F},
        {"Print_Ships: U kept", 6, MAGIC_U, 0xF848, 0x7F},
        {"Print_Ships_x: U kept", 7, MAGIC_U, 0xF848, 0x7F},
        {"Print_Str: U past the text", 8, cart_symbol("bare_end"), 0xF848, 0x33},
        {"Print_Str, empty text: U past its $80", 9, cart_symbol("empty_end"), 0xF848, 0x33},
    };
    for (const Case &c : cases) {
        Slot s = slot(c.slot);
        EXPECT_EQ(s.u, c.u) << c.what;
        EXPECT_EQ(s.y, MAGIC_Y) << c.what << ": Y kept";
        EXPECT_EQ(s.dp, 0xD0) << c.what << ": DP kept";
        EXPECT_EQ(s.pcr, 0xCC) << c.what << ": ZERO left asserted (PCR)";
        EXPECT_EQ(s.acr, 0x98) << c.what << ": ACR back to timer 1 on PB7, shift out at the clock";
        EXPECT_EQ(s.scale, c.scale) << c.what << ": scale left";
        EXPECT_EQ(s.text_hw, c.text_hw) << c.what << ": Vec_Text_HW";
    }
}

// The font cartridge never sets Vec_Text_HW: it prints at the size of its header's
// title line (height -8, width 80), which the start leaves in place.
TEST(RomText, EveryCharacterOfTheTable) {
    std::map<Line, uint8_t> drawn = run_cart(font_cart);
    std::string all;
    for (int code = 0x20; code <= 0x6F; code++) all.push_back(char(code));
    expect_texts(drawn, {
                            {"codes $20-$33", all.substr(0x00, 20), 0x60, -0x70, -8, 0x50, 0x7F},
                            {"codes $34-$47", all.substr(0x14, 20), 0x40, -0x70, -8, 0x50, 0x7F},
                            {"codes $48-$5B", all.substr(0x28, 20), 0x20, -0x70, -8, 0x50, 0x7F},
                            {"codes $5C-$6F", all.substr(0x3C, 20), -0x20, -0x70, -8, 0x50, 0x7F},
                        });
}

// The table itself: every printable code has a glyph of its own, and every glyph
// leaves the two last dots of its row dark, the gap that keeps characters apart and
// the beam dark when a line's last character runs out.
TEST(RomText, CharacterTableShape) {
    EXPECT_EQ(rom_symbol("Char_Table"), CHAR_TABLE);
    EXPECT_EQ(rom_symbol("Char_Table_End"), 0xFBD4);
    std::map<std::vector<uint8_t>, int> seen;
    for (int code = 0x20; code <= 0x6F; code++) {
        std::vector<uint8_t> glyph;
        for (int row = 0; row < CHAR_ROWS; row++) {
            uint8_t bits = rom_byte(uint16_t(CHAR_TABLE + row * CHAR_ROW + code - 0x20));
            EXPECT_EQ(bits & 0x03, 0) << "code $" << std::hex << code << " row " << row << " lights its gap";
            glyph.push_back(bits);
        }
        bool blank = std::all_of(glyph.begin(), glyph.end(), [](uint8_t b) { return b == 0; });
        EXPECT_EQ(blank, code == 0x20) << "code $" << std::hex << code << (blank ? " has no glyph" : " is not blank");
        auto [it, fresh] = seen.emplace(glyph, code);
        EXPECT_TRUE(fresh) << "code $" << std::hex << code << " looks like $" << it->second;
    }
}

}  // namespace
