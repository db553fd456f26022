// The console's 6522 VIA: sixteen registers at 0xD000-0xD7FF, repeated every 16 bytes.
//
//   PA0-PA7 -> DAC (beam) and the sound chip's data bus
//   PB0     -> sample-and-hold switch (0 = the selected hold follows the DAC)
//   PB1-PB2 -> multiplexer channel: 0 Y, 1 offset, 2 brightness, 3 none
//   PB3-PB4 -> sound chip bus control (BC1, BDIR)
//   PB5     <- joystick comparator
//   PB7     -> RAMP, or timer 1's output when ACR bit 7 is set
//   CA2     -> ZERO          CB2 -> BLANK (the shift register's output in shift-out modes)
//
// Only what the console uses exists: no input pins (CA1, CB1, port inputs), data
// direction registers without effect, no pulse counting, no external shift clock.
#pragma once
#include <cstdint>
#include <limits>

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
constexpr uint8_t IER_SET = 0x80;  // in an IER write: set (1) or clear (0) the named enables

// ACR fields.
constexpr uint8_t ACR_PB7_T1 = 0x80;       // PB7 driven by timer 1
constexpr uint8_t ACR_T1_FREE_RUN = 0x40;  // timer 1 free-running (else one-shot)
constexpr uint8_t ACR_T2_PULSES = 0x20;    // timer 2 counts pulses: it stands still
constexpr uint8_t ACR_SR_MODE = 0x1C;      // shift register mode, bits 4-2
constexpr uint8_t ACR_SR_OUT = 0x10;       // shift-out modes: SR drives BLANK
constexpr int ACR_SR_SHIFT = 2;

// Shift register modes (ACR bits 4-2).
enum ViaShiftMode {
    SR_DISABLED = 0, SR_IN_T2 = 1, SR_IN_CLOCK = 2, SR_IN_EXTERNAL = 3,
    SR_OUT_FREE_T2 = 4, SR_OUT_T2 = 5, SR_OUT_CLOCK = 6, SR_OUT_EXTERNAL = 7,
};

// PCR fields: CA2 control in bits 3-1, CB2 control in bits 7-5.
constexpr int PCR_CA2_SHIFT = 1;
constexpr int PCR_CB2_SHIFT = 5;
constexpr uint8_t PCR_CONTROL_MASK = 0x07;
// Control codes that matter; every other code holds the line high.
constexpr uint8_t PCR_HANDSHAKE = 4;  // low from the port access until PCR is written
constexpr uint8_t PCR_PULSE = 5;      // low for the first cycle of the accessing instruction
constexpr uint8_t PCR_LOW = 6;
constexpr uint8_t PCR_HIGH = 7;

// Timer 1's output bit in port B, and the one port B pin read back from outside
// (the data direction registers have no effect here).
constexpr uint8_t ORB_PB7 = 0x80;
constexpr uint8_t ORB_PB5 = 0x20;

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

// Power-on state of every field.
void via_reset();
// A register read, given the levels on the port pins: port A's eight, and port B's
// bit 5. Reads of ORA return the pins, reads of ORB bit 5 too.
uint8_t via_read(int reg, uint8_t port_a_pins, uint8_t port_b_pins);
void via_write(int reg, uint8_t value);

inline uint8_t via_ca2_control() { return (via.pcr >> PCR_CA2_SHIFT) & PCR_CONTROL_MASK; }
inline uint8_t via_cb2_control() { return (via.pcr >> PCR_CB2_SHIFT) & PCR_CONTROL_MASK; }
inline int via_sr_mode() { return (via.acr & ACR_SR_MODE) >> ACR_SR_SHIFT; }
// A pulse output is low: it returns high at the end of the next cycle.
inline bool via_pulse_low() {
    return (via_ca2_control() == PCR_PULSE && !via.ca2) || (via_cb2_control() == PCR_PULSE && !via.cb2);
}
inline bool via_handshakes(uint8_t control) { return control == PCR_HANDSHAKE || control == PCR_PULSE; }
// The level a PCR write puts a line at: low only under the low code, pulses and
// handshakes waiting high for their access.
inline uint8_t via_pcr_level(uint8_t control) { return control == PCR_LOW ? 0 : 1; }

// A write of ORB, ORA or ORA without handshake: the register, and the handshake line
// a write of ORB or ORA pulls low. True where that line is a pulse, which the write
// has started. Inline for the drawing code, which writes the ports most.
inline bool via_write_port(int reg, uint8_t value) {
    if (reg == VIA_ORB) {
        via.orb = value;
        const uint8_t control = via_cb2_control();
        if (via_handshakes(control)) via.cb2 = 0;
        return control == PCR_PULSE;
    }
    via.ora = value;
    if (reg != VIA_ORA) return false;
    const uint8_t control = via_ca2_control();
    if (via_handshakes(control)) via.ca2 = 0;
    return control == PCR_PULSE;
}

// The output pins the board wires: PB7 (timer 1's output while ACR bit 7 is set, else
// ORB bit 7), CB2 (the shift register's output in shift-out modes, else the CB2
// control) and CA2.
inline uint8_t via_pb7() { return (via.acr & ACR_PB7_T1) ? via.t1_pb7 : (via.orb & ORB_PB7); }
inline uint8_t via_cb2() { return (via.acr & ACR_SR_OUT) ? via.sr_out : via.cb2; }

// The IRQ output: IFR bit 7 follows the enabled flags.
inline void via_update_irq() {
    if (via.ifr & via.ier & 0x7F)
        via.ifr |= IFR_IRQ;
    else
        via.ifr &= static_cast<uint8_t>(~IFR_IRQ);
}

// A write of SR: a new transfer of eight bits, its flag cleared. Inline for the drawing
// code, which writes SR next most.
inline void via_write_sr(uint8_t value) {
    via.sr = value;
    via.ifr &= static_cast<uint8_t>(~IFR_SR);
    via.sr_bits = 0;
    via.sr_phase = 1;
    via_update_irq();
}

// A write of T1C-H: only the high-byte write loads the counter from both latches and
// starts timer 1. Inline for the drawing code, which starts it for every line.
inline void via_write_timer1_high(uint8_t value) {
    via.t1_latch_hi = value;
    via.t1_counter = static_cast<uint16_t>(via.t1_latch_hi << 8 | via.t1_latch_lo);
    via.ifr &= static_cast<uint8_t>(~IFR_T1);
    via.t1_running = 1;
    via.t1_armed = 1;
    via.t1_pb7 = 0;
    via_update_irq();
}

inline void via_raise(uint8_t flag) {
    via.ifr |= flag;
    via_update_irq();
}

// The rare events of a cycle, kept out of line so that via_step stays small enough
// to inline: a timer's counter has just passed 0, a shift transfer is in progress.
void via_timer1_expired();
void via_timer2_expired();
void via_shift(bool edge);

// Once per cycle, before the beam moves: both timers, the shift clock, the shift register.
inline void via_step() {
    if (via.t1_running) {
        via.t1_counter = static_cast<uint16_t>(via.t1_counter - 1);
        if (via.t1_counter == 0xFFFF) via_timer1_expired();
    }
    if (via.t2_running && !(via.acr & ACR_T2_PULSES)) {
        via.t2_counter = static_cast<uint16_t>(via.t2_counter - 1);
        if (via.t2_counter == 0xFFFF && via.t2_armed) via_timer2_expired();
    }
    // The shift clock runs off T2L-L in every mode: one edge per two expiries.
    bool edge = false;
    via.sr_divider = static_cast<uint8_t>(via.sr_divider - 1);
    if (via.sr_divider == 0xFF) {
        via.sr_divider = via.t2_latch_lo;
        edge = via.sr_phase;
        via.sr_phase ^= 1;
    }
    if (via.sr_bits < 8) via_shift(edge);
}

// Once per cycle, after the beam has seen the levels: pulse outputs return high.
inline void via_end_pulses() {
    if (via_ca2_control() == PCR_PULSE) via.ca2 = 1;
    if (via_cb2_control() == PCR_PULSE) via.cb2 = 1;
}

// Most cycles only count the timers and the shift clock divider down. The board
// settles such a stretch of cycles in one go instead of stepping it cycle by cycle.
constexpr int32_t VIA_QUIET_FOREVER = std::numeric_limits<int32_t>::max();

// Two lengths of stretch, in cycles from now, VIA_QUIET_FOREVER for one without end.
struct ViaQuiet {
    // via_step and via_end_pulses change nothing but the counters, the divider and
    // its phase, and shifts whose output stays as it is: no timer reaches an expiry
    // that does anything, no flag rises that the IRQ line could follow, no CA2 or CB2
    // pulse is waiting to end. The shift register's flag may rise while its interrupt
    // is off.
    int32_t quiet;
    // Nothing changes that a register read or the IRQ line shows, apart from the
    // counters and that flag: no timer expiry that does anything, no flag rise with
    // its interrupt on. Shifts and pulses may change CB2 and CA2. At least `quiet`.
    int32_t seen;
};
ViaQuiet via_quiet();
// Timer 1's part of it: the cycles up to its next expiry that does anything.
inline int32_t via_quiet_timer1() {
    return via.t1_running && ((via.acr & ACR_T1_FREE_RUN) || via.t1_armed) ? via.t1_counter : VIA_QUIET_FOREVER;
}

// Neither the shift register nor a pulse will end a quiet stretch or be seen by the
// processor: no pulse is waiting to end, and no coming shift changes CB2 or raises
// an enabled flag. And whether that holds for the shift register after SR is
// written with this value.
bool via_lines_forever();
inline bool via_sr_write_stays_quiet(uint8_t value) {
    // The transfer an SR write starts shifts the value's eight bits out, or zeros in.
    const bool same_bits = value == (via.sr_out ? 0xFF : 0x00);
    switch (via_sr_mode()) {
    case SR_IN_T2:
    case SR_IN_CLOCK: return !(via.ier & IFR_SR);
    case SR_OUT_FREE_T2: return same_bits;
    case SR_OUT_T2:
    case SR_OUT_CLOCK: return same_bits && !(via.ier & IFR_SR);
    default: return true;
    }
}

// A transfer is under way whose eighth shift will raise the shift register's flag,
// and the cycles from now until it does, counting the cycle that raises it.
inline bool via_sr_flag_due() {
    if (via.sr_bits >= 8) return false;
    const int mode = via_sr_mode();
    return mode == SR_IN_T2 || mode == SR_IN_CLOCK || mode == SR_OUT_T2 || mode == SR_OUT_CLOCK;
}
int32_t via_sr_flag_cycles();
// The cycle, counted from 1 = the next one, of shift edge number k (from 1) under
// timer 2: the divider expires in cycle sr_divider + 1 and then every T2L-L + 1
// cycles, and every second expiry is an edge, the first one if the phase is set.
inline int32_t via_edge_cycle(int32_t k) {
    const int32_t period = via.t2_latch_lo + 1;
    const int32_t expiry = 2 * (k - 1) + (via.sr_phase ? 0 : 1);
    return via.sr_divider + 1 + expiry * period;
}
// The shifts to come that drive CB2 in the shift-out modes: shift i (from 0) comes in
// cycle first + i * period from now and puts out bit 7 - i of `bits`. `count` is at
// most eight: the rest of a transfer, or the next turn of a free-running rotation.
struct ViaShifts {
    int32_t first, period;
    uint8_t bits;
    int32_t count;
};
// Inline for the board, which asks for every stretch of raster text.
inline ViaShifts via_shifts_out() {
    const int32_t left = 8 - via.sr_bits, period = 2 * (via.t2_latch_lo + 1);
    if (left > 0) {
        switch (via_sr_mode()) {
        case SR_OUT_FREE_T2: return {via_edge_cycle(1), period, via.sr, 8};
        case SR_OUT_T2: return {via_edge_cycle(1), period, via.sr, left};
        case SR_OUT_CLOCK: return {1, 1, via.sr, left};
        default: break;
        }
    }
    return {0, 0, via.sr, 0};
}
// n cycles at once, n no more than via_quiet().quiet: exactly what n times via_step and
// via_end_pulses would do. Inline for the common stretch, shorter than the shift
// clock divider's count with no shift clocked every cycle: only the counters move.
void via_advance_far(int32_t n);
// Both timers n cycles on, any expiry in them one that does nothing: the counters wrap.
inline void via_count_timers(uint32_t cycles) {
    if (via.t1_running) via.t1_counter = static_cast<uint16_t>(via.t1_counter - cycles);
    if (via.t2_running && !(via.acr & ACR_T2_PULSES)) via.t2_counter = static_cast<uint16_t>(via.t2_counter - cycles);
}
inline void via_advance(int32_t n) {
    const uint32_t cycles = static_cast<uint32_t>(n);
    const bool every_cycle_shift = via.sr_bits < 8 && (via_sr_mode() & 3) == SR_IN_CLOCK;
    if (cycles > via.sr_divider || every_cycle_shift) {
        via_advance_far(n);
        return;
    }
    via_count_timers(cycles);
    via.sr_divider = static_cast<uint8_t>(via.sr_divider - cycles);
}
// The same through shifts that change CB2: n no more than via_quiet().seen, no pulse
// waiting to end, and with a free-running rotation no further than its eighth shift;
// `shifts` is via_shifts_out() as it was before.
void via_advance_shifting(int32_t n, const ViaShifts &shifts);
// n cycles at once whose last one is timer 1's expiry, the rest of the VIA quiet through
// all n: exactly what n times via_step and via_end_pulses would do, with no pulse low.
// The counters wrap in the expiry cycle as they do in via_step, before the expiry acts.
inline void via_advance_to_timer1_expiry(int32_t n) {
    via_advance(n);
    via_timer1_expired();
}
