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

}  // namespace
