// A real cartridge's sound on our ROM: vecpong plays a tune of the ROM through
// Init_Music_chk and Do_Sound when its menu comes up, and its ball's blips through
// Sound_Byte once a game is served. The cartridge is test data kept outside the project.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "rom_fixture.h"

namespace {

constexpr uint16_t MUSIC_FLAG = 0xC856;
constexpr int MENU_FRAMES = 200;   // title screen, then vecpong's menu and its tune
constexpr int WATCH_FRAMES = 200;

std::vector<uint8_t> load_cart(const char *name) {
    std::ifstream f(std::string(QUENRIX_CARTS_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

bool is_note_period(uint16_t period) {
    for (int note = 0; note < 64; note++)
        if (uint16_t(rom_byte(uint16_t(0xFC8D + 2 * note)) << 8 | rom_byte(uint16_t(0xFC8E + 2 * note))) == period)
            return true;
    return false;
}

TEST(VecpongSound, ItsMenuPlaysARomTuneToItsEnd) {
    std::vector<uint8_t> cart = load_cart("vecpong.bin");
    if (cart.empty()) GTEST_SKIP() << "no " << QUENRIX_CARTS_DIR << "/vecpong.bin";
    rom_boot(cart.data(), cart.size());
    int playing = 0, notes = 0, ended_at = -1;
    for (int f = 0; f < WATCH_FRAMES; f++) {
        rom_run_frames(1);
        if (ram[MUSIC_FLAG & 0x3FF] == 0x80) {
            playing++;
            if (psg_get(8) && !(psg_get(7) & 1) && is_note_period(uint16_t(psg_get(1) << 8 | psg_get(0)))) notes++;
        } else if (playing && ended_at < 0) {
            ended_at = f;
        }
    }
    EXPECT_GT(playing, 5) << "a tune played as the menu came up";
    EXPECT_GT(notes, playing / 2) << "channel A sounding notes of the note table";
    ASSERT_GE(ended_at, 0) << "the tune never ended";
    EXPECT_EQ(psg_get(8) | psg_get(9) | psg_get(10), 0) << "silent in the menu after the tune";
}

TEST(VecpongSound, BallBlipsThroughSoundByte) {
    std::vector<uint8_t> cart = load_cart("vecpong.bin");
    if (cart.empty()) GTEST_SKIP() << "no " << QUENRIX_CARTS_DIR << "/vecpong.bin";
    rom_boot(cart.data(), cart.size());
    rom_run_frames(MENU_FRAMES);
    rom_hold_button(1, true);
    rom_run_frames(6);
    rom_hold_button(1, false);
    rom_run_frames(54);
    // Button 4 serves; the ball's bounces sound channel C's tone for a moment.
    rom_hold_button(4, true);
    rom_run_frames(3);
    rom_hold_button(4, false);
    int blips = 0;
    bool was = false;
    for (int step = 0; step < 400 * 50000 / 4 && blips < 2; step++) {
        machine_run(4);
        bool now = psg_get(10) == 0x0F && !(psg_get(7) & 4);
        if (now && !was) blips++;
        was = now;
    }
    EXPECT_GE(blips, 2) << "the ball's bounces";
    EXPECT_EQ(ram[0xC80A & 0x3FF], psg_get(10)) << "the shadow follows the chip";
}

}  // namespace
