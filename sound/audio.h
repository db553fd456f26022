// Synthesis of the sound chip's tones and noise for the 22,050 Hz, unsigned 8-bit,
// mono stream, from the registers as they stand at the start of each buffer.
#pragma once
#include <cstdint>

constexpr int AUDIO_RATE = 22050;
constexpr int AUDIO_BUFFER_SAMPLES = 441;

// AY-3-8912 registers the synthesis reads.
constexpr int PSG_TONE_A_FINE = 0;   // channel A period; B and C follow at 2 and 4
constexpr int PSG_NOISE_PERIOD = 6;  // bits 4-0
constexpr int PSG_MIXER = 7;         // bits 0-2 tone A-C off, bits 3-5 noise A-C off
constexpr int PSG_AMPLITUDE_A = 8;   // bits 3-0; B and C at 9 and 10

// Tone periods of 4,095 and above give no tone; a period pair of 0 counts as 4,095.
constexpr uint16_t AUDIO_TONE_SILENT = 4095;

extern uint32_t noise_pos;  // read position in noise_table; survives every buffer

// SDL's audio callback: fills len bytes (one byte a sample).
void audio_callback(void *userdata, uint8_t *stream, int len);
