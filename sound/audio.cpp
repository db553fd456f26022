// Stub until the synthesis lands.
#include "sound/audio.h"

uint32_t noise_pos;
void audio_callback(void *, uint8_t *stream, int len) { for (int i = 0; i < len; i++) stream[i] = 0; }
