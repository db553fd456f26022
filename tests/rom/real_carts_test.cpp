// Cartridges written by others for this console, run on our system ROM: each must
// get past its title screen into its own picture without a trap, and react to its
// controls. They are read from the shared folder next to the project, never copied
// into it; without that folder the test is skipped.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>

#include "rom_fixture.h"

namespace {

constexpr int PAST_TITLE = 150;  // frames: the title screen lasts 90
constexpr int HOLD_FRAMES = 40;

struct Control {
    const char *name;
    int button;          // 1-4, or 0 for a joystick direction
    int axis;            // joy_axis entry of the direction
    uint8_t axis_value;  // what the key sets it to
};

const Control kControls[] = {
    {"button 1", 1, 0, 0},       {"button 2", 2, 0, 0},    {"button 3", 3, 0, 0},
    {"button 4", 4, 0, 0},       {"left", 0, 0, 0},        {"right", 0, 0, 255},
    {"up", 0, 1, 255},           {"down", 0, 1, 0},
};

struct RealCart {
    const char *file;
    const char *control;  // held past the title
    bool reacts;          // the cartridge reads it: its picture or its sound changes
};

// Three of them call no button or joystick routine and never read the controller
// themselves: a held button must leave them exactly as they were.
const RealCart kCarts[] = {
    {"super_tank.bin", "right", true},         {"vecpong.bin", "button 1", true},
    {"bouncer6.bin", "button 1", false},       {"minimalist_star.bin", "right", false},
    {"philosophicals.bin", "button 1", false},
};

std::vector<uint8_t> read_cart(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void apply(const Control &c, bool held) {
    if (c.button)
        rom_hold_button(c.button, held);
    else
        joy_axis[c.axis] = held ? c.axis_value : 128;
}

// The trap screen's address, or an empty string when the frame is not the trap.
std::string trap_seen(const Frame &f) {
    if (rom_text_scale(f, "SYSTEM CALL") == 0) return "";
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04X", rom_ram_word(rom_symbol("rom_trap_addr")));
    return digits;
}

struct CartRun {
    std::vector<Frame> frames;
    std::vector<std::array<uint8_t, 14>> psg;  // the sound registers, not the buttons' port
};

// Boots a cartridge, runs past its title, then holds a control (or none) for a while,
// keeping each frame's picture and the sound registers after it.
CartRun run_cart(const std::vector<uint8_t> &image, const Control *held) {
    rom_boot(image.data(), image.size());
    rom_run_frames(PAST_TITLE);
    CartRun r;
    if (held) apply(*held, true);
    for (int i = 0; i < HOLD_FRAMES; i++) {
        rom_run_frames(1);
        r.frames.push_back(rom_frames.back());
        std::array<uint8_t, 14> regs;
        for (int n = 0; n < 14; n++) regs[n] = psg_get(n);
        r.psg.push_back(regs);
    }
    if (held) apply(*held, false);
    return r;
}

TEST(RealCarts, RunPastTheTitleAndReactToTheirControls) {
    std::string dir = QUENRIX_CARTS_DIR;
    if (!std::ifstream(dir + "/" + kCarts[0].file)) GTEST_SKIP() << "no cartridges in " << dir << ": skipped";
    for (const RealCart &c : kCarts) {
        std::vector<uint8_t> image = read_cart(dir + "/" + c.file);
        ASSERT_FALSE(image.empty()) << c.file << ": cannot read it";
        const Control *control = nullptr;
        for (const Control &k : kControls)
            if (std::string(k.name) == c.control) control = &k;
        ASSERT_NE(control, nullptr) << c.file << ": unknown control " << c.control;

        CartRun idle = run_cart(image, nullptr);
        const Frame &last = idle.frames.back();
        EXPECT_EQ(trap_seen(last), "") << c.file << ": trap screen, system call $" << trap_seen(last);
        EXPECT_EQ(rom_text_scale(last, "QUENRIX"), 0) << c.file << ": still on the title screen";
        EXPECT_GT(last.size(), 0u) << c.file << ": nothing drawn";

        CartRun pressed = run_cart(image, control);
        bool changed = false;
        for (int i = 0; i < HOLD_FRAMES && !changed; i++)
            changed = rom_picture(idle.frames[i]) != rom_picture(pressed.frames[i]) || idle.psg[i] != pressed.psg[i];
        EXPECT_EQ(changed, c.reacts) << c.file << ": holding " << c.control
                                     << (c.reacts ? " changed neither the picture nor the sound" : " changed what it does");
        EXPECT_EQ(trap_seen(pressed.frames.back()), "") << c.file << ": trap screen while holding " << c.control
                                                        << ", system call $" << trap_seen(pressed.frames.back());
    }
}

// A raster text line as a frame shows it: its top row's y and its leftmost x.
struct TextLine {
    int32_t top, left;
    int rows;
};

// Horizontal strokes grouped into text lines: rows 25 x 8 units apart belong to one.
std::vector<TextLine> text_lines(const Frame &f) {
    std::map<int32_t, int32_t> left;  // row y -> leftmost x
    for (const Vector &v : f)
        if (v.y0 == v.y1 && v.x0 != v.x1) {
            int32_t x = std::min(v.x0, v.x1);
            auto [it, fresh] = left.emplace(v.y0, x);
            if (!fresh) it->second = std::min(it->second, x);
        }
    std::vector<TextLine> lines;
    int32_t last = 0;
    for (const auto &[y, x] : left) {
        if (lines.empty() || y - last != 200)
            lines.push_back({y, x, 1});
        else
            lines.back().left = std::min(lines.back().left, x), lines.back().rows++;
        last = y;
    }
    return lines;
}

// vecpong's menu: its title, MAIN MENU and two choices, printed with Print_Str after
// moves at the cartridge's own scale. With that scale kept across each print, the
// four lines start at the same x and the two pairs are spaced alike.
TEST(RealCarts, VecpongMenuLinesLineUp) {
    std::string dir = QUENRIX_CARTS_DIR;
    std::vector<uint8_t> image = read_cart(dir + "/vecpong.bin");
    if (image.empty()) GTEST_SKIP() << "no vecpong.bin in " << dir << ": skipped";
    rom_boot(image.data(), image.size());
    rom_run_frames(PAST_TITLE);
    std::vector<TextLine> lines = text_lines(rom_frames.back());
    ASSERT_EQ(lines.size(), 4u) << "text lines of the menu";
    // Its text is 80 units a cycle, a dot 2 cycles: a line's first lit dot lies on
    // its start's grid of 160 units, at most two dots in.
    for (const TextLine &l : lines) {
        EXPECT_EQ(l.rows, 7) << "the line at y " << l.top << ": raster rows";
        int32_t apart = l.left - lines[0].left;
        EXPECT_TRUE(apart % 160 == 0 && std::abs(apart) <= 320)
            << "the line at y " << l.top << " starts " << apart << " units from the first";
    }
    EXPECT_EQ(lines[1].top - lines[0].top, lines[3].top - lines[2].top) << "title pair and choice pair spaced alike";
}

}  // namespace
