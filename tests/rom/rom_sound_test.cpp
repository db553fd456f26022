// The sound of our system ROM as the chip plays it: the start-up jingle, the silence
// after it and the note of each held button. Each burst's samples are taken from the
// ring, as the audio thread would in real time.
#include <gtest/gtest.h>

#include <cmath>

#include "rom_audio.h"
#include "rom_fixture.h"

namespace {

uint16_t period(int channel) {
    return uint16_t(psg_get(psg_tone_coarse(channel)) << 8 | psg_get(psg_tone_fine(channel)));
}

// Measured over a second's crossings: within 1 %.
constexpr double PITCH_TOLERANCE = 0.01;

struct Note {
    const char *name;
    uint16_t period;  // tone period written to the chip
    double hz;        // the note it is meant as
};

const Note C4{"C4", 358, 261.63}, G4{"G4", 239, 392.00}, C5{"C5", 179, 523.25}, E5{"E5", 142, 659.26},
    G5{"G5", 120, 783.99}, C6{"C6", 90, 1046.50};

// The chip at 1.5 MHz sounds a period P at 93,750 / P Hz: each period is the nearest
// to its note.
TEST(RomSound, EachPeriodIsItsNote) {
    for (const Note &n : {C4, G4, C5, E5, G5, C6})
        EXPECT_NEAR(n.period, 93750.0 / n.hz, 0.5) << n.name << " sounds at " << 93750.0 / n.period << " Hz";
}

struct JingleStep {
    const char *what;
    Note a, b;
};

const JingleStep kJingle[] = {
    {"first step", C5, C4},
    {"second step", E5, C4},
    {"third step", G5, G4},
    {"last step", C6, C5},
};

TEST(RomSound, JingleThenSilence) {
    rom_boot();
    struct Heard {
        uint16_t pa, pb;
        double ha, hb;
    };
    std::vector<Heard> steps;
    int last_note_burst = -1;
    for (int burst = 0; burst < 150; burst++) {
        machine_run(BURST_CYCLES);
        bool a_on = (psg_get(PSG_MIXER) & PSG_MIXER_TONE_A) == 0 && (psg_get(PSG_AMPLITUDE_A) & PSG_AMPLITUDE_LEVEL) > 0;
        if (!a_on) continue;
        last_note_burst = burst;
        if (steps.empty() || steps.back().pa != period(0) || steps.back().pb != period(1)) {
            ASSERT_LT(steps.size(), std::size(kJingle)) << "more steps than the jingle has, at burst " << burst;
            steps.push_back({period(0), period(1), channel_pitch(0), channel_pitch(1)});
        }
    }
    ASSERT_EQ(steps.size(), std::size(kJingle)) << "jingle steps heard";
    for (size_t i = 0; i < steps.size(); i++) {
        const JingleStep &want = kJingle[i];
        EXPECT_EQ(steps[i].pa, want.a.period) << want.what << ": channel A period for " << want.a.name;
        EXPECT_EQ(steps[i].pb, want.b.period) << want.what << ": channel B period for " << want.b.name;
        // Heard at the chip's pitch of the period written.
        EXPECT_NEAR(steps[i].ha / chip_hz(want.a.period), 1.0, PITCH_TOLERANCE)
            << want.what << ": channel A sounds " << want.a.name;
        EXPECT_NEAR(steps[i].hb / chip_hz(want.b.period), 1.0, PITCH_TOLERANCE)
            << want.what << ": channel B sounds " << want.b.name;
    }
    // About a second long, and nothing but silence after it.
    EXPECT_GE(last_note_burst, 35) << "the jingle ends too soon";
    EXPECT_LE(last_note_burst, 60) << "the jingle lasts too long";
    rom_boot();
    take_all();
    for (int burst = 0; burst < 150; burst++) {
        machine_run(BURST_CYCLES);
        Samples b = synthesise();
        if (burst == 2) {
            EXPECT_FALSE(silent(b)) << "the jingle has begun by the third burst";
        }
        if (burst > last_note_burst + 1) {
            ASSERT_TRUE(silent(b)) << "burst " << burst << " after the jingle";
        }
    }
}

struct ButtonSound {
    const char *what;
    int button;
    int channel;
    bool noise;
    Note note;  // for a tone
};

const ButtonSound kButtonSounds[] = {
    {"button 1: C5 on channel A", 1, 0, false, C5},
    {"button 2: E5 on channel B", 2, 1, false, E5},
    {"button 3: G5 on channel C", 3, 2, false, G5},
    {"button 4: noise on channel C", 4, 2, true, {}},
};

TEST(RomSound, EachHeldButtonHasItsSound) {
    for (const ButtonSound &c : kButtonSounds) {
        rom_boot();
        rom_run_frames(45);
        ASSERT_TRUE(silent(next_burst())) << c.what << ": silent before the button";
        rom_hold_button(c.button, true);
        rom_run_frames(2);
        uint8_t mixer = psg_get(PSG_MIXER);
        uint8_t tone_bit = uint8_t(1 << c.channel), noise_bit = uint8_t(8 << c.channel);
        EXPECT_GT(psg_get(psg_amplitude(c.channel)) & PSG_AMPLITUDE_LEVEL, 0) << c.what << ": amplitude";
        EXPECT_EQ(mixer & 0x3F, 0x3F & ~(c.noise ? noise_bit : tone_bit)) << c.what << ": mixer";
        Samples b = next_burst();
        if (c.noise) {
            std::set<uint8_t> values(b.begin(), b.end());
            EXPECT_GT(values.size(), 15u) << c.what << ": distinct sample values";
        } else {
            EXPECT_EQ(period(c.channel), c.note.period) << c.what << ": period";
            EXPECT_NEAR(channel_pitch(c.channel) / chip_hz(c.note.period), 1.0, PITCH_TOLERANCE) << c.what << ": pitch";
        }
        rom_hold_button(c.button, false);
        rom_run_frames(2);
        EXPECT_TRUE(silent(next_burst())) << c.what << ": silent once released";
    }
}

}  // namespace
