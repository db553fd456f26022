// The sound generator's counters, its shift register, its envelope and its mixer.
#include "sound/psg_chip.h"


// Level n is 2^((n - 15) / 2) of the loudest: each step 3 dB; level 0 is off.
const float PSG_DAC[16] = {
    0.0f,        0.00781250f, 0.01104854f, 0.01562500f, 0.02209709f, 0.03125000f, 0.04419417f, 0.06250000f,
    0.08838835f, 0.12500000f, 0.17677670f, 0.25000000f, 0.35355339f, 0.50000000f, 0.70710678f, 1.0f,
};

// The shift register never holds 0, from which it would not leave; the envelope of
// shape 0 starts falling from 15.
static constexpr PsgChip psg_power_on() {
    PsgChip c{};
    c.noise_lfsr = 1;
    c.envelope_invert = 15;
    return c;
}

PsgChip psg_chip = psg_power_on();

// A period register of 0 counts as 1.
static uint16_t psg_tone_period(int channel) {
    const PsgChip &c = psg_chip;
    const uint16_t tp = static_cast<uint16_t>(c.regs[psg_tone_fine(channel)] |
                                              (c.regs[psg_tone_coarse(channel)] & PSG_COARSE_BITS) << 8);
    return tp ? tp : 1;
}

static uint8_t psg_noise_period() {
    const uint8_t np = psg_chip.regs[PSG_NOISE_PERIOD] & PSG_NOISE_BITS;
    return np ? np : 1;
}

static uint16_t psg_envelope_period() {
    const uint16_t ep =
        static_cast<uint16_t>(psg_chip.regs[PSG_ENVELOPE_FINE] | psg_chip.regs[PSG_ENVELOPE_COARSE] << 8);
    return ep ? ep : 1;
}

static void psg_envelope_restart() {
    PsgChip &c = psg_chip;
    c.envelope_count = 0;
    c.envelope_half = 0;
    c.envelope_step = 0;
    c.envelope_invert = (c.regs[PSG_ENVELOPE_SHAPE] & PSG_SHAPE_ATT) ? 0 : 15;
    c.envelope_holding = 0;
}

void psg_chip_reset() { psg_chip = psg_power_on(); }

void psg_chip_write(int reg, uint8_t value) {
    psg_chip.regs[reg & 0x0F] = value;
    // Writing the shape register starts the envelope again, even with the same shape.
    if ((reg & 0x0F) == PSG_ENVELOPE_SHAPE) psg_envelope_restart();
}

// The end of a ramp: the shape's four bits say what follows.
static void psg_envelope_ramp_end() {
    PsgChip &c = psg_chip;
    const uint8_t shape = c.regs[PSG_ENVELOPE_SHAPE];
    c.envelope_step = 15;
    if (!(shape & PSG_SHAPE_CONT)) {
        c.envelope_invert = 15;  // to 0, and stay
        c.envelope_holding = 1;
    } else if (shape & PSG_SHAPE_HOLD) {
        if (shape & PSG_SHAPE_ALT) c.envelope_invert ^= 15;
        c.envelope_holding = 1;
    } else {
        if (shape & PSG_SHAPE_ALT) c.envelope_invert ^= 15;
        c.envelope_step = 0;
    }
}

static void psg_envelope_tick() {
    PsgChip &c = psg_chip;
    if (c.envelope_holding) return;
    c.envelope_half ^= 1;
    if (c.envelope_half) return;
    if (++c.envelope_count < psg_envelope_period()) return;
    c.envelope_count = 0;
    if (c.envelope_step == 15)
        psg_envelope_ramp_end();
    else
        c.envelope_step++;
}

// The shift register's feedback is bit 0 exclusive-or bit 3, entering at bit 16:
// a sequence of 2^17 - 1 states.
static void psg_noise_tick() {
    PsgChip &c = psg_chip;
    c.noise_half ^= 1;
    if (c.noise_half) return;
    if (++c.noise_count < psg_noise_period()) return;
    c.noise_count = 0;
    const uint32_t feedback = (c.noise_lfsr ^ (c.noise_lfsr >> 3)) & 1;
    c.noise_lfsr = (c.noise_lfsr >> 1) | feedback << 16;
}

void psg_chip_tick() {
    PsgChip &c = psg_chip;
    for (int ch = 0; ch < PSG_CHANNELS; ch++) {
        // A period lowered below the count flips at the next tick.
        if (++c.tone_count[ch] >= psg_tone_period(ch)) {
            c.tone_count[ch] = 0;
            c.tone_out[ch] ^= 1;
        }
    }
    psg_noise_tick();
    psg_envelope_tick();
}

float psg_chip_output() {
    const PsgChip &c = psg_chip;
    const uint8_t mixer = c.regs[PSG_MIXER];
    const unsigned noise = c.noise_lfsr & 1;
    float sum = 0.0f;
    for (int ch = 0; ch < PSG_CHANNELS; ch++) {
        const bool tone = c.tone_out[ch] || (mixer & (PSG_MIXER_TONE_A << ch));
        const bool noisy = noise || (mixer & (PSG_MIXER_NOISE_A << ch));
        if (!tone || !noisy) continue;
        const uint8_t amplitude = c.regs[psg_amplitude(ch)];
        const uint8_t level =
            (amplitude & PSG_AMPLITUDE_M) ? psg_chip_envelope_level() : (amplitude & PSG_AMPLITUDE_LEVEL);
        sum += PSG_DAC[level];
    }
    return sum;
}
