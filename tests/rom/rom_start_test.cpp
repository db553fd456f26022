// The start-up as a cartridge sees it: the title screen with the header's tune,
// whatever its music pointer holds; what the program finds at its first
// instruction; restarts through Cold_Start and Warm_Start with the cold-start flag
// kept or cleared.
#include <gtest/gtest.h>

#include "rom_fixture.h"

extern const uint8_t good_cart[256];
extern const uint8_t restart_cart[256];
extern const uint8_t irq_cart[256];

namespace {

constexpr uint16_t MARKER = 0xC900;  // where the test cartridges' programs write
constexpr uint8_t MARK = 0xA5;
constexpr uint16_t COMMAND = 0xC908;  // restart_cart: 1 jump, 2 clear the flag and jump
constexpr uint16_t TARGET = 0xC909;
constexpr int TITLE_FRAMES = 90;
constexpr int STARTED_FRAMES = 110;

uint8_t ram_at(uint16_t address) { return ram[address & 0x3FF]; }
void ram_set(uint16_t address, uint8_t value) { ram[address & 0x3FF] = value; }

// Frames until the program's marker appears, -1 if it does not within the limit.
int frames_until_started(int limit) {
    for (int frame = 1; frame <= limit; frame++) {
        rom_run_frames(1);
        if (ram_at(MARKER) == MARK) return frame;
    }
    return -1;
}

// A header with one title line and the given music pointer; MUSIC_LONE_80 points at
// the $80 that ends the first line. The program leaves the marker and idles.
constexpr int MUSIC_LONE_80 = -1;

std::vector<uint8_t> cart_with_music(int music) {
    std::vector<uint8_t> c = {'g', ' ', '2', '0', '2', '6', 0x80};
    uint16_t pointer = music == MUSIC_LONE_80 ? 6 : uint16_t(music);
    c.insert(c.end(), {uint8_t(pointer >> 8), uint8_t(pointer), 0xF8, 0x50, 0x20, 0xC0});
    for (char ch : std::string("TUNE TEST")) c.push_back(uint8_t(ch));
    c.insert(c.end(), {0x80, 0x00});
    c.insert(c.end(), {0x86, MARK, 0xB7, MARKER >> 8, MARKER & 0xFF, 0x20, 0xFE});  // LDA; STA; BRA *
    return c;
}

enum Heard { SILENT, PLAYS, EITHER };

struct MusicCase {
    const char *what;
    int pointer;
    Heard heard;  // on the title screen
};

// The odd pointers real cartridges carry: the header's own bytes read as a tune, a
// lone $80, and $F600, meant as no music. None may hang the title screen or crash.
const MusicCase kMusic[] = {
    {"the ROM's first tune $FD0D", 0xFD0D, PLAYS},
    {"$0000: the header read as music", 0x0000, EITHER},
    {"a lone $80 in the cartridge", MUSIC_LONE_80, SILENT},
    {"$F600, no music", 0xF600, SILENT},
};

TEST(RomStart, AnyMusicPointerShowsTheTitleThenStarts) {
    for (const MusicCase &c : kMusic) {
        std::vector<uint8_t> image = cart_with_music(c.pointer);
        rom_boot(image.data(), image.size());
        int loud_frames = 0;
        for (int frame = 0; frame < 20; frame++) {
            rom_run_frames(1);
            if ((psg_get(8) | psg_get(9) | psg_get(10)) & 0x0F) loud_frames++;
        }
        if (c.heard == PLAYS) {
            EXPECT_GT(loud_frames, 5) << c.what << ": frames with a note of the tune";
        } else if (c.heard == SILENT) {
            EXPECT_EQ(loud_frames, 0) << c.what << ": frames with a note";
        }
        const Frame &title = rom_frames.back();
        EXPECT_GT(rom_text_scale(title, "QUENRIX"), 0) << c.what << ": no title screen";
        EXPECT_TRUE(rom_find_raster(title, {"TUNE TEST", 0x20, -0x40, -8, 0x50}).all()) << c.what << ": no title line";
        EXPECT_EQ(rom_text_scale(title, "SYSTEM CALL"), 0) << c.what << ": trap screen";
        int started = frames_until_started(STARTED_FRAMES - 20);
        ASSERT_GE(started, 0) << c.what << ": the program never started";
        EXPECT_NEAR(started + 20, TITLE_FRAMES, 3) << c.what << ": frames of title screen";
        for (int r = 8; r <= 10; r++) EXPECT_EQ(psg_get(r), 0) << c.what << ": amplitude " << r << " at the start";
        EXPECT_EQ(psg_get(7) & 0x3F, 0x3F) << c.what << ": mixer at the start";
    }
}

struct RamDefault {
    const char *what;
    uint16_t address;
    std::vector<uint8_t> bytes;
};

// What every start leaves for a cartridge, checked at its first instruction.
const RamDefault kDefaults[] = {
    {"Vec_Rfrsh: 30,000 cycles, low byte first", 0xC83D, {0x30, 0x75}},
    {"Vec_Text_HW: the size of the header's last title line, height -8, width 64", 0xC82A, {0xF8, 0x40}},
    {"Vec_Joy_Mux: both pots of both controllers", 0xC81F, {1, 3, 5, 7}},
    {"Vec_Joy_Resltn: the finest", 0xC81A, {0}},
    {"Vec_Misc_Count", 0xC823, {0}},
    {"Vec_Btn_State and the button bytes", 0xC80F, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"Vec_Music_Flag: no tune", 0xC856, {0}},
    {"Vec_Freq_Table", 0xC84D, {0xFC, 0x8D}},
    {"Vec_Seed_Ptr", 0xC87B, {0xC8, 0x7D}},
    {"Vec_High_Score after power-on", 0xCBEB, {' ', ' ', ' ', ' ', ' ', '0', 0x80}},
    {"Vec_Cold_Flag", 0xCBFE, {0x73, 0x21}},
    {"the ROM's own screen state is gone", 0xC880, std::vector<uint8_t>(0x40, 0)},
};

TEST(RomStart, WhatTheProgramFindsAtItsStart) {
    rom_boot(good_cart, sizeof good_cart);
    rom_hold_button(2, true);  // a button held through the title screen
    joy_axis[0] = 255;
    ASSERT_GE(frames_until_started(STARTED_FRAMES), 0) << "the program never started";
    EXPECT_EQ(rom_ram_word(MARKER + 2), 0xCBEA) << "S: Vec_Default_Stk";
    EXPECT_EQ(ram_at(MARKER + 4), 0xD0) << "DP";
    EXPECT_EQ(ram_at(MARKER + 5) & 0x50, 0x50) << "CC: IRQ and FIRQ masked";
    for (const RamDefault &d : kDefaults)
        for (size_t i = 0; i < d.bytes.size(); i++)
            EXPECT_EQ(ram_at(uint16_t(d.address + i)), d.bytes[i])
                << d.what << ": byte " << i << " at $" << std::hex << d.address + i;
    EXPECT_NE(ram_at(0xC87D) | ram_at(0xC87E) | ram_at(0xC87F), 0) << "Vec_Random_Seed is not all zeros";
    for (uint16_t slot : {0xCBF2, 0xCBF5, 0xCBF8, 0xCBFB}) EXPECT_EQ(ram_at(slot), 0x7E) << "JMP in slot " << slot;

    struct ViaReg {
        const char *what;
        unsigned got, want;
    };
    const ViaReg via_regs[] = {
        {"ACR: timer 1 one-shot on PB7, shift out", via.acr, 0x98},
        {"scale in the T1 low latch", via.t1_latch_lo, 0x7F},
        {"no interrupt enabled", via.ier, 0x00},
        {"ZERO asserted", via.ca2, 0},
        {"timer 2 counting the frame", via.t2_running, 1},
    };
    for (const ViaReg &r : via_regs) EXPECT_EQ(r.got, r.want) << r.what;
}

struct RestartCase {
    const char *what;
    uint8_t command;  // 1 jump, 2 clear the cold-start flag first
    uint16_t target;
    bool keeps_high_score;
};

const RestartCase kRestarts[] = {
    {"JMP $F000 with the flag kept: the warm path", 1, 0xF000, true},
    {"JMP $F000 after clearing the flag: the cold path", 2, 0xF000, false},
    {"JMP $F06C: Warm_Start", 1, 0xF06C, true},
};

// After each restart the title comes back for its three seconds, the program starts
// again with its stack, and the high score is kept by a warm start only.
TEST(RomStart, RestartsShowTheTitleAgain) {
    const uint8_t high_score[7] = {'0', '0', '1', '2', '3', '4', 0x80};
    for (const RestartCase &c : kRestarts) {
        rom_boot(restart_cart, sizeof restart_cart);
        ASSERT_GE(frames_until_started(STARTED_FRAMES), 0) << c.what << ": first start";
        for (int i = 0; i < 7; i++) ram_set(uint16_t(0xCBEB + i), high_score[i]);
        ram_set(TARGET, uint8_t(c.target >> 8));
        ram_set(TARGET + 1, uint8_t(c.target));
        ram_set(COMMAND, c.command);
        rom_run_frames(20);
        const Frame &title = rom_frames.back();
        EXPECT_EQ(ram_at(MARKER), 0) << c.what << ": RAM below the stack not cleared";
        EXPECT_GT(rom_text_scale(title, "QUENRIX"), 0) << c.what << ": no title screen";
        EXPECT_TRUE(rom_find_raster(title, {"RESTARTS", 0x20, -0x40, -8, 0x50}).all()) << c.what << ": no title line";
        int started = frames_until_started(STARTED_FRAMES);
        ASSERT_GE(started, 0) << c.what << ": the program did not start again";
        EXPECT_NEAR(started + 20, TITLE_FRAMES, 3) << c.what << ": frames of title screen";
        EXPECT_EQ(rom_ram_word(MARKER + 2), 0xCBEA) << c.what << ": stack";
        EXPECT_EQ(rom_ram_word(0xCBFE), 0x7321) << c.what << ": cold-start flag";
        const uint8_t cleared[7] = {' ', ' ', ' ', ' ', ' ', '0', 0x80};
        const uint8_t *want = c.keeps_high_score ? high_score : cleared;
        for (int i = 0; i < 7; i++)
            EXPECT_EQ(ram_at(uint16_t(0xCBEB + i)), want[i]) << c.what << ": high score byte " << i;
    }
}

// The processor's IRQ vector goes through the RAM slot at $CBF8: a cartridge that
// puts a JMP there and enables timer 2's interrupt gets one every 30,000 cycles.
TEST(RomStart, InterruptsGoThroughTheRamSlot) {
    rom_boot(irq_cart, sizeof irq_cart);
    rom_run_frames(STARTED_FRAMES);
    ASSERT_GT(rom_ram_word(MARKER), 0) << "no interrupt reached the handler";
    uint16_t before = rom_ram_word(MARKER);
    rom_run_frames(30);  // 1,500,000 cycles
    EXPECT_NEAR(rom_ram_word(MARKER) - before, 50, 1) << "interrupts in 30 frames";
    EXPECT_EQ(rom_text_scale(rom_frames.back(), "SYSTEM CALL"), 0) << "trap screen";
}

}  // namespace
