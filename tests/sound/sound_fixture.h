// The sound stream on its own: registers written at chosen cycles, samples taken out
// of the ring as the audio thread would.
#pragma once
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "sound/audio_ring.h"
#include "sound/audio_stream.h"
#include "sound/psg_chip.h"
#include "tests/sound/tone_pitch.h"

using Regs = std::vector<std::pair<int, uint8_t>>;

// Cycles from the stream's start to the start of sample n.
inline int64_t cycle_of_sample(int64_t n) {
    return (n * AUDIO_UNITS_PER_SAMPLE + AUDIO_UNITS_PER_CYCLE - 1) / AUDIO_UNITS_PER_CYCLE;
}

struct SoundFixture {
    SoundFixture() {
        audio_stream_power_on();
        audio_ring_clear();
        audio_ring_limit = AUDIO_RING_SIZE;
    }

    void write(const Regs &regs) {
        for (auto [r, v] : regs) audio_stream_write(audio_stream.now, r, v);
    }

    // The next n samples; the ring is drained as it fills.
    std::vector<uint8_t> render(int64_t n) {
        std::vector<uint8_t> out;
        const int64_t end = samples_made() + n;
        while (samples_made() < end) {
            const int64_t step = std::min<int64_t>(end - samples_made(), 2048);
            audio_stream_run_to(cycle_of_sample(samples_made() + step));
            take(out);
        }
        return out;
    }

    void take(std::vector<uint8_t> &out) {
        uint8_t buffer[AUDIO_RING_SIZE];
        const uint32_t got = audio_ring_take(buffer, AUDIO_RING_SIZE);
        out.insert(out.end(), buffer, buffer + got);
    }

    int64_t samples_made() const {
        return audio_stream.now * AUDIO_UNITS_PER_CYCLE / AUDIO_UNITS_PER_SAMPLE;
    }
};

inline double measured_hz(const std::vector<uint8_t> &s) { return tone_hz(s.data(), s.size()); }
