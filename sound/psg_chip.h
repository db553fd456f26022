// The AY-3-8912's sound generator, clocked at 1.5 MHz (the processor's clock), in
// ticks of 8 clocks:
//
//   tone A-C   a 12-bit period TP; the square wave flips every TP ticks: 93,750 / TP Hz
//   noise      a 5-bit period NP; a 17-bit shift register moves every 2 x NP ticks
//   envelope   a 16-bit period EP; one of 16 levels every 2 x EP ticks, 16 to a ramp
//   mixer      per channel: (tone or tone off) and (noise or noise off)
//   DAC        16 logarithmic levels, about 3 dB apart, from the fixed level or the envelope
//
// The shift register's sequence is the same 131,071 states over and over, so the
// register is kept as its place in that sequence; the counters move many ticks at a
// time, and between two changes of the output the stream moves them all at once.
// Everything the generator holds is in one record: a copy of it continues exactly.
#pragma once
#include <cstdint>

#include "sound/psg_registers.h"

constexpr int PSG_TICK_CYCLES = 8;
constexpr uint32_t PSG_NOISE_SEQUENCE = (1u << 17) - 1;

struct PsgChip {
    uint8_t regs[PSG_REGISTERS];        // the bytes last written, masked where they are used
    uint16_t tone_count[PSG_CHANNELS];  // ticks since the channel's square wave last flipped
    uint8_t tone_out[PSG_CHANNELS];     // the square waves, 0 or 1
    uint8_t noise_count;                // ticks since the shift register last moved
    uint32_t noise_place;               // the shift register, as its place in its sequence
    uint32_t envelope_count;            // ticks since the envelope's last step
    uint8_t envelope_step;              // 0-15 within the current ramp
    uint8_t envelope_invert;            // 0 on a rising ramp, 15 on a falling one
    uint8_t envelope_holding;           // the shape has ended: the level stays
};

extern PsgChip psg_chip;

// The DAC: output of levels 0-15, level 15 = 1.0.
extern const float PSG_DAC[16];

// Power-on: every register 0, every wave low, the shift register at its first state.
void psg_chip_reset();
void psg_chip_write(int reg, uint8_t value);
// n ticks (8 clock cycles each).
void psg_chip_run(uint32_t n);
// How many ticks from now the output stays as it is at least: the first tick that may
// change it is this one. Large when nothing can change it.
uint32_t psg_chip_quiet_ticks();

// The shift register's state at its place (bit 0 is the noise), and the noise now.
uint32_t psg_noise_register(uint32_t place);
// Bit 0 of the register at every place of its sequence, eight places a byte.
struct PsgNoiseBits {
    uint8_t bits[(PSG_NOISE_SEQUENCE + 7) / 8];
};
extern const PsgNoiseBits psg_noise_bits;
inline uint8_t psg_noise_at(uint32_t place) { return (psg_noise_bits.bits[place >> 3] >> (place & 7)) & 1; }
uint8_t psg_chip_noise();
// The envelope's level, 0-15, of a generator and of the chip now.
inline uint8_t psg_envelope_level(const PsgChip &c) { return static_cast<uint8_t>(c.envelope_step ^ c.envelope_invert); }
inline uint8_t psg_chip_envelope_level() { return psg_envelope_level(psg_chip); }
// The sum of the three channels' DAC outputs now, 0 to 3.
float psg_chip_output();

// The generator as the stream steps it between two register writes. With the periods
// fixed, each counter that can change the output (a tone, the noise, the envelope) is a
// clock moving every `period` ticks, the next time `due` ticks from now; the others are
// left alone. The clocks move a copy of the generator, which gives the output at each
// stretch; the generator itself catches up afterwards with psg_chip_run, in one go, as
// that many ticks at once leave it exactly as the same ticks in steps do.
constexpr int PSG_CLOCKS = 5;  // the tones of A, B and C, the noise, the envelope

struct PsgSchedule {
    PsgChip chip;                  // the copy the clocks move
    uint8_t clock[PSG_CLOCKS];     // the clocks that can change the output, 0-4
    uint32_t period[PSG_CLOCKS];   // their periods in ticks, in the same order
    uint32_t due[PSG_CLOCKS];      // ticks until each next moves, 1 to its period
    int clocks;                    // how many there are
    uint32_t quiet;                // the least due: as psg_chip_quiet_ticks says
    float output;                  // as psg_chip_output says
    // The output for each state of the three square waves (bits 0-2) and the noise
    // (bit 3) at the envelope's present level, as worked out so far.
    uint8_t waves;                 // that state now
    uint16_t known;                // the states worked out, one bit each
    float outputs[16];
};

constexpr int PSG_CLOCK_NOISE = 3;
constexpr int PSG_CLOCK_ENVELOPE = 4;
constexpr uint32_t PSG_QUIET_LONG = UINT32_MAX / 2;

// The schedule of the generator as it is now.
void psg_schedule_start(PsgSchedule &s);
// The rare parts of a run: the output for waves not met before; the envelope's step,
// true when it comes to hold; the clocks left when it has.
void psg_schedule_work_out(PsgSchedule &s);
bool psg_schedule_envelope(PsgSchedule &s);
void psg_schedule_held(PsgSchedule &s);

inline void psg_schedule_output(PsgSchedule &s) {
    if (!(s.known & 1u << s.waves)) psg_schedule_work_out(s);
    s.output = s.outputs[s.waves];
}

// n ticks, no more than quiet. Inline: the stream runs the schedule at every change
// of the output, tens of thousands of times a second with the noise heard.
inline void psg_schedule_run(PsgSchedule &s, uint32_t n) {
    PsgChip &c = s.chip;
    uint32_t quiet = PSG_QUIET_LONG;
    bool moved = false, held = false;
    for (int i = 0; i < s.clocks; i++) {
        uint32_t due = s.due[i] - n;
        if (due == 0) {
            due = s.period[i];
            moved = true;
            const int clock = s.clock[i];
            if (clock < PSG_CHANNELS) {
                c.tone_out[clock] ^= 1;
                s.waves = static_cast<uint8_t>(s.waves ^ 1u << clock);
            } else if (clock == PSG_CLOCK_NOISE) {
                c.noise_place = c.noise_place + 1 == PSG_NOISE_SEQUENCE ? 0 : c.noise_place + 1;
                s.waves = static_cast<uint8_t>((s.waves & 7) | psg_noise_at(c.noise_place) << 3);
            } else {
                held = psg_schedule_envelope(s);
            }
        }
        s.due[i] = due;
        quiet = quiet < due ? quiet : due;
    }
    s.quiet = quiet;
    if (!moved) return;
    if (held) psg_schedule_held(s);
    psg_schedule_output(s);
}
