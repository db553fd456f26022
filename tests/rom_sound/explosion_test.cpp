// Explosion_Snd as cartridges run it: parameters at U, Vec_Expl_Flag bit 7 set to
// start, one call a frame with DP on RAM, then Do_Sound. The explosion starts
// loud on the channels its first byte names, fades one step at a time and ends
// with its channels silent and the flag 0, leaving the other channels alone.
#include "sound_calls.h"

namespace {

constexpr uint16_t EXPLOSION_SND = 0xF92E, DO_SOUND = 0xF289, CLEAR_SOUND = 0xF272;
constexpr uint16_t EXPL_PARAMS = 0xC858;
constexpr uint16_t KEEP_Y = 0x0BAD;
constexpr int FRAMES_MAX = 2000;

class Explosion : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(calls_boot()) << "the calling cartridge never started"; }
    Reply frame(uint16_t params) {
        Reply r = call(EXPLOSION_SND, {0, 0, 0, KEEP_Y, params, 0xC8});
        call(DO_SOUND, {});
        return r;
    }
};

struct Case {
    const char *what;
    const char *params;  // label in call_cart.asm
    uint8_t bytes[4];
    uint8_t tones, noises;  // channels, bits 0-2
    int noise_trend;        // sign of the noise period's change
    int tone_trend;         // sign of the tone period's change
};

const Case kCases[] = {
    {"all channels, deepening noise", "boom_all", {0x3F, 0x01, 0x00, 0x01}, 7, 7, +1, 0},
    {"tones on A and C, noise on B, falling tone", "boom_mixed", {0x15, 0x00, 0x01, 0x01}, 5, 2, 0, +1},
    {"all channels, rising tone, twice as long", "boom_rising", {0x3F, 0x01, 0xEF, 0x02}, 7, 7, +1, -1},
    {"tone on A alone", "boom_tone_a", {0x01, 0x00, 0x00, 0x01}, 1, 0, 0, 0},
};

int sign(int v) { return (v > 0) - (v < 0); }

TEST_F(Explosion, StartsLoudFadesAndEnds) {
    for (const Case &c : kCases) {
        call(CLEAR_SOUND, {});
        // Channel C of a tune that the explosion must leave alone when it does not use C.
        ram_put(work_reg_addr(10), 9);
        ram_put(work_reg_addr(4), 0x21);
        ram_put(work_reg_addr(5), 0x01);
        ram_put(work_reg_addr(7), 0x3B);
        ram_put(EXPL_FLAG, 0x80);
        uint16_t params = cart_symbol(c.params);
        uint8_t used = c.tones | c.noises;

        Reply r = frame(params);
        ASSERT_TRUE(r.returned) << c.what;
        EXPECT_EQ(r.regs.y, KEEP_Y) << c.what << ": Y";
        EXPECT_EQ(r.regs.dp, 0xC8) << c.what << ": DP";
        EXPECT_EQ(r.s, r.s_at_call) << c.what << ": S";
        EXPECT_EQ(ram_get(EXPL_FLAG), 1) << c.what << ": sounding";
        for (int i = 0; i < 4; i++) {
            EXPECT_EQ(ram_get(uint16_t(EXPL_PARAMS + i)), c.bytes[i]) << c.what << ": byte " << i;
        }
        uint8_t mixer = psg_get(7);
        for (int ch = 0; ch < 3; ch++) {
            bool in_use = used >> ch & 1;
            if (in_use) {
                EXPECT_EQ(psg_get(8 + ch), 15) << c.what << ": channel " << ch << " starts loud";
                EXPECT_EQ(!(mixer >> ch & 1), bool(c.tones >> ch & 1)) << c.what << ": tone of channel " << ch;
                EXPECT_EQ(!(mixer >> (ch + 3) & 1), bool(c.noises >> ch & 1)) << c.what << ": noise of " << ch;
            }
        }
        if (!(used & 4)) {
            EXPECT_EQ(psg_get(10), 9) << c.what << ": channel C's amplitude kept";
            EXPECT_EQ(psg_period(2), 0x0121) << c.what << ": channel C's period kept";
            EXPECT_EQ(mixer & 0x24, 0x3B & 0x24) << c.what << ": channel C's mixer bits kept";
        }

        int frames = 1, last_amp = 15, steps = 0;
        int noise0 = psg_get(6), tone0 = psg_period(0), noise_last = noise0, tone_last = tone0;
        while (ram_get(EXPL_FLAG) && frames < FRAMES_MAX) {
            ASSERT_TRUE(frame(params).returned) << c.what;
            frames++;
            int amp = psg_get(8);
            EXPECT_LE(amp, last_amp) << c.what << ": amplitude rose at frame " << frames;
            if (amp < last_amp) steps++;
            last_amp = amp;
            if (ram_get(EXPL_FLAG)) noise_last = psg_get(6), tone_last = psg_period(0);
        }
        EXPECT_EQ(ram_get(EXPL_FLAG), 0) << c.what << ": never ended";
        int step_frames = 2 * c.bytes[3];
        EXPECT_EQ(frames, 15 * step_frames + 1) << c.what << ": 15 steps of twice the length byte";
        EXPECT_EQ(steps, 15) << c.what << ": fades one level a step";
        for (int ch = 0; ch < 3; ch++)
            if (used >> ch & 1) {
                EXPECT_EQ(psg_get(8 + ch), 0) << c.what << ": channel " << ch << " silent at the end";
            }
        if (!(used & 4)) {
            EXPECT_EQ(psg_get(10), 9) << c.what << ": channel C still sounds its own";
        }
        if (c.noises) {
            EXPECT_EQ(sign(noise_last - noise0), c.noise_trend) << c.what << ": noise period";
        }
        if (c.tones) {
            EXPECT_EQ(sign(tone_last - tone0), c.tone_trend) << c.what << ": tone period";
        }

        // Over: further calls change nothing.
        ram_put(work_reg_addr(8), 5);
        frame(params);
        EXPECT_EQ(work_reg(8), 5) << c.what << ": a call after the end";
    }
}

TEST_F(Explosion, PeriodsStayWhereTheyCanBeHeard) {
    // The rising tone would run below any period that sounds, the deepening noise
    // past the chip's 5 bits: both stop at their limits.
    ram_put(EXPL_FLAG, 0x80);
    uint16_t params = cart_symbol("boom_rising");
    int frames = 0;
    do {
        ASSERT_TRUE(frame(params).returned);
        frames++;
        EXPECT_LE(psg_get(6), 31) << "noise period at frame " << frames;
        EXPECT_GE(psg_period(0), 64) << "tone period at frame " << frames;
        EXPECT_LT(psg_period(2), 4095) << "channel C's period at frame " << frames;
    } while (ram_get(EXPL_FLAG) && frames < FRAMES_MAX);
}

TEST_F(Explosion, RestartsWhenBit7IsSetAgain) {
    uint16_t params = cart_symbol("boom_all");
    ram_put(EXPL_FLAG, 0x80);
    for (int f = 0; f < 9; f++) frame(params);
    ASSERT_LT(psg_get(8), 15) << "faded a little";
    ram_put(EXPL_FLAG, 0x80);
    frame(params);
    EXPECT_EQ(psg_get(8), 15) << "loud again";
    EXPECT_EQ(ram_get(EXPL_FLAG), 1);
}

}  // namespace
