#include "sound/audio_stream.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "sound/audio_ring.h"
#include "sound/psg_chip.h"

static constexpr AudioStream audio_power_on() {
    AudioStream s{};
    s.tick_left = PSG_TICK_CYCLES;
    s.sample_left = AUDIO_UNITS_PER_SAMPLE;
    return s;
}

AudioStream audio_stream = audio_power_on();

// The DC blocker's pole: a cut-off near 17 Hz at 22,050 samples a second.
constexpr float DC_POLE = 0.995f;
// One channel at full level swings 80 steps from low to high.
constexpr float OUTPUT_GAIN = 80.0f;

// Samples are gathered here and handed to the ring in batches.
static uint8_t pending[256];
static uint32_t pending_count;

static void audio_flush() {
    audio_ring_put(pending, pending_count);
    pending_count = 0;
}

static uint8_t audio_emit(float mean) {
    AudioStream &s = audio_stream;
    s.dc_out = mean - s.dc_in + DC_POLE * s.dc_out;
    s.dc_in = mean;
    const uint8_t level = audio_level(AUDIO_SILENCE + OUTPUT_GAIN * s.dc_out);
    pending[pending_count++] = level;
    if (pending_count == sizeof pending) audio_flush();
    return level;
}

// The same sample n times, batched as audio_emit batches.
static void audio_repeat(uint8_t level, uint32_t n) {
    while (n > 0) {
        const uint32_t k = std::min<uint32_t>(n, sizeof pending - pending_count);
        std::memset(pending + pending_count, level, k);
        pending_count += k;
        n -= k;
        if (pending_count == sizeof pending) audio_flush();
    }
}

static bool same_bits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

// Within this of the midpoint the output stage's level rounds to silence, and it only
// comes nearer while the input holds.
constexpr float DC_SETTLING = 1.0f / 1024;

// n whole samples of one mean. Each moves the DC blocker until a sample leaves it as
// it found it, bit for bit; every sample after that is the same. Once the blocker has
// taken the input and is as near the midpoint as DC_SETTLING, every sample is silence
// and only the blocker's decay is worked out, sample by sample, to where it stops.
static void audio_whole(float mean, uint32_t n) {
    AudioStream &s = audio_stream;
    while (n > 0) {
        if (same_bits(s.dc_in, mean) && std::fabs(s.dc_out) < DC_SETTLING) {
            for (uint32_t k = 0; k < n; k++) {
                const float dc_out = mean - s.dc_in + DC_POLE * s.dc_out;
                if (same_bits(dc_out, s.dc_out)) break;
                s.dc_out = dc_out;
            }
            audio_repeat(AUDIO_SILENCE, n);
            return;
        }
        const float dc_in = s.dc_in, dc_out = s.dc_out;
        const uint8_t level = audio_emit(mean);
        n--;
        if (same_bits(dc_in, s.dc_in) && same_bits(dc_out, s.dc_out)) {
            audio_repeat(level, n);
            return;
        }
    }
}

// The chip's output held for that many cycles: the sample begun before completes, whole
// samples follow, and the next one begins.
static void audio_integrate(float output, uint32_t cycles) {
    AudioStream &s = audio_stream;
    uint32_t units = cycles * AUDIO_UNITS_PER_CYCLE;
    if (units < s.sample_left) {
        s.sum += output * float(units);
        s.sample_left -= units;
        return;
    }
    if (s.sample_left < AUDIO_UNITS_PER_SAMPLE || !same_bits(s.sum, 0.0f)) {
        s.sum += output * float(s.sample_left);
        audio_emit(s.sum / float(AUDIO_UNITS_PER_SAMPLE));
        units -= s.sample_left;
        s.sum = 0.0f;
        s.sample_left = AUDIO_UNITS_PER_SAMPLE;
    }
    // A whole sample's mean, summed from 0 as every sample is: the same bits.
    audio_whole((0.0f + output * float(AUDIO_UNITS_PER_SAMPLE)) / float(AUDIO_UNITS_PER_SAMPLE),
                units / AUDIO_UNITS_PER_SAMPLE);
    units %= AUDIO_UNITS_PER_SAMPLE;
    s.sum += output * float(units);
    s.sample_left -= units;
}

void audio_stream_power_on() {
    audio_stream = audio_power_on();
    pending_count = 0;
    psg_chip_reset();
}

void audio_stream_reset_chip() { psg_chip_reset(); }

constexpr int64_t MAX_RUN = 1 << 20;
// The most ticks the generator is caught up by in one call, well inside 32 bits.
constexpr uint64_t CATCH_UP_TICKS = 1u << 30;

// The chip stepped up to the cycle; its samples wait in the batch. Between two
// changes of the chip's output, however far apart, the counters move in one go.
static void audio_advance(int64_t cycle) {
    AudioStream &s = audio_stream;
    if (s.now >= cycle) return;
    PsgSchedule chip;
    psg_schedule_start(chip);
    uint64_t ticks = 0;
    while (s.now < cycle) {
        const int64_t left = cycle - s.now;
        const int64_t quiet = s.tick_left + int64_t(chip.quiet - 1) * PSG_TICK_CYCLES;
        // A bounded stretch, so that its time in units fits 32 bits.
        const uint32_t run = uint32_t(std::min({left, quiet, MAX_RUN}));
        audio_integrate(chip.output, run);
        s.now += run;
        if (run < s.tick_left) {
            s.tick_left = static_cast<uint8_t>(s.tick_left - run);
            continue;
        }
        const uint32_t past = run - s.tick_left;
        const uint32_t n = 1 + past / PSG_TICK_CYCLES;
        psg_schedule_run(chip, n);
        ticks += n;
        s.tick_left = static_cast<uint8_t>(PSG_TICK_CYCLES - past % PSG_TICK_CYCLES);
    }
    for (; ticks > CATCH_UP_TICKS; ticks -= CATCH_UP_TICKS) psg_chip_run(CATCH_UP_TICKS);
    psg_chip_run(uint32_t(ticks));
}

void audio_stream_run_to(int64_t cycle) {
    audio_advance(cycle);
    audio_flush();
}

void audio_stream_write(int64_t cycle, int reg, uint8_t value) {
    audio_advance(cycle);
    psg_chip_write(reg, value);
}
