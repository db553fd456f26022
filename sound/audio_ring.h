// The samples on their way from the emulation to the audio device: a ring with one
// writer (the main thread) and one reader (SDL's audio thread). Each side owns its
// index; the other only reads it, with acquire and release ordering, so no lock is
// taken and no sample is read before it is written.
#pragma once
#include <atomic>
#include <cstdint>

// A power of two: 8,192 samples, about 370 ms at 22,050 Hz.
constexpr uint32_t AUDIO_RING_SIZE = 8192;

struct AudioRing {
    uint8_t samples[AUDIO_RING_SIZE];
    std::atomic<uint32_t> written;  // samples put in since the start; only the writer stores it
    std::atomic<uint32_t> read;     // samples taken out since the start; only the reader stores it
};

extern AudioRing audio_ring;
// The writer keeps at most this many samples in the ring (AUDIO_RING_SIZE unless set).
extern uint32_t audio_ring_limit;

// Writer side: the samples held now, and n more of them; those beyond the limit are
// dropped. Returns how many were put in.
uint32_t audio_ring_held();
uint32_t audio_ring_put(const uint8_t *samples, uint32_t n);
// Reader side: up to n samples into out; returns how many there were.
uint32_t audio_ring_take(uint8_t *out, uint32_t n);
// Empties the ring; only while no reader runs (before the audio thread starts, in tests).
void audio_ring_clear();
