// The VIA's register reads and writes, with their side effects on the timers, the
// interrupt flags and the handshake lines, and its stretches of quiet cycles. What
// the ports drive is the board's business.
#include "machine/via.h"

#include <algorithm>
#include <bit>

ViaState via;

void via_reset() {
    via = ViaState{};
    via.t1_pb7 = ORB_PB7;
    via.sr_bits = 8;
    via.ca2 = 1;
    via.cb2 = 1;
}

// Port B as the CPU sees it: PB5 from its pin, timer 1's output in bit 7 while it
// drives PB7.
static uint8_t via_port_b(uint8_t pins) {
    const uint8_t in = pins & ORB_PB5;
    if (via.acr & ACR_PB7_T1) return (via.orb & ~(ORB_PB7 | ORB_PB5)) | via.t1_pb7 | in;
    return (via.orb & ~ORB_PB5) | in;
}

uint8_t via_read(int reg, uint8_t port_a_pins, uint8_t port_b_pins) {
    switch (reg) {
    case VIA_ORB: return via_port_b(port_b_pins);
    case VIA_ORA:
        if (via_handshakes(via_ca2_control())) via.ca2 = 0;
        return port_a_pins;
    case VIA_DDRB: return via.ddrb;
    case VIA_DDRA: return via.ddra;
    case VIA_T1CL: {
        // Reading the low counter stops timer 1 and cancels its interrupt; the counter
        // keeps its value until T1C-H is written again.
        const uint8_t value = static_cast<uint8_t>(via.t1_counter);
        via.ifr &= static_cast<uint8_t>(~IFR_T1);
        via.t1_running = 0;
        via.t1_armed = 0;
        via.t1_pb7 = ORB_PB7;
        via_update_irq();
        return value;
    }
    case VIA_T1CH: return static_cast<uint8_t>(via.t1_counter >> 8);
    case VIA_T1LL: return via.t1_latch_lo;
    case VIA_T1LH: return via.t1_latch_hi;
    case VIA_T2CL: {
        const uint8_t value = static_cast<uint8_t>(via.t2_counter);
        via.ifr &= static_cast<uint8_t>(~IFR_T2);
        via.t2_running = 0;
        via.t2_armed = 0;
        via_update_irq();
        return value;
    }
    case VIA_T2CH: return static_cast<uint8_t>(via.t2_counter >> 8);
    case VIA_SR:
        // Any SR access starts a new transfer of eight bits.
        via.ifr &= static_cast<uint8_t>(~IFR_SR);
        via.sr_bits = 0;
        via.sr_phase = 1;
        via_update_irq();
        return via.sr;
    case VIA_ACR: return via.acr;
    case VIA_PCR: return via.pcr;
    case VIA_IFR: return via.ifr;
    case VIA_IER: return via.ier | 0x80;
    default: return port_a_pins;  // VIA_ORA_NH
    }
}

void via_write(int reg, uint8_t value) {
    switch (reg) {
    case VIA_ORB:
    case VIA_ORA:
    case VIA_ORA_NH: via_write_port(reg, value); break;
    case VIA_DDRB: via.ddrb = value; break;
    case VIA_DDRA: via.ddra = value; break;
    case VIA_T1CL: via.t1_latch_lo = value; break;
    case VIA_T1CH: via_write_timer1_high(value); break;
    case VIA_T1LL: via.t1_latch_lo = value; break;
    case VIA_T1LH: via.t1_latch_hi = value; break;
    case VIA_T2CL: via.t2_latch_lo = value; break;
    case VIA_T2CH:
        // Timer 2 has no high latch: the byte goes straight into the counter.
        via.t2_counter = static_cast<uint16_t>(value << 8 | via.t2_latch_lo);
        via.ifr &= static_cast<uint8_t>(~IFR_T2);
        via.t2_running = 1;
        via.t2_armed = 1;
        via_update_irq();
        break;
    case VIA_SR: via_write_sr(value); break;
    case VIA_ACR: via.acr = value; break;
    case VIA_PCR:
        via.pcr = value;
        via.ca2 = via_pcr_level(via_ca2_control());
        via.cb2 = via_pcr_level(via_cb2_control());
        break;
    case VIA_IFR:
        via.ifr &= static_cast<uint8_t>(~(value & 0x7F));
        via_update_irq();
        break;
    case VIA_IER:
        if (value & IER_SET)
            via.ier |= value & 0x7F;
        else
            via.ier &= static_cast<uint8_t>(~(value & 0x7F));
        via_update_irq();
        break;
    default: break;
    }
}

void via_timer1_expired() {
    if (via.acr & ACR_T1_FREE_RUN) {
        // Free-running: reloaded from the latches, so the period is latch + 1.
        via_raise(IFR_T1);
        via.t1_pb7 ^= ORB_PB7;
        via.t1_counter = static_cast<uint16_t>(via.t1_latch_hi << 8 | via.t1_latch_lo);
    } else if (via.t1_armed) {
        // One-shot: one interrupt per T1C-H write; the counter rolls on silently.
        via_raise(IFR_T1);
        via.t1_pb7 = ORB_PB7;
        via.t1_armed = 0;
    }
}

void via_timer2_expired() {
    // Timer 2 is never reloaded: it rolls on without a second interrupt.
    via_raise(IFR_T2);
    via.t2_armed = 0;
}

static void via_rotate_out() {
    via.sr_out = via.sr >> 7;
    via.sr = static_cast<uint8_t>(via.sr << 1 | via.sr >> 7);
}

void via_shift(bool edge) {
    switch (via_sr_mode()) {
    case SR_IN_T2:
        if (!edge) return;
        [[fallthrough]];
    case SR_IN_CLOCK:
        // Nothing drives CB2 as an input: zeros shift in.
        via.sr = static_cast<uint8_t>(via.sr << 1);
        via.sr_bits++;
        break;
    case SR_OUT_FREE_T2:
        // Rotates for ever and never counts, so it never raises its flag.
        if (edge) via_rotate_out();
        return;
    case SR_OUT_T2:
        if (!edge) return;
        [[fallthrough]];
    case SR_OUT_CLOCK:
        via_rotate_out();
        via.sr_bits++;
        break;
    default:  // disabled, or an external clock that nothing drives
        return;
    }
    // The flag comes with the eighth shift, once per transfer.
    if (via.sr_bits == 8) via_raise(IFR_SR);
}

// How many of the coming shifts change nothing but the register, the count and a
// flag that no enabled interrupt follows: not the one that makes the eighth bit
// while the flag is enabled, and in the shift-out modes none whose bit differs from
// the one BLANK shows. VIA_QUIET_FOREVER when no coming shift does anything more.
[[gnu::always_inline]] static inline int32_t via_quiet_shifts(int mode) {
    const int32_t left = 8 - via.sr_bits;
    const int32_t before_flag = (via.ier & IFR_SR) ? left - 1 : VIA_QUIET_FOREVER;
    const uint8_t differs = static_cast<uint8_t>(via.sr ^ (via.sr_out ? 0xFF : 0x00));
    const int32_t same_bits = std::countl_zero(differs);
    switch (mode) {
    case SR_IN_T2:
    case SR_IN_CLOCK: return before_flag;
    case SR_OUT_FREE_T2: return differs ? same_bits : VIA_QUIET_FOREVER;
    case SR_OUT_T2:
    case SR_OUT_CLOCK: return same_bits >= left ? before_flag : same_bits;
    default: return VIA_QUIET_FOREVER;  // disabled, or an external clock that nothing drives
    }
}

bool via_lines_forever() {
    if (via_pulse_low()) return false;
    return via.sr_bits >= 8 || via_quiet_shifts(via_sr_mode()) == VIA_QUIET_FOREVER;
}

int32_t via_sr_flag_cycles() {
    const int32_t left = 8 - via.sr_bits;
    const int mode = via_sr_mode();
    return mode == SR_IN_CLOCK || mode == SR_OUT_CLOCK ? left : via_edge_cycle(left);
}

ViaQuiet via_quiet() {
    // A counter that reads c expires in the (c + 1)th cycle from now.
    int32_t seen = via_quiet_timer1();
    if (via.t2_running && !(via.acr & ACR_T2_PULSES) && via.t2_armed) seen = std::min<int32_t>(seen, via.t2_counter);
    int32_t quiet = seen;
    if (via.sr_bits < 8 && via_sr_mode() == SR_OUT_T2) {
        // The common transfer, shifting out under timer 2 for dashed lines and raster
        // text: up to the first shift whose bit differs from BLANK's level, or else the
        // one that raises an enabled flag, which the processor sees.
        const int32_t left = 8 - via.sr_bits;
        const int32_t same_bits = std::countl_zero(static_cast<uint8_t>(via.sr ^ (via.sr_out ? 0xFF : 0x00)));
        const bool flag_on = via.ier & IFR_SR;
        if (same_bits < left)
            quiet = std::min(quiet, via_edge_cycle(same_bits + 1) - 1);
        else if (flag_on)
            quiet = std::min(quiet, via_edge_cycle(left) - 1);
        if (flag_on) seen = std::min(seen, via_edge_cycle(left) - 1);
    } else if (via.sr_bits < 8) {
        const int mode = via_sr_mode();
        // Clocked every cycle, shift k comes in cycle k; under timer 2 at its edges.
        const bool every_cycle = mode == SR_IN_CLOCK || mode == SR_OUT_CLOCK;
        const int32_t shifts = via_quiet_shifts(mode);
        if (shifts != VIA_QUIET_FOREVER) quiet = std::min(quiet, every_cycle ? shifts : via_edge_cycle(shifts + 1) - 1);
        // Of the shifts only the one that raises an enabled flag is seen by the processor.
        if ((via.ier & IFR_SR) && via_sr_flag_due()) seen = std::min(seen, via_sr_flag_cycles() - 1);
    }
    // A pulse ends at the end of the next cycle: that cycle is not like the others.
    if (via_pulse_low()) quiet = 0;
    return {quiet, seen};
}

// The shift clock divider n cycles on, n past its count: it expires after sr_divider + 1
// cycles, then every T2L-L + 1 cycles, and each expiry toggles the phase; those that
// find it set are shift edges, whose number this returns. With `shifting`, a latch of
// 0, an expiry every cycle, is counted without a division: the raster text's clock.
[[gnu::always_inline]] static inline uint32_t via_divider_edges(uint32_t cycles, bool shifting) {
    const uint32_t period = via.t2_latch_lo + 1u;
    uint32_t after_first = cycles - via.sr_divider - 1u;
    uint32_t expiries = 1u;
    if (shifting && period == 1u) {
        expiries += after_first;
        after_first = 0;
    } else if (after_first >= period) {
        expiries += after_first / period;
        after_first %= period;
    }
    const uint32_t edges = via.sr_phase ? (expiries + 1u) / 2u : expiries / 2u;
    via.sr_divider = static_cast<uint8_t>(via.t2_latch_lo - after_first);
    via.sr_phase ^= static_cast<uint8_t>(expiries & 1u);
    return edges;
}

// A shift register moved by k quiet shift clocks at once. A transfer stops after its
// eighth shift, which raises the flag.
[[gnu::always_inline]] static inline void via_shift_by(int mode, uint32_t k) {
    const uint32_t counted = std::min<uint32_t>(k, 8u - via.sr_bits);
    switch (mode) {
    case SR_IN_T2:
    case SR_IN_CLOCK: via.sr = static_cast<uint8_t>(via.sr << counted); break;
    case SR_OUT_FREE_T2:
        k &= 7;
        via.sr = static_cast<uint8_t>(via.sr << k | via.sr >> ((8 - k) & 7));
        return;
    case SR_OUT_T2:
    case SR_OUT_CLOCK: via.sr = static_cast<uint8_t>(via.sr << counted | via.sr >> ((8 - counted) & 7)); break;
    default: return;
    }
    via.sr_bits = static_cast<uint8_t>(via.sr_bits + counted);
    if (via.sr_bits == 8) via_raise(IFR_SR);
}

// n cycles on, as via_advance_far; returns the shift edges of timer 2 it clocked, 0
// outside a transfer under timer 2.
[[gnu::always_inline]] static inline uint32_t via_advance_edges(uint32_t cycles, int mode) {
    // A shift clocked every cycle moves by n bits, none of them one that changes BLANK
    // or raises the flag.
    if (via.sr_bits < 8 && (mode == SR_IN_CLOCK || mode == SR_OUT_CLOCK)) via_shift_by(mode, cycles);
    via_count_timers(cycles);
    if (cycles <= via.sr_divider) {
        via.sr_divider = static_cast<uint8_t>(via.sr_divider - cycles);
        return 0;
    }
    if (via.sr_bits < 8 && (mode == SR_IN_T2 || mode == SR_OUT_FREE_T2 || mode == SR_OUT_T2)) {
        const uint32_t edges = via_divider_edges(cycles, true);
        via_shift_by(mode, edges);
        return edges;
    }
    // With no transfer under timer 2 only the divider and its phase move.
    via_divider_edges(cycles, false);
    return 0;
}

void via_advance_shifting(int32_t n, const ViaShifts &shifts) {
    const int mode = via_sr_mode();
    const uint8_t sr = via.sr;
    if (shifts.count == 0 || (mode != SR_OUT_T2 && mode != SR_OUT_FREE_T2)) {
        const int32_t done = n < shifts.first ? 0 : std::min(shifts.count, (n - shifts.first) / shifts.period + 1);
        via_advance(n);
        if (done) via.sr_out = (sr >> (8 - done)) & 1;
        return;
    }
    // Shifting out under timer 2, the common case of dashed lines and raster text: the
    // edges counted once, for the shifts and for the bit they leave on CB2.
    const uint32_t done = std::min<uint32_t>(via_advance_edges(static_cast<uint32_t>(n), mode), shifts.count);
    if (done) via.sr_out = (sr >> (8 - done)) & 1;
}

void via_advance_far(int32_t n) { via_advance_edges(static_cast<uint32_t>(n), via_sr_mode()); }
