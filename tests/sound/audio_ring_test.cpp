// The ring between the emulation and the audio thread, with a reader slower and one
// faster than the writer; under ThreadSanitizer this also shows that nothing races.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "sound/audio.h"
#include "sound/audio_ring.h"

namespace {

// Consecutive values never repeat: 1, 2, ..., 255, 1, 2, ...
uint8_t value_of(uint32_t n) { return uint8_t(n % 255 + 1); }

struct Writer {
    std::vector<uint8_t> accepted;  // what the ring took, in order
    // Writes `total` values in pieces of `piece`, pausing `pause_us` between them.
    void run(uint32_t total, uint32_t piece, int pause_us) {
        uint8_t buffer[512];
        for (uint32_t n = 0; n < total;) {
            const uint32_t count = std::min(piece, total - n);
            for (uint32_t i = 0; i < count; i++) buffer[i] = value_of(n + i);
            const uint32_t put = audio_ring_put(buffer, count);
            accepted.insert(accepted.end(), buffer, buffer + put);
            n += count;
            if (pause_us) std::this_thread::sleep_for(std::chrono::microseconds(pause_us));
        }
    }
};

void start_empty(uint32_t limit) {
    audio_ring_clear();
    audio_ring_limit = limit;
}

}  // namespace

// A reader that falls behind: the writer drops what does not fit and the reader
// gets exactly the accepted samples, in order, none twice.
TEST(AudioRing, SlowReaderGetsWhatWasAccepted) {
    start_empty(AUDIO_RING_SIZE);
    std::atomic<bool> done{false};
    std::vector<uint8_t> got;
    std::thread reader([&] {
        uint8_t buffer[300];
        for (;;) {
            const bool finished = done.load(std::memory_order_acquire);
            const uint32_t n = audio_ring_take(buffer, sizeof buffer);
            got.insert(got.end(), buffer, buffer + n);
            if (finished && n == 0) break;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    Writer w;
    w.run(400000, 441, 0);
    done.store(true, std::memory_order_release);
    reader.join();
    EXPECT_LT(w.accepted.size(), 400000u) << "a slow reader makes the writer drop samples";
    EXPECT_EQ(got, w.accepted);
}

// A reader faster than the writer, through the audio callback: it runs dry and holds
// the last sample, so its output is the accepted samples with repeats between them.
TEST(AudioRing, FastReaderHoldsTheLastSample) {
    start_empty(AUDIO_RING_SIZE);
    const uint8_t first = value_of(0);
    audio_ring_put(&first, 1);
    uint8_t one;
    audio_callback(nullptr, &one, 1);
    std::atomic<bool> done{false};
    std::vector<uint8_t> heard;
    std::thread device([&] {
        uint8_t buffer[AUDIO_BUFFER_SAMPLES];
        while (!done.load(std::memory_order_acquire) || audio_ring_held() > 0) {
            audio_callback(nullptr, buffer, AUDIO_BUFFER_SAMPLES);
            heard.insert(heard.end(), buffer, buffer + AUDIO_BUFFER_SAMPLES);
        }
    });
    // The first value again: the held one and it read as one.
    Writer w;
    w.run(100000, 100, 50);
    done.store(true, std::memory_order_release);
    device.join();
    std::vector<uint8_t> distinct;
    for (uint8_t v : heard)
        if (distinct.empty() || distinct.back() != v) distinct.push_back(v);
    EXPECT_EQ(distinct, w.accepted);
    EXPECT_GT(heard.size(), w.accepted.size()) << "the reader ran dry and held the last sample";
}

// The limit keeps the ring short, so the sound stays close behind the picture.
TEST(AudioRing, LimitBoundsTheLatency) {
    start_empty(AUDIO_LATENCY_LIMIT);
    uint8_t buffer[AUDIO_BUFFER_SAMPLES] = {};
    uint32_t put = 0;
    for (int k = 0; k < 10; k++) put += audio_ring_put(buffer, AUDIO_BUFFER_SAMPLES);
    EXPECT_EQ(put, AUDIO_LATENCY_LIMIT);
    EXPECT_EQ(audio_ring_held(), AUDIO_LATENCY_LIMIT);
    uint8_t out[100];
    EXPECT_EQ(audio_ring_take(out, 100), 100u);
    EXPECT_EQ(audio_ring_put(buffer, AUDIO_BUFFER_SAMPLES), 100u);
    start_empty(AUDIO_RING_SIZE);
}
