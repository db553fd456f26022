// The sound chip in emulated time, turned into the device's stream: 22,050 unsigned
// 8-bit mono samples a second, silence at 128.
//
// The board tells the stream each register write with the cycle it happens at and,
// at the end of every burst, the cycle the machine has reached; the chip is stepped
// up to there. Each output sample is the chip's output averaged over the sample's
// 68.03 cycles, so tones near or above half the sample rate fade instead of folding
// back as false low tones. A DC blocker follows, as the console's output stage has a
// coupling capacitor: a channel switched on or off settles back to the midpoint.
// The samples go into audio_ring.
#pragma once
#include <cstdint>

constexpr int AUDIO_RATE = 22050;
constexpr int AUDIO_BUFFER_SAMPLES = 441;  // 20 ms: what the device asks for at a time
constexpr int AUDIO_CLOCK = 1500000;       // the chip's clock, the processor's too

// Time inside a sample is counted in units of which a cycle has 147 and a sample 10,000:
// 22,050 samples are exactly 1,500,000 cycles.
constexpr uint32_t AUDIO_UNITS_PER_CYCLE = 147;
constexpr uint32_t AUDIO_UNITS_PER_SAMPLE = 10000;
static_assert(int64_t(AUDIO_CLOCK) * AUDIO_UNITS_PER_CYCLE == int64_t(AUDIO_RATE) * AUDIO_UNITS_PER_SAMPLE);

constexpr uint8_t AUDIO_SILENCE = 128;

// A sample's level: rounded half away from zero and held to 0..255. From 0.25 up to
// 256, double(x) + 0.5 is exact, so dropping its fraction rounds as lround does;
// below 0.25 (and for NaN) the level is 0 either way.
inline uint8_t audio_level(float x) {
    if (!(x >= 0.25f)) return 0;
    if (x >= 255.5f) return 255;
    return static_cast<uint8_t>(static_cast<int>(static_cast<double>(x) + 0.5));
}

struct AudioStream {
    int64_t now;           // the emulated cycle the chip's sound has reached
    uint8_t tick_left;     // cycles until the chip's next tick, 1-8
    uint32_t sample_left;  // units until the current sample is complete
    float sum;             // the chip's output integrated over the current sample so far
    float dc_in, dc_out;   // the DC blocker's last input and output
};

extern AudioStream audio_stream;

// Power-on: the chip reset, the stream at cycle 0 and at rest.
void audio_stream_power_on();
// The machine's reset: the chip's registers and counters start again; the stream's
// time and the DC blocker carry on, so the sound falls silent without a jump.
void audio_stream_reset_chip();
// Steps the chip from where it stands up to the cycle (never backwards).
void audio_stream_run_to(int64_t cycle);
// A register write at the cycle: the sound up to there is made with the old value.
void audio_stream_write(int64_t cycle, int reg, uint8_t value);
