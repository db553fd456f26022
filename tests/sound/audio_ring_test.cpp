// The ring between the emulation and the audio thread, with a reader slower and one
// faster than the writer; under ThreadSanitizer this also shows that nothing races.
// The two threads pace each other through counters, never through sleeps, so each
// test holds however the threads are scheduled.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "sound/audio.h"
#include "sound/audio_ring.h"

namespace {

// Consecutive values never repeat: 1, 2, ..., 255, 1, 2, ...
uint8_t value_of(uint32_t n) { return uint8_t(n % 255 + 1); }

// Waits for another thread without a sleep.
template <typename Until> void spin(Until until) {
    while (!until()) std::this_thread::yield();
}

void start_empty(uint32_t limit) {
    audio_ring_clear();
    audio_ring_limit = limit;
}

}  // namespace

// A reader that falls behind: it may take at most 300 samples for every 441 the writer
// offers, so the ring fills and the writer drops what does not fit. The reader gets
// exactly the accepted samples, in order, none twice.
TEST(AudioRing, SlowReaderGetsWhatWasAccepted) {
    start_empty(AUDIO_RING_SIZE);
    constexpr uint32_t TOTAL = 400000, PIECE = 441, TAKE = 300;
    // Relaxed: the writer hands out turns, and no ordering of the samples rides on them.
    std::atomic<uint32_t> turns{0};
    std::atomic<bool> done{false};
    std::vector<uint8_t> got;
    std::thread reader([&] {
        uint8_t buffer[TAKE];
        for (uint32_t used = 0;;) {
            spin([&] { return turns.load(std::memory_order_relaxed) > used || done.load(std::memory_order_acquire); });
            const bool finished = done.load(std::memory_order_acquire);
            const uint32_t n = audio_ring_take(buffer, TAKE);
            got.insert(got.end(), buffer, buffer + n);
            if (finished && n == 0) break;
            if (!finished) used++;
        }
    });
    std::vector<uint8_t> accepted;  // what the ring took, in order
    uint8_t buffer[PIECE];
    for (uint32_t n = 0; n < TOTAL; n += PIECE) {
        for (uint32_t i = 0; i < PIECE; i++) buffer[i] = value_of(n + i);
        const uint32_t put = audio_ring_put(buffer, PIECE);
        accepted.insert(accepted.end(), buffer, buffer + put);
        turns.fetch_add(1, std::memory_order_relaxed);
    }
    done.store(true, std::memory_order_release);
    reader.join();
    EXPECT_LT(accepted.size(), TOTAL - TOTAL / 4) << "a slow reader makes the writer drop samples";
    EXPECT_EQ(got, accepted);
}

// A reader faster than the writer, through the audio callback: the writer waits for
// room, so nothing is dropped, and now and then for the ring to run dry and the device
// to ask once more. The device then holds the last sample: its output is every sample
// written, in order, a buffer's last one repeated to fill it.
TEST(AudioRing, FastReaderHoldsTheLastSample) {
    start_empty(AUDIO_RING_SIZE);
    // The device holds value_of(0) until the writer's first piece, value_of(1) on.
    const uint8_t first = value_of(0);
    audio_ring_put(&first, 1);
    uint8_t one;
    audio_callback(nullptr, &one, 1);
    // The device asks while there are samples, or when the writer wants a dry buffer:
    // so it keeps only buffers that the test looks at.
    std::atomic<uint32_t> dry_wanted{0}, dry_served{0};
    std::atomic<bool> done{false};
    std::vector<std::vector<uint8_t>> heard;
    std::thread device([&] {
        std::vector<uint8_t> buffer(AUDIO_BUFFER_SAMPLES);
        for (;;) {
            uint32_t wanted = 0;
            spin([&] {
                wanted = dry_wanted.load(std::memory_order_relaxed);
                return audio_ring_held() > 0 || wanted > dry_served.load(std::memory_order_relaxed) ||
                       done.load(std::memory_order_acquire);
            });
            if (done.load(std::memory_order_acquire) && audio_ring_held() == 0) break;
            audio_callback(nullptr, buffer.data(), AUDIO_BUFFER_SAMPLES);
            heard.push_back(buffer);
            if (wanted > dry_served.load(std::memory_order_relaxed)) dry_served.store(wanted, std::memory_order_relaxed);
        }
    });
    constexpr uint32_t TOTAL = 100000, PIECE = 100;
    uint32_t dry = 0;
    uint8_t buffer[PIECE];
    for (uint32_t n = 0; n < TOTAL; n += PIECE) {
        if (n % (20 * PIECE) == 0) {
            // Empty now: the buffer the device fills next finds nothing new.
            spin([] { return audio_ring_held() == 0; });
            dry_wanted.store(++dry, std::memory_order_relaxed);
            spin([&] { return dry_served.load(std::memory_order_relaxed) >= dry; });
        }
        spin([] { return audio_ring_held() + PIECE <= AUDIO_RING_SIZE; });
        for (uint32_t i = 0; i < PIECE; i++) buffer[i] = value_of(n + 1 + i);
        ASSERT_EQ(audio_ring_put(buffer, PIECE), PIECE) << "at sample " << n;
    }
    done.store(true, std::memory_order_release);
    device.join();
    // A repeat stands only at the end of a buffer, where the ring ran dry; a buffer that
    // is one repeat throughout found the ring empty.
    std::vector<uint8_t> samples;
    uint32_t held_buffers = 0;
    for (const std::vector<uint8_t> &b : heard) {
        size_t fresh = b.size();
        while (fresh > 1 && b[fresh - 2] == b[fresh - 1]) fresh--;
        if (fresh < b.size()) held_buffers++;
        const size_t from = fresh == 1 && !samples.empty() && b[0] == samples.back() ? 1 : 0;
        samples.insert(samples.end(), b.begin() + long(from), b.begin() + long(fresh));
    }
    std::vector<uint8_t> written;
    for (uint32_t n = 0; n <= TOTAL; n++) written.push_back(value_of(n));
    EXPECT_EQ(samples, written) << "every sample once, in order";
    EXPECT_GE(held_buffers, dry) << "the reader ran dry and held the last sample";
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
