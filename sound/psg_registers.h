// The AY-3-8912's sixteen registers and their bits, as its data sheet names them
// (the data sheet numbers them in octal, R0-R17; here they are 0-15).
#pragma once
#include <cstdint>

constexpr int PSG_REGISTERS = 16;

enum PsgRegister {
    PSG_TONE_A_FINE = 0,        // R0: channel A tone period, low 8 bits
    PSG_TONE_A_COARSE = 1,      // R1: channel A tone period, high 4 bits
    PSG_TONE_B_FINE = 2,        // R2, R3: channel B
    PSG_TONE_B_COARSE = 3,
    PSG_TONE_C_FINE = 4,        // R4, R5: channel C
    PSG_TONE_C_COARSE = 5,
    PSG_NOISE_PERIOD = 6,       // R6: noise period, 5 bits
    PSG_MIXER = 7,              // R7: enable (tone, noise, I/O direction), active low for sound
    PSG_AMPLITUDE_A = 8,        // R10 octal: channel A amplitude; B and C follow
    PSG_AMPLITUDE_B = 9,
    PSG_AMPLITUDE_C = 10,
    PSG_ENVELOPE_FINE = 11,     // R13 octal: envelope period, low 8 bits
    PSG_ENVELOPE_COARSE = 12,   // R14 octal: envelope period, high 8 bits
    PSG_ENVELOPE_SHAPE = 13,    // R15 octal: envelope shape and cycle
    PSG_BUTTONS = 14,           // R16 octal: I/O port A, wired to the buttons
    PSG_PORT_B = 15,            // R17 octal: I/O port B, which the 8912 has no pins for
};

constexpr int PSG_CHANNELS = 3;

// A channel's registers: tone fine and coarse at 2 x channel, amplitude at 8 + channel.
constexpr int psg_tone_fine(int channel) { return PSG_TONE_A_FINE + 2 * channel; }
constexpr int psg_tone_coarse(int channel) { return PSG_TONE_A_COARSE + 2 * channel; }
constexpr int psg_amplitude(int channel) { return PSG_AMPLITUDE_A + channel; }

constexpr uint8_t PSG_COARSE_BITS = 0x0F;  // the tone period is 12 bits
constexpr uint8_t PSG_NOISE_BITS = 0x1F;   // the noise period is 5 bits

// R7: a set bit switches the channel's tone or noise off; bits 6-7 set port direction.
constexpr uint8_t PSG_MIXER_TONE_A = 0x01;   // B and C at 0x02, 0x04
constexpr uint8_t PSG_MIXER_NOISE_A = 0x08;  // B and C at 0x10, 0x20
constexpr uint8_t PSG_MIXER_IOA_OUT = 0x40;
constexpr uint8_t PSG_MIXER_IOB_OUT = 0x80;

// R8-R10: L3-L0 the fixed level, M (bit 4) selects the envelope instead.
constexpr uint8_t PSG_AMPLITUDE_LEVEL = 0x0F;
constexpr uint8_t PSG_AMPLITUDE_M = 0x10;

// R13: the four bits that make the sixteen shapes.
constexpr uint8_t PSG_SHAPE_HOLD = 0x01;  // stop after the first ramp
constexpr uint8_t PSG_SHAPE_ALT = 0x02;   // every ramp goes the other way
constexpr uint8_t PSG_SHAPE_ATT = 0x04;   // the first ramp rises (else it falls)
constexpr uint8_t PSG_SHAPE_CONT = 0x08;  // go on after the first ramp (else fall to 0 and stay)
