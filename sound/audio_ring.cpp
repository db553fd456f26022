#include "sound/audio_ring.h"

#include <algorithm>
#include <cstring>

AudioRing audio_ring;
uint32_t audio_ring_limit = AUDIO_RING_SIZE;

// Of count samples from the slot of sample number n, those before the ring's end: the
// rest continue from its start.
static uint32_t audio_ring_to_end(uint32_t n, uint32_t count) {
    return std::min(count, AUDIO_RING_SIZE - (n & (AUDIO_RING_SIZE - 1)));
}

uint32_t audio_ring_held() {
    return audio_ring.written.load(std::memory_order_relaxed) - audio_ring.read.load(std::memory_order_acquire);
}

uint32_t audio_ring_put(const uint8_t *samples, uint32_t n) {
    const uint32_t w = audio_ring.written.load(std::memory_order_relaxed);
    // Acquire: the reader has finished with the slots it has given back.
    const uint32_t r = audio_ring.read.load(std::memory_order_acquire);
    const uint32_t limit = std::min(audio_ring_limit, AUDIO_RING_SIZE);
    const uint32_t held = w - r;
    const uint32_t count = held >= limit ? 0 : std::min(n, limit - held);
    const uint32_t first = audio_ring_to_end(w, count);
    std::memcpy(audio_ring.samples + (w & (AUDIO_RING_SIZE - 1)), samples, first);
    std::memcpy(audio_ring.samples, samples + first, count - first);
    // Release: the samples are in place before the reader can see the new count.
    audio_ring.written.store(w + count, std::memory_order_release);
    return count;
}

uint32_t audio_ring_take(uint8_t *out, uint32_t n) {
    const uint32_t r = audio_ring.read.load(std::memory_order_relaxed);
    const uint32_t w = audio_ring.written.load(std::memory_order_acquire);
    const uint32_t count = std::min(n, w - r);
    const uint32_t first = audio_ring_to_end(r, count);
    std::memcpy(out, audio_ring.samples + (r & (AUDIO_RING_SIZE - 1)), first);
    std::memcpy(out + first, audio_ring.samples, count - first);
    audio_ring.read.store(r + count, std::memory_order_release);
    return count;
}

void audio_ring_clear() {
    audio_ring.written.store(0, std::memory_order_relaxed);
    audio_ring.read.store(0, std::memory_order_relaxed);
}
