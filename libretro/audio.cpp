// The frame's sound for the frontend: the samples the console's sound stream made
// during the frame (22,050 a second, as the window plays them), doubled to 44,100 a
// second by drawing a straight line between neighbours, in both stereo channels.
#include "libretro/core.h"

#include "sound/audio_ring.h"
#include "sound/audio_stream.h"

namespace {

constexpr int REPEAT = LIBRETRO_SAMPLE_RATE / AUDIO_RATE;
static_assert(REPEAT == 2 && REPEAT * AUDIO_RATE == LIBRETRO_SAMPLE_RATE);
// A frame makes 735 samples, give or take the few cycles of the instruction that ends it.
constexpr uint32_t MOST_SAMPLES = 1024;

int16_t frame_samples[MOST_SAMPLES * REPEAT * 2];
int previous = 0;  // the last sample handed over, signed

int16_t widen(int v) { return int16_t(v * 256); }

}  // namespace

void libretro_audio_reset() {
    audio_ring_clear();
    previous = 0;
}

void libretro_audio_frame(retro_audio_sample_batch_t batch) {
    uint8_t source[MOST_SAMPLES];
    uint32_t n = 0;
    // Everything the frame made; a longer frame (never seen) is handed over in parts.
    while ((n = audio_ring_take(source, MOST_SAMPLES)) > 0) {
        for (uint32_t i = 0; i < n; i++) {
            const int s = int(source[i]) - AUDIO_SILENCE;
            const int16_t between = widen((previous + s) / 2), at = widen(s);
            frame_samples[4 * i] = frame_samples[4 * i + 1] = between;
            frame_samples[4 * i + 2] = frame_samples[4 * i + 3] = at;
            previous = s;
        }
        if (batch) batch(frame_samples, n * REPEAT);
    }
}
