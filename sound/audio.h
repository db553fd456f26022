// Synthesis of the sound chip's tones and noise for the 22,050 Hz, unsigned 8-bit,
// mono stream, from the registers as they stand at the start of each buffer.
#pragma once
#include <cstdint>

constexpr int AUDIO_RATE = 22050;
constexpr int AUDIO_BUFFER_SAMPLES = 441;

extern uint32_t noise_pos;  // read position in noise_table; survives every buffer

// SDL's audio callback: fills len bytes (one byte a sample).
void audio_callback(void *userdata, uint8_t *stream, int len);
