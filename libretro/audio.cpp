// The frame's sound for the frontend: the console's synthesis at its own rate, each
// sample repeated to reach the frontend's rate, in both stereo channels.
#include "libretro/core.h"

#include "sound/audio.h"

namespace {

constexpr int SOURCE_SAMPLES = LIBRETRO_FRAME_SAMPLES * AUDIO_RATE / LIBRETRO_SAMPLE_RATE;
constexpr int REPEAT = LIBRETRO_SAMPLE_RATE / AUDIO_RATE;
static_assert(REPEAT * AUDIO_RATE == LIBRETRO_SAMPLE_RATE);

int16_t frame_samples[LIBRETRO_FRAME_SAMPLES * 2];

}  // namespace

void libretro_audio_reset() {}

void libretro_audio_frame(retro_audio_sample_batch_t batch) {
    uint8_t source[SOURCE_SAMPLES];
    audio_callback(nullptr, source, SOURCE_SAMPLES);
    for (int i = 0; i < SOURCE_SAMPLES; i++) {
        const int16_t s = int16_t((int(source[i]) - 128) * 256);
        for (int k = 0; k < REPEAT; k++) {
            frame_samples[2 * (i * REPEAT + k)] = s;
            frame_samples[2 * (i * REPEAT + k) + 1] = s;
        }
    }
    if (batch) batch(frame_samples, LIBRETRO_FRAME_SAMPLES);
}
