// The sound generator's counters, its shift register, its envelope and its mixer.
#include "sound/psg_chip.h"

#include <algorithm>

// Level n is 2^((n - 15) / 2) of the loudest: each step 3 dB; level 0 is off.
const float PSG_DAC[16] = {
    0.0f,        0.00781250f, 0.01104854f, 0.01562500f, 0.02209709f, 0.03125000f, 0.04419417f, 0.06250000f,
    0.08838835f, 0.12500000f, 0.17677670f, 0.25000000f, 0.35355339f, 0.50000000f, 0.70710678f, 1.0f,
};

// The shift register starts at 1 (from 0 it would never leave). Each move shifts it
// right and feeds bit 0 exclusive-or bit 3 in at bit 16: every state but 0 comes once
// in 2^17 - 1 moves.
constexpr uint32_t NOISE_START = 1;

static constexpr uint32_t psg_noise_next(uint32_t lfsr) { return (lfsr >> 1) | ((lfsr ^ (lfsr >> 3)) & 1) << 16; }

static constexpr PsgNoiseBits psg_noise_table() {
    PsgNoiseBits n{};
    uint32_t lfsr = NOISE_START;
    for (uint32_t place = 0; place < PSG_NOISE_SEQUENCE; place++, lfsr = psg_noise_next(lfsr))
        n.bits[place >> 3] |= static_cast<uint8_t>((lfsr & 1) << (place & 7));
    return n;
}

// Worked out by the compiler: the program starts without stepping the register.
constinit const PsgNoiseBits psg_noise_bits = psg_noise_table();

uint32_t psg_noise_register(uint32_t place) {
    uint32_t lfsr = NOISE_START;
    for (uint32_t i = 0; i < place % PSG_NOISE_SEQUENCE; i++) lfsr = psg_noise_next(lfsr);
    return lfsr;
}

uint8_t psg_chip_noise() { return psg_noise_at(psg_chip.noise_place); }

// The envelope of shape 0 starts falling from 15.
static constexpr PsgChip psg_power_on() {
    PsgChip c{};
    c.envelope_invert = 15;
    return c;
}

PsgChip psg_chip = psg_power_on();

void psg_chip_reset() { psg_chip = psg_power_on(); }

// Periods in ticks. A period register of 0 counts as 1; noise and envelope move on
// every second tick.
static uint32_t psg_tone_ticks(const PsgChip &c, int channel) {
    const uint32_t tp = c.regs[psg_tone_fine(channel)] | (c.regs[psg_tone_coarse(channel)] & PSG_COARSE_BITS) << 8;
    return tp ? tp : 1;
}

static uint32_t psg_noise_ticks(const PsgChip &c) {
    const uint32_t np = c.regs[PSG_NOISE_PERIOD] & PSG_NOISE_BITS;
    return 2 * (np ? np : 1);
}

static uint32_t psg_envelope_ticks(const PsgChip &c) {
    const uint32_t ep = c.regs[PSG_ENVELOPE_FINE] | c.regs[PSG_ENVELOPE_COARSE] << 8;
    return 2 * (ep ? ep : 1);
}

static void psg_envelope_restart() {
    PsgChip &c = psg_chip;
    c.envelope_count = 0;
    c.envelope_step = 0;
    c.envelope_invert = (c.regs[PSG_ENVELOPE_SHAPE] & PSG_SHAPE_ATT) ? 0 : 15;
    c.envelope_holding = 0;
}

void psg_chip_write(int reg, uint8_t value) {
    psg_chip.regs[reg & 0x0F] = value;
    // Writing the shape register starts the envelope again, even with the same shape.
    if ((reg & 0x0F) == PSG_ENVELOPE_SHAPE) psg_envelope_restart();
}

// A counter that moves once every `period` ticks: how many times it does in n ticks.
// A count already at or past the period (the period was lowered) moves at the next tick.
static uint32_t psg_count(uint32_t &count, uint32_t period, uint32_t n) {
    const uint32_t first = count >= period - 1 ? 1 : period - count;
    if (n < first) {
        count += n;
        return 0;
    }
    n -= first;
    count = n % period;
    return 1 + n / period;
}

// The end of a ramp: the shape's four bits say what follows.
static void psg_envelope_ramp_end(PsgChip &c) {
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

static void psg_envelope_steps(PsgChip &c, uint32_t steps) {
    if (c.envelope_holding || steps == 0) return;
    const uint32_t to_end = 16u - c.envelope_step;
    if (steps < to_end) {
        c.envelope_step = static_cast<uint8_t>(c.envelope_step + steps);
        return;
    }
    psg_envelope_ramp_end(c);
    if (c.envelope_holding) return;
    // Repeating shapes: whole ramps more, each the other way round with ALT.
    steps -= to_end;
    if ((c.regs[PSG_ENVELOPE_SHAPE] & PSG_SHAPE_ALT) && (steps / 16) % 2) c.envelope_invert ^= 15;
    c.envelope_step = static_cast<uint8_t>(steps % 16);
}

void psg_chip_run(uint32_t n) {
    PsgChip &c = psg_chip;
    for (int ch = 0; ch < PSG_CHANNELS; ch++) {
        uint32_t count = c.tone_count[ch];
        c.tone_out[ch] ^= psg_count(count, psg_tone_ticks(c, ch), n) & 1;
        c.tone_count[ch] = static_cast<uint16_t>(count);
    }
    uint32_t count = c.noise_count;
    c.noise_place = (c.noise_place + psg_count(count, psg_noise_ticks(c), n) % PSG_NOISE_SEQUENCE) % PSG_NOISE_SEQUENCE;
    c.noise_count = static_cast<uint8_t>(count);
    if (!c.envelope_holding) psg_envelope_steps(c, psg_count(c.envelope_count, psg_envelope_ticks(c), n));
}

// Ticks until a counter next moves.
static uint32_t psg_ticks_to_move(uint32_t count, uint32_t period) { return count >= period - 1 ? 1 : period - count; }

static uint8_t psg_channel_level(const PsgChip &c, int channel) {
    const uint8_t amplitude = c.regs[psg_amplitude(channel)];
    return (amplitude & PSG_AMPLITUDE_M) ? psg_envelope_level(c) : (amplitude & PSG_AMPLITUDE_LEVEL);
}

static float psg_output(const PsgChip &c) {
    const uint8_t mixer = c.regs[PSG_MIXER];
    const bool noise = psg_noise_at(c.noise_place);
    float sum = 0.0f;
    for (int ch = 0; ch < PSG_CHANNELS; ch++) {
        const bool tone = c.tone_out[ch] || (mixer & (PSG_MIXER_TONE_A << ch));
        const bool noisy = noise || (mixer & (PSG_MIXER_NOISE_A << ch));
        if (tone && noisy) sum += PSG_DAC[psg_channel_level(c, ch)];
    }
    return sum;
}

float psg_chip_output() { return psg_output(psg_chip); }

// Whether a clock can change the output. A channel held at level 0 changes nothing,
// whatever its tone and noise do.
static bool psg_clock_heard(const PsgChip &c, int clock) {
    const uint8_t mixer = c.regs[PSG_MIXER];
    bool heard = false;
    for (int ch = 0; ch < PSG_CHANNELS; ch++) {
        const bool envelope = c.regs[psg_amplitude(ch)] & PSG_AMPLITUDE_M;
        if (envelope ? (c.envelope_holding && psg_envelope_level(c) == 0) : psg_channel_level(c, ch) == 0) continue;
        if (clock == ch) heard |= !(mixer & (PSG_MIXER_TONE_A << ch));
        if (clock == PSG_CLOCK_NOISE) heard |= !(mixer & (PSG_MIXER_NOISE_A << ch));
        if (clock == PSG_CLOCK_ENVELOPE) heard |= envelope && !c.envelope_holding;
    }
    return heard;
}

static uint32_t psg_clock_ticks(const PsgChip &c, int clock) {
    if (clock < PSG_CHANNELS) return psg_tone_ticks(c, clock);
    return clock == PSG_CLOCK_NOISE ? psg_noise_ticks(c) : psg_envelope_ticks(c);
}

static uint32_t psg_clock_count(const PsgChip &c, int clock) {
    if (clock < PSG_CHANNELS) return c.tone_count[clock];
    return clock == PSG_CLOCK_NOISE ? c.noise_count : c.envelope_count;
}

static void psg_schedule_quiet(PsgSchedule &s) {
    s.quiet = PSG_QUIET_LONG;
    for (int i = 0; i < s.clocks; i++) s.quiet = std::min(s.quiet, s.due[i]);
}

static uint8_t psg_waves(const PsgChip &c) {
    return static_cast<uint8_t>(c.tone_out[0] | c.tone_out[1] << 1 | c.tone_out[2] << 2 | psg_noise_at(c.noise_place) << 3);
}

void psg_schedule_work_out(PsgSchedule &s) {
    s.outputs[s.waves] = psg_output(s.chip);
    s.known = static_cast<uint16_t>(s.known | 1u << s.waves);
}

void psg_schedule_start(PsgSchedule &s) {
    s.chip = psg_chip;
    s.clocks = 0;
    for (int clock = 0; clock < PSG_CLOCKS; clock++) {
        if (!psg_clock_heard(s.chip, clock)) continue;
        const uint32_t period = psg_clock_ticks(s.chip, clock);
        s.clock[s.clocks] = static_cast<uint8_t>(clock);
        s.period[s.clocks] = period;
        s.due[s.clocks] = psg_ticks_to_move(psg_clock_count(s.chip, clock), period);
        s.clocks++;
    }
    psg_schedule_quiet(s);
    s.waves = psg_waves(s.chip);
    s.known = 0;
    psg_schedule_output(s);
}

uint32_t psg_chip_quiet_ticks() {
    PsgSchedule s;
    psg_schedule_start(s);
    return s.quiet;
}

bool psg_schedule_envelope(PsgSchedule &s) {
    psg_envelope_steps(s.chip, 1);
    s.known = 0;  // a new level
    return s.chip.envelope_holding;
}

// The envelope has come to hold: the clocks it silences drop out.
void psg_schedule_held(PsgSchedule &s) {
    int kept = 0;
    for (int i = 0; i < s.clocks; i++) {
        if (!psg_clock_heard(s.chip, s.clock[i])) continue;
        s.clock[kept] = s.clock[i];
        s.period[kept] = s.period[i];
        s.due[kept] = s.due[i];
        kept++;
    }
    s.clocks = kept;
    psg_schedule_quiet(s);
}
