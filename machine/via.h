// The console's 6522 VIA: sixteen registers at 0xD000-0xD7FF, repeated every 16 bytes.
//
//   PA0-PA7 -> DAC (beam) and the sound chip's data bus
//   PB0     -> sample-and-hold switch (0 = the selected hold follows the DAC)
//   PB1-PB2 -> multiplexer channel: 0 Y, 1 offset, 2 brightness, 3 none
//   PB3-PB4 -> sound chip bus control (BC1, BDIR)
//   PB5     <- joystick comparator
//   PB7     -> RAMP, or timer 1's output when ACR bit 7 is set
//   CA2     -> ZERO          CB2 -> BLANK (the shift register's output in shift-out modes)
#pragma once
#include <cstdint>

enum ViaRegister {
    VIA_ORB = 0, VIA_ORA = 1, VIA_DDRB = 2, VIA_DDRA = 3,
    VIA_T1CL = 4, VIA_T1CH = 5, VIA_T1LL = 6, VIA_T1LH = 7,
    VIA_T2CL = 8, VIA_T2CH = 9, VIA_SR = 10, VIA_ACR = 11,
    VIA_PCR = 12, VIA_IFR = 13, VIA_IER = 14, VIA_ORA_NH = 15,
};

// IFR and IER bits the console uses.
constexpr uint8_t IFR_IRQ = 0x80;
constexpr uint8_t IFR_T1 = 0x40;
constexpr uint8_t IFR_T2 = 0x20;
constexpr uint8_t IFR_SR = 0x04;

// ACR fields.
constexpr uint8_t ACR_PB7_T1 = 0x80;       // PB7 driven by timer 1
constexpr uint8_t ACR_T1_FREE_RUN = 0x40;  // timer 1 free-running (else one-shot)
constexpr uint8_t ACR_T2_PULSES = 0x20;    // timer 2 counts pulses: it stands still
constexpr uint8_t ACR_SR_MODE = 0x1C;      // shift register mode, bits 4-2
constexpr uint8_t ACR_SR_OUT = 0x10;       // shift-out modes: SR drives BLANK

struct ViaState {
    uint8_t orb;           // ORB as last written
    uint8_t ora;           // ORA as last written
    uint8_t ddrb;          // DDRB, stored only
    uint8_t ddra;          // DDRA, stored only
    uint16_t t1_counter;   // timer 1 counter
    uint8_t t1_latch_lo;   // T1L-L
    uint8_t t1_latch_hi;   // T1L-H
    uint8_t t1_running;    // timer 1 counts while set
    uint8_t t1_armed;      // a one-shot interrupt is still due
    uint8_t t1_pb7;        // timer 1's PB7 level: 0 or 0x80
    uint16_t t2_counter;   // timer 2 counter
    uint8_t t2_latch_lo;   // T2L-L, also the shift clock divider's reload
    uint8_t t2_running;    // timer 2 counts while set
    uint8_t t2_armed;      // the timer 2 interrupt is still due
    uint8_t sr;            // SR
    uint8_t sr_bits;       // bits shifted since the last SR access; 8 = finished
    uint8_t sr_divider;    // shift clock divider
    uint8_t sr_phase;      // shift clock half-period toggle
    uint8_t sr_out;        // last bit shifted out: BLANK in shift-out modes
    uint8_t acr;           // ACR
    uint8_t pcr;           // PCR
    uint8_t ifr;           // IFR, bit 7 = any enabled flag set
    uint8_t ier;           // IER, bits 0-6
    uint8_t ca2;           // CA2 level: ZERO, 0 = zero the beam
    uint8_t cb2;           // CB2 level: BLANK when SR does not drive it, 0 = beam off
};

extern ViaState via;

uint8_t via_read(int reg);
void via_write(int reg, uint8_t value);
void via_update_irq();
// Once per cycle, first and last of the machine's per-cycle work.
void via_step();
void via_end_pulses();
