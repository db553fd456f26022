// The sound of our system ROM as the synthesis plays it: the start-up jingle, the
// silence after it and the note of each held button. One buffer is synthesised
// after every 30,000-cycle burst, as the audio thread would in real time.
#include <gtest/gtest.h>

#include <cmath>

#include "rom_fixture.h"
#include "sound/audio.h"

namespace {

struct Buffer {
    uint8_t s[AUDIO_BUFFER_SAMPLES];
};

Buffer synthesise() {
    Buffer b;
    audio_callback(nullptr, b.s, AUDIO_BUFFER_SAMPLES);
    return b;
}

// One channel alone: the others' amplitudes are set to 0 for this buffer only.
Buffer synthesise_channel(int channel) {
    uint8_t saved[3];
    for (int c = 0; c < 3; c++) {
        saved[c] = psg_get(8 + c);
        if (c != channel) psg_set(8 + c, 0);
    }
    Buffer b = synthesise();
    for (int c = 0; c < 3; c++) psg_set(8 + c, saved[c]);
    return b;
}

// Pitch of a square wave from its crossings of the half-way level, in Hz.
double pitch(const Buffer &b) {
    int lo = 255, hi = 0;
    for (uint8_t v : b.s) lo = std::min<int>(lo, v), hi = std::max<int>(hi, v);
    int mid = (lo + hi) / 2, crossings = 0;
    bool above = b.s[0] > mid;
    for (uint8_t v : b.s) {
        if ((v > mid) != above) crossings++;
        above = v > mid;
    }
    return crossings / 2.0 / (double(AUDIO_BUFFER_SAMPLES) / AUDIO_RATE);
}

bool silent(const Buffer &b) {
    for (uint8_t v : b.s)
        if (v) return false;
    return true;
}

uint16_t period(int channel) { return uint16_t(psg_get(2 * channel + 1) << 8 | psg_get(2 * channel)); }

// A buffer counts two crossings per cycle, so a pitch is known to 25 Hz.
constexpr double PITCH_TOLERANCE = 30.0;

struct Note {
    const char *name;
    uint16_t period;  // tone period written to the chip
    double hz;        // the note it must sound as
};

const Note C4{"C4", 358, 261.63}, G4{"G4", 239, 392.00}, C5{"C5", 179, 523.25}, E5{"E5", 142, 659.26},
    G5{"G5", 120, 783.99}, C6{"C6", 90, 1046.50};

// The chip at 1.5 MHz sounds a period P at 93,750 / P Hz: each period is the nearest
// to its note.
TEST(RomSound, EachPeriodIsItsNote) {
    for (const Note &n : {C4, G4, C5, E5, G5, C6})
        EXPECT_NEAR(n.period, 93750.0 / n.hz, 0.5) << n.name << " sounds at " << 93750.0 / n.period << " Hz";
}

// What this synthesis makes of a period.
double synth_hz(uint16_t period) { return 551250.0 / period; }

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
        bool a_on = (psg_get(7) & 1) == 0 && (psg_get(8) & 15) > 0;
        if (!a_on) continue;
        last_note_burst = burst;
        if (steps.empty() || steps.back().pa != period(0) || steps.back().pb != period(1)) {
            ASSERT_LT(steps.size(), std::size(kJingle)) << "more steps than the jingle has, at burst " << burst;
            steps.push_back({period(0), period(1), pitch(synthesise_channel(0)), pitch(synthesise_channel(1))});
        }
    }
    ASSERT_EQ(steps.size(), std::size(kJingle)) << "jingle steps heard";
    for (size_t i = 0; i < steps.size(); i++) {
        const JingleStep &want = kJingle[i];
        EXPECT_EQ(steps[i].pa, want.a.period) << want.what << ": channel A period for " << want.a.name;
        EXPECT_EQ(steps[i].pb, want.b.period) << want.what << ": channel B period for " << want.b.name;
        EXPECT_NEAR(steps[i].ha, synth_hz(want.a.period), PITCH_TOLERANCE)
            << want.what << ": channel A sounds " << want.a.name;
        EXPECT_NEAR(steps[i].hb, synth_hz(want.b.period), PITCH_TOLERANCE)
            << want.what << ": channel B sounds " << want.b.name;
    }
    // About a second long, and nothing but silence after it.
    EXPECT_GE(last_note_burst, 35) << "the jingle ends too soon";
    EXPECT_LE(last_note_burst, 60) << "the jingle lasts too long";
    rom_boot();
    for (int burst = 0; burst < 150; burst++) {
        machine_run(BURST_CYCLES);
        Buffer b = synthesise();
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
        ASSERT_TRUE(silent(synthesise())) << c.what << ": silent before the button";
        rom_hold_button(c.button, true);
        rom_run_frames(2);
        uint8_t mixer = psg_get(7);
        uint8_t tone_bit = uint8_t(1 << c.channel), noise_bit = uint8_t(8 << c.channel);
        EXPECT_GT(psg_get(8 + c.channel) & 15, 0) << c.what << ": amplitude";
        EXPECT_EQ(mixer & 0x3F, 0x3F & ~(c.noise ? noise_bit : tone_bit)) << c.what << ": mixer";
        Buffer b = synthesise();
        if (c.noise) {
            std::set<uint8_t> values(b.s, b.s + AUDIO_BUFFER_SAMPLES);
            EXPECT_GT(values.size(), 15u) << c.what << ": distinct sample values";
        } else {
            EXPECT_EQ(period(c.channel), c.note.period) << c.what << ": period";
            EXPECT_NEAR(pitch(b), synth_hz(c.note.period), PITCH_TOLERANCE) << c.what << ": pitch";
        }
        rom_hold_button(c.button, false);
        rom_run_frames(2);
        EXPECT_TRUE(silent(synthesise())) << c.what << ": silent once released";
    }
}

}  // namespace
