// The main screen of our system ROM with no cartridge: what it draws, that it stays
// put, and how the controller panel answers the buttons and the joystick.
#include <gtest/gtest.h>

#include "machine/via.h"
#include "rom_fixture.h"

namespace {

constexpr int BOOT_FRAMES = 45;  // past the jingle: the picture no longer changes

struct TextCase {
    const char *what;
    const char *text;
    int min_scale, max_scale;  // 0, 0: must not appear
};

const TextCase kMainTexts[] = {
    {"the name, large", "QUENRIX", 40, 60},
    {"the empty slot", "NO CARTRIDGE", 12, 30},
    {"no bad-cartridge line", "BAD CARTRIDGE", 0, 0},
    {"marker 1's number", "1", 8, 16},
    {"marker 2's number", "2", 8, 16},
    {"marker 3's number", "3", 8, 16},
    {"marker 4's number", "4", 8, 16},
    {"no trap screen", "SYSTEM CALL", 0, 0},
};

TEST(RomScreen, MainScreenShowsItsTexts) {
    rom_boot();
    rom_run_frames(BOOT_FRAMES);
    const Frame &frame = rom_frames.back();
    for (const TextCase &c : kMainTexts) {
        int scale = rom_text_scale(frame, c.text);
        if (c.max_scale == 0) {
            EXPECT_EQ(scale, 0) << c.what << ": \"" << c.text << "\" drawn at scale " << scale;
        } else {
            EXPECT_GE(scale, c.min_scale) << c.what << ": \"" << c.text << "\" not found at scale >= " << c.min_scale;
            EXPECT_LE(scale, c.max_scale) << c.what << ": scale " << scale;
        }
    }
}

TEST(RomScreen, LogoIsLargeAndFrameSurroundsTheScreen) {
    rom_boot();
    rom_run_frames(BOOT_FRAMES);
    const Frame &frame = rom_frames.back();
    EXPECT_GE(frame.size(), 150u) << "vectors in the main screen";
    EXPECT_LE(frame.size(), 600u) << "vectors in the main screen";

    // The frame: the picture reaches within 1,000 units of every edge.
    Box all = rom_bounds(frame);
    EXPECT_LE(all.x0, 1000) << "left edge";
    EXPECT_GE(all.x1, BEAM_WIDTH - 1000) << "right edge";
    EXPECT_LE(all.y0, 1000) << "top edge";
    EXPECT_GE(all.y1, BEAM_HEIGHT - 1000) << "bottom edge";

    // The logo: at least two thirds of the width, in the upper half, centred.
    int scale = rom_text_scale(frame, "QUENRIX");
    ASSERT_GT(scale, 0) << "no logo";
    Frame logo;
    TextFound at = rom_find_text(frame, "QUENRIX", scale);
    for (const Line &l : rom_text_lines("QUENRIX", scale))
        logo.push_back({l.x0 + at.x, l.y0 + at.y, l.x1 + at.x, l.y1 + at.y, 0});
    Box b = rom_bounds(logo);
    EXPECT_GE(b.x1 - b.x0, BEAM_WIDTH * 2 / 3) << "logo width";
    EXPECT_LT(b.y1, BEAM_CENTRE_Y) << "logo bottom above the centre";
    EXPECT_NEAR((b.x0 + b.x1) / 2, BEAM_CENTRE_X, 500) << "logo centre";
}

TEST(RomScreen, SamePictureEveryFrame) {
    rom_boot();
    rom_run_frames(BOOT_FRAMES);
    const Frame first = rom_frames.back();
    for (int i = 1; i <= 60; i++) {
        rom_run_frames(1);
        const Frame &f = rom_frames.back();
        ASSERT_EQ(f.size(), first.size()) << "frame " << i << " after boot: vector count";
        for (size_t k = 0; k < f.size(); k++) {
            const Vector &a = first[k], &b = f[k];
            ASSERT_TRUE(a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 && a.intensity == b.intensity)
                << "frame " << i << " after boot, vector " << k << ": expected (" << a.x0 << "," << a.y0 << ")-("
                << a.x1 << "," << a.y1 << ") i" << int(a.intensity) << ", got (" << b.x0 << "," << b.y0 << ")-("
                << b.x1 << "," << b.y1 << ") i" << int(b.intensity);
        }
    }
}

// The ROM's frames are exactly as long as the displayed ones: timer 2 shows the same
// count, give or take an instruction, at every frame boundary for ten seconds.
TEST(RomScreen, FramesKeepTheirPlaceForTenSeconds) {
    rom_boot();
    rom_run_frames(300);
    auto [lo, hi] = std::minmax_element(rom_t2_seen.begin() + 2, rom_t2_seen.end());
    EXPECT_LE(*hi - *lo, 12) << "timer 2 at the frame boundaries ranges from " << *lo << " to " << *hi;
    // And the picture is drawn well inside the frame, never across its boundary.
    EXPECT_GT(*lo, 5000) << "timer 2 at a boundary";
}

struct ButtonCase {
    const char *what;
    int button;
};

const ButtonCase kButtons[] = {
    {"button 1", 1}, {"button 2", 2}, {"button 3", 3}, {"button 4", 4},
};

uint8_t marker_intensity(const Frame &f, int marker) {
    const char *labels[] = {"1", "2", "3", "4"};
    TextFound t = rom_find_text(f, labels[marker - 1], rom_text_scale(f, labels[marker - 1]));
    return t.found ? t.intensity : 0;
}

TEST(RomScreen, HeldButtonLightsItsMarker) {
    for (const ButtonCase &c : kButtons) {
        rom_boot();
        rom_run_frames(BOOT_FRAMES);
        uint8_t before[5];
        for (int m = 1; m <= 4; m++) before[m] = marker_intensity(rom_frames.back(), m);
        rom_hold_button(c.button, true);
        rom_run_frames(3);
        for (int m = 1; m <= 4; m++) {
            uint8_t now = marker_intensity(rom_frames.back(), m);
            ASSERT_GT(before[m], 0) << c.what << ": marker " << m << " not found";
            if (m == c.button)
                EXPECT_GT(now, before[m] + 40) << c.what << ": marker " << m << " from " << int(before[m]);
            else
                EXPECT_EQ(now, before[m]) << c.what << ": marker " << m;
        }
        rom_hold_button(c.button, false);
        rom_run_frames(3);
        EXPECT_EQ(marker_intensity(rom_frames.back(), c.button), before[c.button]) << c.what << " released";
    }
}

// The cross is the one horizontal line 1,400 units long; its middle is the cross.
bool find_cross(const Frame &f, int32_t &x, int32_t &y) {
    for (const Vector &v : f)
        if (v.y0 == v.y1 && v.x1 - v.x0 == 1400) {
            x = v.x0 + 700;
            y = v.y0;
            return true;
        }
    return false;
}

struct JoyCase {
    const char *what;
    uint8_t axis_x, axis_y;
    int32_t dx, dy;  // the cross's offset from its centre, beam units
};

// A pot value v reads as v - 128, the signed value cartridges get from Joy_Analog
// (255 reads 127, 0 reads -128), and one step moves the cross 32 units.
const JoyCase kJoy[] = {
    {"centred", 128, 128, 0, 0},
    {"right", 255, 128, 127 * 32, 0},
    {"left", 0, 128, -128 * 32, 0},
    {"up", 128, 255, 0, -127 * 32},
    {"down", 128, 0, 0, 128 * 32},
    {"half right and down", 192, 64, 64 * 32, 64 * 32},
};

TEST(RomScreen, CrossFollowsTheJoystick) {
    rom_boot();
    rom_run_frames(BOOT_FRAMES);
    int32_t cx, cy;
    ASSERT_TRUE(find_cross(rom_frames.back(), cx, cy)) << "no cross";
    for (const JoyCase &c : kJoy) {
        joy_axis[0] = c.axis_x;
        joy_axis[1] = c.axis_y;
        rom_run_frames(2);
        int32_t x, y;
        ASSERT_TRUE(find_cross(rom_frames.back(), x, y)) << c.what << ": no cross";
        EXPECT_EQ(x - cx, c.dx) << c.what << ": horizontal offset";
        EXPECT_EQ(y - cy, c.dy) << c.what << ": vertical offset";
    }
}

}  // namespace
