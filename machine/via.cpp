// The VIA's register reads and writes, with their side effects on the timers, the
// interrupt flags, the handshake lines, the sound chip's bus and the beam circuitry.
#include "machine/via.h"

#include <algorithm>
#include <bit>

#include "cpu/cpu.h"
#include "machine/beam.h"
#include "machine/psg.h"
#include "machine/scheduler.h"

ViaState via;

void via_reset() {
    via = ViaState{};
    via.t1_pb7 = ORB_PB7;
    via.sr_bits = 8;
    via.ca2 = 1;
    via.cb2 = 1;
}

static bool via_handshakes(uint8_t control) { return control == PCR_HANDSHAKE || control == PCR_PULSE; }

// Port B as the CPU sees it: the comparator in bit 5, timer 1's output in bit 7
// while it drives PB7.
static uint8_t via_port_b() {
    if (via.acr & ACR_PB7_T1) return (via.orb & 0x5F) | via.t1_pb7 | beam.compare_bit;
    return (via.orb & 0xDF) | beam.compare_bit;
}

// Port A: the sound chip drives the bus during its read cycle.
static uint8_t via_port_a() {
    if ((via.orb & ORB_PSG_BUS) == PSG_BUS_READ) return psg_get(psg_select);
    return via.ora;
}

// What a read needs from the scheduler. In the cycles it lets pass in one go only the
// counters and the shift clock move, so most reads need nothing.
enum ViaReadNeed : uint8_t {
    READ_ANY_TIME,  // the value and its effects do not depend on the lagging cycles
    READ_COUNTER,   // the counter has to be current
    READ_CHANGES,   // current state first, and the read changes what comes next
};

static const ViaReadNeed via_read_needs[16] = {
    READ_ANY_TIME, READ_CHANGES,  READ_ANY_TIME, READ_ANY_TIME,  // ORB ORA DDRB DDRA
    READ_CHANGES,  READ_COUNTER,  READ_ANY_TIME, READ_ANY_TIME,  // T1C-L T1C-H T1L-L T1L-H
    READ_CHANGES,  READ_COUNTER,  READ_CHANGES,  READ_ANY_TIME,  // T2C-L T2C-H SR ACR
    READ_ANY_TIME, READ_ANY_TIME, READ_ANY_TIME, READ_ANY_TIME,  // PCR IFR IER ORA
};

static uint8_t via_read_register(int reg) {
    switch (reg) {
    case VIA_ORB: return via_port_b();
    case VIA_ORA:
        if (via_handshakes(via_ca2_control())) via.ca2 = 0;
        return via_port_a();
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
    default: return via_port_a();  // VIA_ORA_NH
    }
}

uint8_t via_read(int reg) {
    const ViaReadNeed need = via_read_needs[reg & 0xF];
    // Such a read returns the same until something happens: the processor may count
    // the rounds of a loop that only polls it.
    if (need == READ_ANY_TIME) cpu_read_pure = 1;
    if (need != READ_ANY_TIME) machine_catch_up();
    const uint8_t value = via_read_register(reg);
    if (need == READ_CHANGES) machine_recheck();
    return value;
}

// Port A feeds the sound chip's bus first, then the DAC and the multiplexer.
static void via_write_port_a(uint8_t value) {
    via.ora = value;
    psg_port_update(machine_time);
    beam.dac = value ^ 0x80;
    beam_mux_update();
}

static void via_write_register(int reg, uint8_t value) {
    switch (reg) {
    case VIA_ORB:
        via.orb = value;
        psg_port_update(machine_time);
        beam_mux_update();
        if (via_handshakes(via_cb2_control())) via.cb2 = 0;
        break;
    case VIA_ORA:
        if (via_handshakes(via_ca2_control())) via.ca2 = 0;
        via_write_port_a(value);
        break;
    case VIA_DDRB: via.ddrb = value; break;
    case VIA_DDRA: via.ddra = value; break;
    case VIA_T1CL: via.t1_latch_lo = value; break;
    case VIA_T1CH:
        // Only the high-byte write loads the counter from both latches and starts it.
        via.t1_latch_hi = value;
        via.t1_counter = static_cast<uint16_t>(via.t1_latch_hi << 8 | via.t1_latch_lo);
        via.ifr &= static_cast<uint8_t>(~IFR_T1);
        via.t1_running = 1;
        via.t1_armed = 1;
        via.t1_pb7 = 0;
        via_update_irq();
        break;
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
    case VIA_SR:
        via.sr = value;
        via.ifr &= static_cast<uint8_t>(~IFR_SR);
        via.sr_bits = 0;
        via.sr_phase = 1;
        via_update_irq();
        break;
    case VIA_ACR: via.acr = value; break;
    case VIA_PCR:
        via.pcr = value;
        via.ca2 = via_ca2_control() == PCR_LOW ? 0 : 1;
        via.cb2 = via_cb2_control() == PCR_LOW ? 0 : 1;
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
    default:  // VIA_ORA_NH
        via_write_port_a(value);
        break;
    }
}

void via_write(int reg, uint8_t value) {
    machine_catch_up();
    via_write_register(reg, value);
    machine_recheck();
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
    switch ((via.acr & ACR_SR_MODE) >> ACR_SR_SHIFT) {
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

int32_t via_quiet_cycles() {
    // A pulse ends at the end of the next cycle: that cycle is not like the others.
    if (via_ca2_control() == PCR_PULSE && !via.ca2) return 0;
    if (via_cb2_control() == PCR_PULSE && !via.cb2) return 0;
    // A counter that reads c expires in the (c + 1)th cycle from now.
    int32_t quiet = VIA_QUIET_FOREVER;
    if (via.t1_running && ((via.acr & ACR_T1_FREE_RUN) || via.t1_armed)) quiet = via.t1_counter;
    if (via.t2_running && !(via.acr & ACR_T2_PULSES) && via.t2_armed) quiet = std::min<int32_t>(quiet, via.t2_counter);
    if (via.sr_bits < 8) {
        // The shift that makes the eighth bit raises the flag: the ones before it may pass.
        const int32_t before_flag = 7 - via.sr_bits;
        switch ((via.acr & ACR_SR_MODE) >> ACR_SR_SHIFT) {
        case SR_IN_CLOCK: quiet = std::min(quiet, before_flag); break;
        // Shifting out every cycle, BLANK holds while the bits coming out equal the last one.
        case SR_OUT_CLOCK: {
            const uint8_t differs = static_cast<uint8_t>(via.sr ^ (via.sr_out ? 0xFF : 0x00));
            quiet = std::min({quiet, before_flag, int32_t(std::countl_zero(differs))});
            break;
        }
        // These shift only when the divider expires, in the (sr_divider + 1)th cycle.
        case SR_IN_T2:
        case SR_OUT_FREE_T2:
        case SR_OUT_T2: quiet = std::min<int32_t>(quiet, via.sr_divider); break;
        default: break;
        }
    }
    return quiet;
}

void via_skip(int32_t n) {
    const uint32_t cycles = static_cast<uint32_t>(n);
    // A shift clocked every cycle moves by n bits (fewer than 8, none of them the last).
    if (via.sr_bits < 8) {
        const int mode = (via.acr & ACR_SR_MODE) >> ACR_SR_SHIFT;
        if (mode == SR_IN_CLOCK) {
            via.sr = static_cast<uint8_t>(via.sr << n);
            via.sr_bits = static_cast<uint8_t>(via.sr_bits + n);
        } else if (mode == SR_OUT_CLOCK) {
            via.sr = static_cast<uint8_t>(via.sr << n | via.sr >> (8 - n));
            via.sr_bits = static_cast<uint8_t>(via.sr_bits + n);
        }
    }
    // Any expiry in the stretch is one that does nothing: the counters just wrap.
    if (via.t1_running) via.t1_counter = static_cast<uint16_t>(via.t1_counter - cycles);
    if (via.t2_running && !(via.acr & ACR_T2_PULSES)) via.t2_counter = static_cast<uint16_t>(via.t2_counter - cycles);
    if (cycles <= via.sr_divider) {
        via.sr_divider = static_cast<uint8_t>(via.sr_divider - cycles);
        return;
    }
    // The divider expires after sr_divider + 1 cycles, then every T2L-L + 1 cycles,
    // and each expiry toggles the phase.
    const uint32_t period = via.t2_latch_lo + 1u;
    uint32_t after_first = cycles - via.sr_divider - 1u;
    uint32_t expiries = 1u;
    if (after_first >= period) {
        expiries += after_first / period;
        after_first %= period;
    }
    via.sr_divider = static_cast<uint8_t>(via.t2_latch_lo - after_first);
    via.sr_phase ^= static_cast<uint8_t>(expiries & 1u);
}
