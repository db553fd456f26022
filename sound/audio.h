// The audio device's side: SDL's audio thread asks for the next samples and gets
// what the emulation has put into audio_ring.
#pragma once
#include <cstdint>

#include "sound/audio_stream.h"

// Most samples the ring keeps for the device: more are dropped, so the sound stays
// this close behind the picture even when the device takes samples more slowly than
// the emulation makes them. Four device buffers, 80 ms.
constexpr uint32_t AUDIO_LATENCY_LIMIT = 4 * AUDIO_BUFFER_SAMPLES;

// SDL's audio callback: copies len samples out of the ring. When the ring runs dry
// the last sample is repeated: a pause or a slow burst gives a held level, no click.
void audio_callback(void *userdata, uint8_t *stream, int len);
