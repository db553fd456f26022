// The ROM's sound as the chip plays it, for the ROM's tests: the samples the machine
// has made, a tone's pitch from them, one channel heard alone.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "machine/console.h"
#include "sound/audio_ring.h"
#include "sound/audio_stream.h"
#include "sound/psg_chip.h"
#include "tests/sound/tone_pitch.h"

using Samples = std::vector<uint8_t>;

inline Samples take_all() {
    uint8_t buffer[AUDIO_RING_SIZE];
    const uint32_t n = audio_ring_take(buffer, AUDIO_RING_SIZE);
    return Samples(buffer, buffer + n);
}

// The last burst's samples: the ring is drained after every burst.
inline Samples synthesise() { return take_all(); }

// The samples of one more burst.
inline Samples next_burst() {
    take_all();
    machine_run(BURST_CYCLES);
    return take_all();
}

inline double pitch(const Samples &s) { return tone_hz(s.data(), s.size()); }

// One channel alone for half a second, played from a copy of the chip as it stands;
// the chip and the stream are put back afterwards, so the machine goes on unchanged.
inline double channel_pitch(int channel) {
    const PsgChip chip = psg_chip;
    const AudioStream stream = audio_stream;
    take_all();
    for (int c = 0; c < PSG_CHANNELS; c++)
        if (c != channel) psg_chip.regs[psg_amplitude(c)] = 0;
    Samples s;
    for (int k = 1; k <= 30; k++) {
        audio_stream_run_to(stream.now + k * BURST_CYCLES);
        Samples part = take_all();
        if (k > 5) s.insert(s.end(), part.begin(), part.end());  // the output stage settles first
    }
    psg_chip = chip;
    audio_stream = stream;
    return pitch(s);
}

// No tone and no noise: nothing moves but the output stage settling.
inline bool silent(const Samples &b) {
    for (size_t i = 1; i < b.size(); i++)
        if (std::abs(int(b[i]) - int(b[i - 1])) > 1) return false;
    return true;
}

// The chip sounds a period TP at 1,500,000 / (16 x TP) Hz.
inline double chip_hz(uint16_t period) { return 93750.0 / (period & 0x0FFF); }
