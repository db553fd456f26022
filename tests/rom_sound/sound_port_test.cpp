// The routines that write the sound chip: one register, a list of pairs, all of
// them cleared, and the sound image sent where it differs from the shadow. Each is
// called from a cartridge with DP on the VIA, as cartridges call them.
#include "sound_calls.h"

namespace {

constexpr uint16_t SOUND_BYTE = 0xF256, SOUND_BYTE_X = 0xF259, SOUND_BYTE_RAW = 0xF25B, CLEAR_SOUND = 0xF272,
                   SOUND_BYTES = 0xF27D, SOUND_BYTES_X = 0xF284, DO_SOUND = 0xF289, DO_SOUND_X = 0xF28C;
constexpr uint16_t OTHER_SHADOW = 0xCA00;
constexpr uint16_t KEEP_Y = 0x1234, KEEP_U = 0x5678;
constexpr uint8_t ORB_IDLE = 0x81;  // what cartridges expect port B to be left at

class SoundPort : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(calls_boot()) << "the calling cartridge never started"; }
};

// What every sound-port routine keeps: Y, U, S and DP, the sound chip's bus idle.
void expect_kept(const char *what, const Reply &r, bool keeps_u = true) {
    EXPECT_TRUE(r.returned) << what << ": never returned";
    EXPECT_EQ(r.regs.y, KEEP_Y) << what << ": Y";
    if (keeps_u) {
        EXPECT_EQ(r.regs.u, KEEP_U) << what << ": U";
    }
    EXPECT_EQ(r.s, r.s_at_call) << what << ": S";
    EXPECT_EQ(r.regs.dp, 0xD0) << what << ": DP";
    EXPECT_EQ(via.orb, ORB_IDLE) << what << ": port B left idle";
}

struct ByteCase {
    const char *what;
    uint16_t entry;
    uint8_t reg, value;
    uint16_t shadow;     // X for the _x entry; 0: none given
    uint8_t chip;        // the register afterwards
    uint16_t shadow_at;  // where the value must land, 0: nowhere
};

TEST_F(SoundPort, SoundByteWritesTheChipAndItsShadow) {
    const ByteCase cases[] = {
        {"tone period fine byte", SOUND_BYTE, 0, 0x9C, 0, 0x9C, SHADOW + 0},
        {"coarse byte kept whole", SOUND_BYTE, 1, 0xFF, 0, 0xFF, SHADOW + 1},
        {"mixer", SOUND_BYTE, 7, 0x3E, 0, 0x3E, SHADOW + 7},
        {"amplitude of channel C", SOUND_BYTE, 10, 0x0F, 0, 0x0F, SHADOW + 10},
        {"the buttons' port is not written", SOUND_BYTE, 14, 0x00, 0, 0xFF, SHADOW + 14},
        {"another shadow", SOUND_BYTE_X, 3, 0x07, OTHER_SHADOW, 0x07, OTHER_SHADOW + 3},
        {"the chip alone", SOUND_BYTE_RAW, 9, 0x0C, 0, 0x0C, 0},
    };
    for (const ByteCase &c : cases) {
        uint8_t shadow_before = ram_get(uint16_t(SHADOW + c.reg));
        Reply r = call(c.entry, {c.reg, c.value, c.shadow, KEEP_Y, KEEP_U});
        expect_kept(c.what, r);
        EXPECT_EQ(psg_get(c.reg), c.chip) << c.what << ": register " << int(c.reg);
        EXPECT_EQ(r.regs.a, c.reg) << c.what << ": A";
        if (c.shadow_at) {
            EXPECT_EQ(ram_get(c.shadow_at), c.value) << c.what << ": shadow";
        } else {
            EXPECT_EQ(ram_get(uint16_t(SHADOW + c.reg)), shadow_before) << c.what << ": shadow untouched";
        }
        if (c.entry == SOUND_BYTE) {
            EXPECT_EQ(r.regs.x, SHADOW) << c.what << ": X left on the shadow";
        }
    }
}

TEST_F(SoundPort, ClearSoundSilencesEveryRegister) {
    for (uint8_t reg = 0; reg < 14; reg++) {
        Reply r = call(SOUND_BYTE, {reg, uint8_t(0x10 + reg), 0, KEEP_Y, KEEP_U});
        ASSERT_TRUE(r.returned);
    }
    Reply r = call(CLEAR_SOUND, {0x55, 0x66, 0x7777, KEEP_Y, KEEP_U});
    expect_kept("Clear_Sound", r);
    for (int reg = 0; reg < 14; reg++) {
        EXPECT_EQ(psg_get(reg), 0) << "register " << reg;
        EXPECT_EQ(ram_get(uint16_t(SHADOW + reg)), 0) << "shadow of register " << reg;
    }
    EXPECT_EQ(psg_get(14), 0xFF) << "the buttons";
}

TEST_F(SoundPort, SoundBytesWritesEachPairToTheEnd) {
    struct Case {
        const char *what;
        uint16_t entry, shadow;
    };
    const Case cases[] = {{"Sound_Bytes", SOUND_BYTES, SHADOW}, {"Sound_Bytes_x", SOUND_BYTES_X, OTHER_SHADOW}};
    const uint8_t pairs[][2] = {{0, 0x34}, {1, 0x02}, {8, 0x0F}};
    for (const Case &c : cases) {
        call(CLEAR_SOUND, {0, 0, 0, KEEP_Y, KEEP_U});
        Reply r = call(c.entry, {0, 0, c.shadow, KEEP_Y, cart_symbol("pairs")});
        expect_kept(c.what, r, false);
        for (const auto &p : pairs) {
            EXPECT_EQ(psg_get(p[0]), p[1]) << c.what << ": register " << int(p[0]);
            EXPECT_EQ(ram_get(uint16_t(c.shadow + p[0])), p[1]) << c.what << ": shadow " << int(p[0]);
        }
        EXPECT_EQ(psg_get(2), 0) << c.what << ": a register not in the list";
        EXPECT_EQ(r.regs.u, cart_symbol("pairs_end") + 1) << c.what << ": U past the end byte";
    }
}

TEST_F(SoundPort, DoSoundSendsOnlyWhatDiffersFromTheShadow) {
    struct Case {
        const char *what;
        uint16_t entry, shadow;
    };
    const Case cases[] = {{"Do_Sound", DO_SOUND, SHADOW}, {"Do_Sound_x", DO_SOUND_X, OTHER_SHADOW}};
    for (const Case &c : cases) {
        call(CLEAR_SOUND, {0, 0, 0, KEEP_Y, KEEP_U});
        for (int reg = 0; reg < 14; reg++) {
            ram_put(work_reg_addr(reg), uint8_t(0x20 + reg));
            ram_put(uint16_t(c.shadow + reg), 0);
        }
        // Registers 3 and 9 already hold in the shadow what the image asks for, so
        // they are not sent: the chip keeps what the test put there behind its back.
        ram_put(uint16_t(c.shadow + 3), 0x23);
        ram_put(uint16_t(c.shadow + 9), 0x29);
        psg_set(3, 0x99);
        psg_set(9, 0x98);
        Reply r = call(c.entry, {0, 0, c.shadow, KEEP_Y, KEEP_U});
        expect_kept(c.what, r, false);
        for (int reg = 0; reg < 14; reg++) {
            uint8_t want = reg == 3 ? 0x99 : reg == 9 ? 0x98 : uint8_t(0x20 + reg);
            EXPECT_EQ(psg_get(reg), want) << c.what << ": register " << reg;
            EXPECT_EQ(ram_get(uint16_t(c.shadow + reg)), 0x20 + reg) << c.what << ": shadow " << reg;
        }
        EXPECT_EQ(psg_get(14), 0xFF) << c.what << ": the buttons";
    }
}

}  // namespace
