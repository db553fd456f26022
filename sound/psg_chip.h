// The AY-3-8912's sound generator, clocked at 1.5 MHz (the processor's clock) and
// advanced one tick of 8 clocks at a time:
//
//   tone A-C   a 12-bit period TP; the square wave flips every TP ticks: 93,750 / TP Hz
//   noise      a 5-bit period NP; a 17-bit shift register moves every 2 x NP ticks
//   envelope   a 16-bit period EP; one of 16 levels every 2 x EP ticks, 16 to a ramp
//   mixer      per channel: (tone or tone off) and (noise or noise off)
//   DAC        16 logarithmic levels, about 3 dB apart, from the fixed level or the envelope
//
// Everything the generator holds between ticks is in one record, so a copy of it
// continues exactly.
#pragma once
#include <cstdint>

#include "sound/psg_registers.h"

constexpr int PSG_TICK_CYCLES = 8;

struct PsgChip {
    uint8_t regs[PSG_REGISTERS];          // the bytes last written, masked where they are used
    uint16_t tone_count[PSG_CHANNELS];    // ticks since the channel's square wave last flipped
    uint8_t tone_out[PSG_CHANNELS];       // the square waves, 0 or 1
    uint8_t noise_half;                   // the noise counter moves on every second tick
    uint8_t noise_count;                  // noise counter steps since the last shift
    uint32_t noise_lfsr;                  // 17 bits; bit 0 is the noise output
    uint8_t envelope_half;                // the envelope counter moves on every second tick
    uint16_t envelope_count;              // envelope counter steps since the last level change
    uint8_t envelope_step;                // 0-15 within the current ramp
    uint8_t envelope_invert;              // 0 on a rising ramp, 15 on a falling one
    uint8_t envelope_holding;             // the shape has ended: the level stays
};

extern PsgChip psg_chip;

// The DAC: output of levels 0-15, level 15 = 1.0.
extern const float PSG_DAC[16];

// Power-on: every register 0, every wave low, the shift register at 1.
void psg_chip_reset();
void psg_chip_write(int reg, uint8_t value);
// One tick: 8 cycles of the 1.5 MHz clock.
void psg_chip_tick();
// The envelope's level now, 0-15.
inline uint8_t psg_chip_envelope_level() {
    return static_cast<uint8_t>(psg_chip.envelope_step ^ psg_chip.envelope_invert);
}
// The sum of the three channels' DAC outputs now, 0 to 3.
float psg_chip_output();
