// Cartridges under our system ROM: the header check, the title screen, the start of
// the program, and the trap screen of a system call the ROM does not provide.
#include <cstring>

#include <gtest/gtest.h>

#include "rom_fixture.h"

extern const uint8_t good_cart[256];
extern const uint8_t bad_cart[256];

namespace {

constexpr uint16_t MARKER = 0xC900;  // where the test cartridges' programs write
constexpr uint8_t MARK = 0xA5;
constexpr int STARTED_FRAMES = 110;  // the title screen lasts three seconds: 90 frames

uint8_t ram_at(uint16_t address) { return ram[address & 0x3FF]; }

TEST(RomCart, GoodHeaderShowsItsTitleThenStarts) {
    rom_boot(good_cart, sizeof good_cart);
    rom_run_frames(30);
    const Frame &title = rom_frames.back();
    EXPECT_NE(ram_at(MARKER), MARK) << "the program ran during the title screen";
    EXPECT_GT(rom_text_scale(title, "QUENRIX"), 0) << "the name on the title screen";
    EXPECT_EQ(rom_text_scale(title, "NO CARTRIDGE"), 0) << "a cartridge is there";
    EXPECT_EQ(rom_text_scale(title, "BAD CARTRIDGE"), 0) << "its header is good";

    // Each line printed as a cartridge prints a list: raster text at its (y, x) from
    // the centre, at its own height and width.
    const RasterText lines[] = {{"GOOD CART", 0x20, -0x40, -8, 0x50}, {"LINE 2", -0x10, -0x30, -8, 0x40}};
    for (const RasterText &l : lines) {
        RasterFound f = rom_find_raster(title, l);
        EXPECT_TRUE(f.all()) << "title line \"" << l.text << "\": " << f.have << " of its " << f.want << " lines";
    }

    int started = -1;
    for (int frame = 30; frame < STARTED_FRAMES && started < 0; frame++) {
        rom_run_frames(1);
        if (ram_at(MARKER) == MARK) started = frame;
    }
    ASSERT_GE(started, 0) << "the program never started";
    EXPECT_GE(started, 80) << "title screen shorter than about three seconds";
    EXPECT_LE(started, 100) << "title screen longer than about three seconds";
    EXPECT_EQ(rom_ram_word(MARKER + 2), 0xCBEA) << "stack at the program's start";
    EXPECT_EQ(ram_at(MARKER + 4), 0xD0) << "direct page at the program's start";
    EXPECT_EQ(ram_at(MARKER + 5) & 0x50, 0x50) << "IRQ and FIRQ masked at the program's start";
    EXPECT_EQ(ram_at(0xC83D) | ram_at(0xC83E) << 8, 30000) << "frame time a cartridge starts with";
}

TEST(RomCart, BadHeaderIsNotStarted) {
    rom_boot(bad_cart, sizeof bad_cart);
    rom_run_frames(STARTED_FRAMES + 40);
    const Frame &f = rom_frames.back();
    EXPECT_NE(ram_at(MARKER), MARK) << "a bad header's program ran";
    EXPECT_GT(rom_text_scale(f, "BAD CARTRIDGE"), 0) << "BAD CARTRIDGE shown";
    EXPECT_EQ(rom_text_scale(f, "NO CARTRIDGE"), 0) << "NO CARTRIDGE shown";
    EXPECT_EQ(rom_find_raster(f, {"BAD CART", 0x20, -0x40, -8, 0x50}).have, 0u) << "the header's title line shown";
}

// Headers built byte by byte around the bounds: the first line's length, a title
// line's length, the number of title lines, bytes above $80.
std::vector<uint8_t> header(int first_len, int lines, int line_len, uint8_t odd_byte = 0) {
    std::vector<uint8_t> h;
    for (int i = 0; i < first_len; i++) h.push_back('A');
    if (odd_byte) h[1] = odd_byte;
    h.push_back(0x80);
    h.push_back(0xFD), h.push_back(0x0D);
    for (int n = 0; n < lines; n++) {
        h.insert(h.end(), {0xF8, 0x50, uint8_t(0x40 - 0x10 * n), 0xC0});
        for (int i = 0; i < line_len; i++) h.push_back('B');
        h.push_back(0x80);
    }
    h.push_back(0x00);
    // The program: LDA #MARK; STA MARKER; BRA *
    h.insert(h.end(), {0x86, MARK, 0xB7, MARKER >> 8, MARKER & 0xFF, 0x20, 0xFE});
    return h;
}

struct HeaderCase {
    const char *what;
    std::vector<uint8_t> image;
    bool starts;
};

TEST(RomCart, HeaderBounds) {
    const HeaderCase cases[] = {
        {"first line of 32 characters", header(32, 1, 4), true},
        {"first line of 33 characters", header(33, 1, 4), false},
        {"empty first line", header(0, 1, 4), true},  // the first byte is then $80, not 0
        {"byte $81 in the first line", header(10, 1, 4, 0x81), false},
        {"title line of 64 characters", header(8, 1, 64), true},
        {"title line of 65 characters", header(8, 1, 65), false},
        {"eight title lines", header(8, 8, 3), true},
        {"nine title lines", header(8, 9, 3), false},
        {"no title line", header(8, 0, 0), true},
        {"the longest header: eight lines of 64", header(32, 8, 64), true},
    };
    for (const HeaderCase &c : cases) {
        rom_boot(c.image.data(), c.image.size());
        int started_at = -1;
        for (int frame = 1; frame <= STARTED_FRAMES && started_at < 0; frame++) {
            rom_run_frames(1);
            if (ram_at(MARKER) == MARK) started_at = frame;
        }
        bool started = started_at >= 0;
        EXPECT_EQ(started, c.starts) << c.what << ": started";
        // Every title picture fits its frame, however long the header's lines.
        if (started) {
            EXPECT_NEAR(started_at, 90, 3) << c.what << ": frames of title screen";
        }
        if (!c.starts) {
            EXPECT_GT(rom_text_scale(rom_frames.back(), "BAD CARTRIDGE"), 0) << c.what << ": message";
        }
    }
}

// A cartridge that jumps to $F000 at once gets the title screen again: the restart
// clears the RAM below the stack (the frame counter goes back to 0) and shows the
// title for another three seconds.
TEST(RomCart, JumpToF000RestartsWithTheTitle) {
    std::vector<uint8_t> image = header(8, 1, 0);
    image.resize(image.size() - 7);
    image.insert(image.end(), {0x7E, 0xF0, 0x00});  // JMP $F000
    rom_boot(image.data(), image.size());
    std::vector<int> restarts;
    uint16_t last = 0;
    int titled_after_restart = 0;
    for (int frame = 0; frame < 2 * STARTED_FRAMES; frame++) {
        rom_run_frames(1);
        uint16_t count = rom_ram_word(0xC825);
        if (count < last) restarts.push_back(frame);
        last = count;
        if (!restarts.empty() && rom_text_scale(rom_frames.back(), "QUENRIX") > 0) titled_after_restart++;
    }
    ASSERT_EQ(restarts.size(), 2u) << "restarts in two title periods";
    EXPECT_NEAR(restarts[1] - restarts[0], 90, 3) << "frames between the restarts";
    EXPECT_GE(titled_after_restart, 80) << "frames of title screen after the first restart";
    EXPECT_EQ(rom_ram_word(0xCBFE), 0x7321) << "cold-start flag";
}

// What the trap screen may hold: the lines of its two texts and nothing else.
void expect_trap_screen(const char *what, const Frame &f, const std::string &digits) {
    int call_scale = rom_text_scale(f, "SYSTEM CALL");
    int addr_scale = rom_text_scale(f, digits);
    ASSERT_GT(call_scale, 0) << what << ": SYSTEM CALL";
    ASSERT_GT(addr_scale, 0) << what << ": " << digits;
    std::set<Line> expected;
    for (auto [text, scale] : {std::pair{std::string("SYSTEM CALL"), call_scale}, std::pair{digits, addr_scale}}) {
        TextFound t = rom_find_text(f, text, scale);
        for (const Line &l : rom_text_lines(text, scale)) expected.insert({l.x0 + t.x, l.y0 + t.y, l.x1 + t.x, l.y1 + t.y});
    }
    for (const Vector &v : f) {
        if (v.x0 == v.x1 && v.y0 == v.y1) continue;
        EXPECT_TRUE(expected.count({v.x0, v.y0, v.x1, v.y1}))
            << what << ": stray line (" << v.x0 << "," << v.y0 << ")-(" << v.x1 << "," << v.y1 << ")";
    }
}

// Addresses no statement of the ROM writes: the first and the last of $F000-$FFEF,
// and the middle of the longest such stretch. A test of each calls it.
std::vector<uint16_t> trap_addresses() {
    const std::vector<bool> &w = rom_written();
    uint32_t first = 0, last = 0, run_start = 0, best_start = 0, best_len = 0;
    for (uint32_t a = 0xF000; a <= 0xFFEF; a++) {
        if (w[a]) continue;
        if (!first) first = a;
        last = a;
        if (a == 0xF000 || w[a - 1]) run_start = a;
        if (a - run_start + 1 > best_len) best_len = a - run_start + 1, best_start = run_start;
    }
    return {uint16_t(first), uint16_t(best_start + best_len / 2), uint16_t(last)};
}

TEST(RomCart, EveryUnusedAddressTraps) {
    for (uint16_t address : trap_addresses()) {
        for (uint8_t opcode : {uint8_t(0xBD), uint8_t(0x7E)}) {  // JSR and JMP extended
            char what[32], digits[8];
            std::snprintf(what, sizeof what, "%s $%04X", opcode == 0xBD ? "JSR" : "JMP", address);
            std::snprintf(digits, sizeof digits, "%04X", address);
            std::vector<uint8_t> image = header(8, 1, 4);
            image.resize(image.size() - 7);  // the program: the call, then the marker
            image.insert(image.end(), {opcode, uint8_t(address >> 8), uint8_t(address), 0x86, MARK, 0xB7,
                                       MARKER >> 8, MARKER & 0xFF, 0x20, 0xFE});
            rom_boot(image.data(), image.size());
            rom_run_frames(STARTED_FRAMES);
            EXPECT_EQ(rom_ram_word(rom_symbol("rom_trap_addr")), address) << what;
            EXPECT_NE(ram_at(MARKER), MARK) << what << ": the call returned";
            expect_trap_screen(what, rom_frames.back(), digits);
            EXPECT_EQ(psg_get(8) | psg_get(9) | psg_get(10), 0) << what << ": sound off on the trap screen";
        }
    }
}

// The trap screen's address goes through the ROM's vector font, which makes each
// glyph's move to the next cell and the next glyph's first move as one stroke where
// their sum fits the DAC. Texts put in its place: pairs whose sum does not fit (two
// moves), pairs that fit, glyphs that start with a line, a space: every glyph in its cell.
TEST(RomCart, TrapScreenDrawsEveryGlyphInItsCell) {
    const uint16_t address = trap_addresses().front();
    std::vector<uint8_t> image = header(8, 1, 4);
    image.resize(image.size() - 7);
    image.insert(image.end(), {0xBD, uint8_t(address >> 8), uint8_t(address), 0x20, 0xFE});  // JSR, then BRA *
    rom_boot(image.data(), image.size());
    rom_run_frames(STARTED_FRAMES);
    for (const char *text : {"5456", "B9DC", "0123", "ABDF", "E 7X"}) {
        std::memcpy(&ram[rom_symbol("rom_trap_text") & 0x3FF], text, 4);
        rom_run_frames(2);
        expect_trap_screen(text, rom_frames.back(), text);
    }
}

// Every byte of $F000-$FFEF that no statement writes is the trap; our own code
// stays below $F000, and the start-up is at $F000 and $F06C.
TEST(RomCart, TrapFillsTheSystemCallArea) {
    const std::vector<bool> &w = rom_written();
    int traps = 0;
    for (uint32_t a = 0xF000; a <= 0xFFEF; a++) {
        if (w[a]) continue;
        ASSERT_EQ(rom_byte(uint16_t(a)), 0x3F) << "unused byte at " << std::hex << a;
        traps++;
    }
    EXPECT_GT(traps, 0) << "no trap bytes left";
    EXPECT_EQ(rom_symbol("Cold_Start"), 0xF000) << "Cold_Start";
    EXPECT_EQ(rom_symbol("Warm_Start"), 0xF06C) << "Warm_Start";
    EXPECT_EQ(rom_byte(0xFFFE) << 8 | rom_byte(0xFFFF), 0xF000) << "reset vector";
    EXPECT_LT(rom_symbol("rom_end"), 0xF000) << "our code stays below $F000";
    for (uint32_t a = 0xE000; a < rom_symbol("rom_end"); a++)
        ASSERT_TRUE(w[a]) << "the listing misses our code's byte at " << std::hex << a;
}

}  // namespace
