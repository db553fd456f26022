// Three square-wave tone channels, one noise source read from noise_table, the
// chip's mixer and fixed amplitudes (no envelope), smoothed by a one-pole filter.
// The square waves and the filter restart with every buffer; only the noise
// position carries over.
#include "sound/audio.h"

#include "data/noise_table.h"
#include "machine/psg.h"

uint32_t noise_pos;

namespace {

constexpr int AUDIO_CHANNELS = 3;

struct ToneChannel {
    bool tone_on;          // mixer tone bit clear and period 4,094 or less
    bool noise_on;         // mixer noise bit clear
    uint8_t amplitude;     // 0..60
    uint8_t tone_level;    // current square-wave level: amplitude or 0
    float tone_inc;        // samples per half-wave
    float tone_next;       // sample after which the level toggles next
};

}  // namespace

void audio_callback(void *, uint8_t *stream, int len) {
    // One load per register: a change takes effect at the next buffer.
    uint8_t regs[PSG_AMPLITUDE_A + AUDIO_CHANNELS];
    for (int r = 0; r < PSG_AMPLITUDE_A + AUDIO_CHANNELS; r++) regs[r] = psg_get(r);

    ToneChannel ch[AUDIO_CHANNELS];
    for (int c = 0; c < AUDIO_CHANNELS; c++) {
        uint16_t period = static_cast<uint16_t>(regs[PSG_TONE_A_FINE + 2 * c + 1] * 256 + regs[PSG_TONE_A_FINE + 2 * c]);
        if (period == 0) period = AUDIO_TONE_SILENT;
        bool tone_off = (regs[PSG_MIXER] >> c) & 1;
        ch[c].tone_on = !tone_off && period < AUDIO_TONE_SILENT;
        ch[c].noise_on = !((regs[PSG_MIXER] >> (3 + c)) & 1);
        ch[c].amplitude = static_cast<uint8_t>((regs[PSG_AMPLITUDE_A + c] & 0x0F) * 4);
        ch[c].tone_level = ch[c].amplitude;
        ch[c].tone_inc = static_cast<float>(period) * AUDIO_BUFFER_SAMPLES / AUDIO_RATE;
        ch[c].tone_next = ch[c].tone_inc;
    }
    int np = (regs[PSG_NOISE_PERIOD] & 0x1F) * 16;
    if (np == 0) np = 256;
    uint32_t noise_step = 93720u / static_cast<uint32_t>(np);
    uint32_t noise_inc = noise_step * AUDIO_BUFFER_SAMPLES / AUDIO_RATE;

    uint8_t filter_prev = 0;
    for (int i = 0; i < len; i++) {
        // The loudest mix (three tones at 60 and three noise shares of 29) exceeds
        // a byte: it saturates at 255 rather than wrapping to a near-silent value.
        unsigned s = 0;
        for (ToneChannel &c : ch) {
            if (c.tone_on) s += c.tone_level;
            if (i > static_cast<int>(c.tone_next)) {
                c.tone_level = c.tone_level == c.amplitude ? 0 : c.amplitude;
                c.tone_next += c.tone_inc;
            }
        }
        unsigned n = noise_table[noise_pos];
        for (const ToneChannel &c : ch)
            if (c.noise_on) s += (n * c.amplitude) >> 9;
        noise_pos += noise_inc;
        if (noise_pos >= noise_length) noise_pos -= noise_length;
        if (s > 255) s = 255;
        uint8_t out = static_cast<uint8_t>((filter_prev + s) >> 1);
        stream[i] = out;
        filter_prev = out;
    }
}
