// The sound generator's parts against the data sheet: envelope shapes, the noise
// shift register, the DAC's steps, the 12-bit tone period.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "sound/psg_chip.h"

namespace {

void write(int reg, uint8_t value) { psg_chip_write(reg, value); }

// The envelope's level at every step for four ramps, as one letter per step
// (hexadecimal 0-F), with envelope period 1: one step every 2 ticks.
std::string envelope_levels(uint8_t shape) {
    psg_chip_reset();
    write(PSG_ENVELOPE_FINE, 1);
    write(PSG_ENVELOPE_COARSE, 0);
    write(PSG_ENVELOPE_SHAPE, shape);
    std::string levels;
    for (int step = 0; step < 64; step++) {
        levels += "0123456789ABCDEF"[psg_chip_envelope_level()];
        psg_chip_run(2);
    }
    return levels;
}

const std::string FALL = "FEDCBA9876543210", RISE = "0123456789ABCDEF";
const std::string LOW(16, '0'), HIGH(16, 'F');

}  // namespace

// The data sheet's sixteen drawings, ramp by ramp.
TEST(PsgEnvelope, SixteenShapes) {
    struct Case { uint8_t shape; const char *drawing; std::string ramps; };
    const Case cases[] = {
        {0x0, "\\___", FALL + LOW + LOW + LOW},  {0x1, "\\___", FALL + LOW + LOW + LOW},
        {0x2, "\\___", FALL + LOW + LOW + LOW},  {0x3, "\\___", FALL + LOW + LOW + LOW},
        {0x4, "/___", RISE + LOW + LOW + LOW},   {0x5, "/___", RISE + LOW + LOW + LOW},
        {0x6, "/___", RISE + LOW + LOW + LOW},   {0x7, "/___", RISE + LOW + LOW + LOW},
        {0x8, "\\\\\\\\", FALL + FALL + FALL + FALL}, {0x9, "\\___", FALL + LOW + LOW + LOW},
        {0xA, "\\/\\/", FALL + RISE + FALL + RISE},   {0xB, "\\^^^", FALL + HIGH + HIGH + HIGH},
        {0xC, "////", RISE + RISE + RISE + RISE},     {0xD, "/^^^", RISE + HIGH + HIGH + HIGH},
        {0xE, "/\\/\\", RISE + FALL + RISE + FALL},   {0xF, "/___", RISE + LOW + LOW + LOW},
    };
    for (const Case &c : cases)
        EXPECT_EQ(envelope_levels(c.shape), c.ramps) << "shape " << int(c.shape) << " " << c.drawing;
}

// A ramp lasts 256 x EP clock cycles (16 steps of 16 x EP); writing the shape register
// starts it again from its first step, even with the same shape; the period's 16 bits
// are fine + 256 x coarse, 0 acting as 1.
TEST(PsgEnvelope, RampLengthAndRestart) {
    struct Case { const char *what; uint8_t fine, coarse; int ticks_per_step; };
    const Case cases[] = {
        {"EP 1", 1, 0, 2}, {"EP 0 acts as 1", 0, 0, 2}, {"EP 3", 3, 0, 6}, {"EP 0x0102", 2, 1, 2 * 258},
    };
    for (const Case &c : cases) {
        psg_chip_reset();
        write(PSG_ENVELOPE_FINE, c.fine);
        write(PSG_ENVELOPE_COARSE, c.coarse);
        write(PSG_ENVELOPE_SHAPE, PSG_SHAPE_CONT | PSG_SHAPE_ATT);  // rising sawtooth
        int ticks = 0;
        while (psg_chip_envelope_level() != 15) psg_chip_run(1), ticks++;
        while (psg_chip_envelope_level() != 0) psg_chip_run(1), ticks++;
        EXPECT_EQ(ticks * PSG_TICK_CYCLES, 16 * c.ticks_per_step * PSG_TICK_CYCLES) << c.what;
        EXPECT_EQ(ticks * PSG_TICK_CYCLES, 256 * std::max(1, c.fine + 256 * c.coarse)) << c.what;
    }
    psg_chip_reset();
    write(PSG_ENVELOPE_FINE, 1);
    write(PSG_ENVELOPE_SHAPE, PSG_SHAPE_CONT | PSG_SHAPE_ATT);
    psg_chip_run(21);
    ASSERT_EQ(psg_chip_envelope_level(), 10);
    write(PSG_ENVELOPE_SHAPE, PSG_SHAPE_CONT | PSG_SHAPE_ATT);
    EXPECT_EQ(psg_chip_envelope_level(), 0) << "the same shape written again restarts the ramp";
}

// A count at or past its period (the period was lowered, or a state put it there)
// moves at the next tick, however far past it is.
TEST(PsgEnvelope, CountPastThePeriodMovesAtTheNextTick) {
    const uint32_t counts[] = {1, 2, 40000, UINT32_MAX - 1, UINT32_MAX};
    for (uint32_t count : counts) {
        psg_chip_reset();
        write(PSG_ENVELOPE_FINE, 1);
        write(PSG_ENVELOPE_SHAPE, PSG_SHAPE_CONT | PSG_SHAPE_ATT);
        write(PSG_AMPLITUDE_A, PSG_AMPLITUDE_M);
        psg_chip.envelope_count = count;
        EXPECT_EQ(psg_chip_quiet_ticks(), 1u) << count;
        psg_chip_run(1);
        EXPECT_EQ(psg_chip_envelope_level(), 1) << count;
        EXPECT_EQ(psg_chip.envelope_count, 0u) << count;
    }
}

// Every level is 3 dB below the next (a factor of the square root of 2 in voltage),
// and level 0 is silent.
TEST(PsgDac, LogarithmicSteps) {
    EXPECT_EQ(PSG_DAC[0], 0.0f);
    EXPECT_EQ(PSG_DAC[15], 1.0f);
    for (int n = 2; n < 16; n++) {
        const double db = 20.0 * std::log10(PSG_DAC[n] / PSG_DAC[n - 1]);
        EXPECT_NEAR(db, 3.0, 0.05) << "level " << n - 1 << " to " << n;
    }
}

// The 17-bit shift register moves through all 2^17 - 1 states that are not 0 before
// it repeats, so its noise bit is 1 at 65,536 places and 0 at 65,535; with NP it moves
// once every 2 x NP ticks (1,500,000 / (16 x NP) a second).
TEST(PsgNoise, ShiftRegisterSequence) {
    uint32_t lfsr = psg_noise_register(0);
    EXPECT_EQ(lfsr, 1u);
    std::vector<bool> seen(1u << 17);
    psg_chip_reset();
    write(PSG_NOISE_PERIOD, 1);
    uint32_t ones = 0;
    for (uint32_t place = 0; place < PSG_NOISE_SEQUENCE; place++) {
        ASSERT_NE(lfsr, 0u);
        ASSERT_LT(lfsr, 1u << 17);
        ASSERT_FALSE(seen[lfsr]) << "state " << lfsr << " again at move " << place;
        seen[lfsr] = true;
        ASSERT_EQ(psg_chip_noise(), lfsr & 1) << "move " << place;
        ones += lfsr & 1;
        // Feedback from bits 0 and 3 into bit 16, as the chip's register shifts.
        lfsr = (lfsr >> 1) | ((lfsr ^ (lfsr >> 3)) & 1) << 16;
        psg_chip_run(2);
    }
    EXPECT_EQ(lfsr, 1u) << "back at the start after 2^17 - 1 moves";
    EXPECT_EQ(ones, 65536u);
    EXPECT_EQ(psg_chip.noise_place, 0u);

    struct Case { const char *what; uint8_t reg6; uint32_t ticks_per_move; };
    const Case cases[] = {{"NP 1", 1, 2}, {"NP 0 acts as 1", 0, 2}, {"NP 31", 31, 62}, {"bits 5-7 ignored", 0xE5, 10}};
    for (const Case &c : cases) {
        psg_chip_reset();
        write(PSG_NOISE_PERIOD, c.reg6);
        for (uint32_t t = 1; t <= 100 * c.ticks_per_move; t++) {
            psg_chip_run(1);
            ASSERT_EQ(psg_chip.noise_place, t / c.ticks_per_move) << c.what << ", tick " << t;
        }
    }
}

// Many ticks at once leave the chip exactly as that many single ticks do.
TEST(PsgChip, RunManyTicksAsOne) {
    const std::pair<int, uint8_t> regs[] = {
        {PSG_TONE_A_FINE, 7}, {PSG_TONE_B_FINE, 200}, {PSG_TONE_C_COARSE, 3}, {PSG_NOISE_PERIOD, 9},
        {PSG_ENVELOPE_FINE, 3}, {PSG_ENVELOPE_SHAPE, PSG_SHAPE_CONT | PSG_SHAPE_ALT}};
    const uint32_t runs[] = {1, 2, 5, 13, 100, 999, 4096, 70000};
    for (uint32_t n : runs) {
        psg_chip_reset();
        for (auto [r, v] : regs) psg_chip_write(r, v);
        psg_chip_run(17);
        PsgChip one = psg_chip;
        for (uint32_t t = 0; t < n; t++) psg_chip_run(1);
        std::swap(one, psg_chip);
        psg_chip_run(n);
        const PsgChip &many = psg_chip;
        EXPECT_EQ(std::memcmp(one.tone_count, many.tone_count, sizeof one.tone_count), 0) << n << " ticks";
        EXPECT_EQ(std::memcmp(one.tone_out, many.tone_out, sizeof one.tone_out), 0) << n << " ticks";
        EXPECT_EQ(one.noise_count, many.noise_count) << n << " ticks";
        EXPECT_EQ(one.noise_place, many.noise_place) << n << " ticks";
        EXPECT_EQ(one.envelope_count, many.envelope_count) << n << " ticks";
        EXPECT_EQ(psg_chip_envelope_level(), one.envelope_step ^ one.envelope_invert) << n << " ticks";
        EXPECT_EQ(one.envelope_holding, many.envelope_holding) << n << " ticks";
    }
}

namespace {

// Random registers and counters, with the noise heard on most channels, the noise's
// short periods among them, and envelopes short enough to end their ramps.
struct RandomChip {
    uint32_t seed = 12345;
    uint32_t next(uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    }
    void make() {
        psg_chip_reset();
        for (int ch = 0; ch < PSG_CHANNELS; ch++) {
            write(psg_tone_fine(ch), uint8_t(next(4) == 0 ? next(256) : next(8)));
            write(psg_tone_coarse(ch), uint8_t(next(3) == 0 ? next(256) : 0));
            const uint32_t level = next(4);
            write(psg_amplitude(ch), uint8_t(level == 0 ? PSG_AMPLITUDE_M : level == 1 ? 0 : next(16)));
            psg_chip.tone_count[ch] = uint16_t(next(300));
            psg_chip.tone_out[ch] = uint8_t(next(2));
        }
        write(PSG_MIXER, uint8_t(next(256)));
        write(PSG_NOISE_PERIOD, uint8_t(next(4) == 0 ? next(256) : next(3)));
        write(PSG_ENVELOPE_FINE, uint8_t(next(8)));
        write(PSG_ENVELOPE_SHAPE, uint8_t(next(16)));
        psg_chip.noise_place = next(PSG_NOISE_SEQUENCE);
        psg_chip.noise_count = uint8_t(next(70));
        psg_chip_run(next(40));
    }
};

}  // namespace

// The quiet stretch the stream trusts: for as many ticks as psg_chip_quiet_ticks says,
// the output stays as it is, tick by tick.
TEST(PsgChip, OutputHoldsThroughTheQuietTicks) {
    RandomChip random;
    for (int trial = 0; trial < 3000; trial++) {
        random.make();
        const uint32_t quiet = psg_chip_quiet_ticks();
        const float output = psg_chip_output();
        for (uint32_t t = 1; t < quiet && t < 5000; t++) {
            psg_chip_run(1);
            ASSERT_EQ(psg_chip_output(), output) << "trial " << trial << ": changed at tick " << t << " of " << quiet;
        }
    }
}

// The schedule the stream steps by is the chip stepped by its own counters: after each
// stretch of up to the quiet ticks, the same output to the bit, the same quiet ticks,
// through envelopes coming to hold and the noise's sequence starting over.
TEST(PsgSchedule, FollowsTheChip) {
    RandomChip random;
    for (int trial = 0; trial < 2000; trial++) {
        random.make();
        if (trial % 4 == 0) psg_chip.noise_place = PSG_NOISE_SEQUENCE - 1 - random.next(3);
        PsgSchedule s;
        psg_schedule_start(s);
        for (int stretch = 0; stretch < 300; stretch++) {
            ASSERT_EQ(s.quiet, psg_chip_quiet_ticks()) << "trial " << trial << ", stretch " << stretch;
            const float output = psg_chip_output();
            ASSERT_EQ(std::memcmp(&s.output, &output, sizeof output), 0) << "trial " << trial << ", stretch " << stretch;
            const uint32_t n = random.next(3) == 0 ? 1 + random.next(std::min(s.quiet, 5000u)) : std::min(s.quiet, 5000u);
            psg_schedule_run(s, n);
            psg_chip_run(n);
        }
    }
}

// The tone period is fine + 256 x (coarse AND 0x0F), 0 acting as 1: the square wave
// flips every TP ticks.
TEST(PsgTone, TwelveBitPeriod) {
    struct Case { const char *what; uint8_t fine, coarse; int period; };
    const Case cases[] = {
        {"coarse $12 plays $212", 0x12, 0x12, 0x212},
        {"coarse $F0 counts as 0", 100, 0xF0, 100},
        {"period 0 acts as 1", 0, 0, 1},
        {"coarse $1F, fine $FF: 4,095", 0xFF, 0x1F, 4095},
    };
    for (int channel = 0; channel < PSG_CHANNELS; channel++) {
        for (const Case &c : cases) {
            psg_chip_reset();
            write(psg_tone_fine(channel), c.fine);
            write(psg_tone_coarse(channel), c.coarse);
            int flips = 0, ticks = 0;
            uint8_t last = psg_chip.tone_out[channel];
            while (flips < 4) {
                psg_chip_run(1);
                ticks++;
                if (psg_chip.tone_out[channel] != last) flips++, last = psg_chip.tone_out[channel];
            }
            EXPECT_EQ(ticks, 4 * c.period) << c.what << ", channel " << channel;
        }
    }
}

// The mixer: a channel sounds while (tone or tone off) and (noise or noise off); its
// level is the fixed one or, with M set, the envelope's.
TEST(PsgMixer, ChannelOutput) {
    struct Case { const char *what; uint8_t mixer, amplitude; bool tone_high, noise_high; float out; };
    const Case cases[] = {
        {"tone high, noise off", 0x3E, 15, true, false, 1.0f},
        {"tone low, noise off", 0x3E, 15, false, true, 0.0f},
        {"both off: the level itself", 0x3F, 12, false, false, PSG_DAC[12]},
        {"tone off, noise high", 0x37, 9, false, true, PSG_DAC[9]},
        {"tone off, noise low", 0x37, 9, true, false, 0.0f},
        {"tone high but noise low", 0x36, 15, true, false, 0.0f},
        {"tone and noise high", 0x36, 15, true, true, 1.0f},
        {"M takes the envelope (15 at the start of shape 0)", 0x3F, 0x10, false, false, 1.0f},
        {"bits 5-7 of the amplitude other than M ignored", 0x3F, 0xEF, false, false, 1.0f},
    };
    for (const Case &c : cases) {
        psg_chip_reset();
        write(PSG_MIXER, c.mixer);
        write(PSG_AMPLITUDE_A, c.amplitude);
        psg_chip.tone_out[0] = c.tone_high;
        // Places 0 and 1 of the sequence: registers 1 and 0x10000.
        psg_chip.noise_place = c.noise_high ? 0 : 1;
        EXPECT_FLOAT_EQ(psg_chip_output(), c.out) << c.what;
    }
}
