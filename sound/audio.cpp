#include "sound/audio.h"

#include <cstring>

#include "sound/audio_ring.h"

// The last sample the device was given; only the audio thread touches it.
static uint8_t audio_last = AUDIO_SILENCE;

void audio_callback(void *, uint8_t *stream, int len) {
    const uint32_t got = audio_ring_take(stream, uint32_t(len));
    if (got > 0) audio_last = stream[got - 1];
    std::memset(stream + got, audio_last, size_t(len) - got);
}
