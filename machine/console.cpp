// The board: the address decoder, the reset of every part, the chips' wiring, and the
// run loop that settles the chips' owed cycles at each access that could see them.
#include "machine/console.h"

#include <algorithm>
#include <cstring>

#include "cpu/cpu.h"
#include "machine/psg.h"
#include "machine/vector.h"

uint8_t system_rom[SYSTEM_ROM_SIZE];
uint8_t cartridge_rom[CARTRIDGE_ROM_SIZE];
uint8_t ram[RAM_SIZE];
int32_t frame_countdown = FRAME_CYCLES;
int64_t machine_frames;
int64_t machine_time;
void (*machine_render_hook)();

constexpr int BLOCK_IO = 6;      // 0xC000-0xDFFF
constexpr int BLOCK_SYSTEM = 7;  // 0xE000-0xFFFF
constexpr uint16_t IO_RAM_SELECT = 0x0800;
constexpr uint16_t IO_VIA_SELECT = 0x1000;
constexpr uint16_t CARTRIDGE_END = 0x7FFF;

// ---------------------------------------------------------------- owed cycles

// Time in cycles from the start of the current machine_run call: the processor's
// finished runs, and how far each chip has been brought. A chip may lag behind the
// processor, and the two chips behind each other, while they are quiet: each end
// is the time up to which its chip, left alone from where it is, changes nothing
// but its counters and position. The beam's end holds while the VIA's levels do,
// that is up to the VIA's end, so either chip may be brought to any time up to
// the earlier of the two ends in one go. The processor need stop only where it could
// see something change: at the VIA's seen end, which the beam, the shifts and the
// pulses do not move; it may run on past the quiet ends while the chips lag behind.
static int64_t machine_clock;
static int64_t via_at, beam_at;
static int64_t via_end, beam_end, via_seen_end;
// The ends of the VIA's parts other than timer 1 (timer 2, the shift register), where
// known: the ends a start of timer 1 found while it stood idle. They hold through
// timer 1's start and its expiry, which then need only timer 1's end worked out.
static int64_t via_others_end, via_others_seen_end;
constexpr int64_t END_NOT_KNOWN = -1;

static void machine_forget_ends() { via_end = beam_end = via_others_end = END_NOT_KNOWN; }

// The VIA's ends from the others' and timer 1's, with no pulse low.
static inline void machine_know_timer1_end() {
    const int64_t timer1_end = via_at + via_quiet_timer1();
    via_seen_end = std::min(timer1_end, via_others_seen_end);
    via_end = std::min(timer1_end, via_others_end);
}

[[gnu::noinline]] static void machine_know_via_ends_from_others() {
    machine_know_timer1_end();
    // A pulse ends at the end of the next cycle: that cycle is not like the others.
    if (via_pulse_low()) via_end = via_at;
}

[[gnu::always_inline]] static inline void machine_know_via_ends() {
    if (via_others_end != END_NOT_KNOWN) {
        machine_know_via_ends_from_others();
        return;
    }
    const ViaQuiet q = via_quiet();
    via_end = via_at + q.quiet;
    via_seen_end = via_at + q.seen;
}

static inline void machine_know_beam_end() { beam_end = beam_at + beam_quiet(machine_beam_controls()); }

// After a cycle the beam stepped with controls c that still hold: a segment left open
// with ZERO released runs on with the step and brightness it has just been given,
// which is beam_quiet's answer without the query.
static inline void machine_know_stepped_beam_end(BeamControls c) {
    beam_end = beam_at + (c.zero && beam.seg_open ? BEAM_QUIET_FOREVER : beam_quiet(c));
}

// The beam's cycle at time t, with the levels the VIA puts out then, and its end after it.
static inline void machine_beam_cycle(int64_t t) {
    const BeamControls c = machine_beam_controls();
    beam_step(c);
    beam_at = t + 1;
    machine_know_stepped_beam_end(c);
}

[[gnu::noinline]] static void machine_know_ends() {
    if (via_end == END_NOT_KNOWN) machine_know_via_ends();
    if (beam_end == END_NOT_KNOWN) machine_know_beam_end();
}

static inline int64_t machine_quiet_end() {
    if ((via_end | beam_end) < 0) machine_know_ends();
    return std::min(via_end, beam_end);
}

static inline void machine_bring_via(int64_t t) {
    if (t > via_at) via_advance(int32_t(t - via_at));
    via_at = t;
}

[[gnu::always_inline]] static inline void machine_bring_beam(int64_t t) {
    if (t > beam_at) beam_advance(int32_t(t - beam_at), machine_beam_controls());
    beam_at = t;
}

// At an event of the VIA's, both chips standing there: when what comes is a stretch of
// shifts that change BLANK and nothing else (no pulse waiting, nothing the processor
// could see), the shifts up to t or the VIA's seen end in one go, the beam following
// the levels they put out. False, changing nothing, where that is not so.
static bool machine_settle_shifts(int64_t t) {
    const int64_t stop = std::min(t, via_seen_end);
    // Clocked every cycle a transfer lasts eight cycles, too short to pay.
    const int mode = via_sr_mode();
    if (stop <= via_at || (mode != SR_OUT_T2 && mode != SR_OUT_FREE_T2) || via.sr_bits >= 8 || via_pulse_low())
        return false;
    const BeamControls c = machine_beam_controls();
    const bool rotates = mode == SR_OUT_FREE_T2;
    while (via_at < stop) {
        const ViaShifts s = via_shifts_out();
        int64_t n = stop - via_at;
        // A free-running rotation goes one turn at a time.
        if (rotates) n = std::min<int64_t>(n, s.first + 7 * s.period);
        beam_advance_blanked(int32_t(n), BeamControls{c.zero, c.ramp, via_cb2()},
                             BeamBlanking{s.first, s.period, s.bits, s.count});
        via_advance_shifting(int32_t(n), s);
        via_at += n;
    }
    beam_at = via_at;
    machine_forget_ends();
    return true;
}

// Both chips through every event before time t, each cycle exactly as machine_cycle
// would make it: quiet stretches in one go, the cycle of an event on its own. They are
// left within their quiet stretches, which reach t, and may stand behind it.
static void machine_settle_events(int64_t t) {
    for (;;) {
        const int64_t end = machine_quiet_end();
        if (t <= end) return;
        machine_bring_beam(end);
        if (end < via_end) {
            // A cycle of the beam's alone is a quiet one for the VIA: its levels hold
            // through it, and the VIA may stay behind with its ends as they are.
            machine_beam_cycle(end);
            continue;
        }
        // Timer 1's expiry with the VIA's other parts quiet through it, most events of the
        // drawing code: the VIA up to and through it in one go. Its shift register's stretch
        // cannot start here, as the processor sees the expiry.
        if (end < via_others_end && end - via_at == via.t1_counter && via_quiet_timer1() != VIA_QUIET_FOREVER &&
            !via_pulse_low()) {
            via_advance_to_timer1_expiry(int32_t(end + 1 - via_at));
            via_at = end + 1;
            machine_know_timer1_end();
            // With no pulse to end, the controls the beam is stepped with hold after it.
            machine_beam_cycle(end);
            continue;
        }
        machine_bring_via(end);
        if (machine_settle_shifts(t)) {
            // The shifts went on up to t: both chips stand there, their ends unknown.
            if (via_at == t) return;
            continue;
        }
        machine_cycle();
        via_at = beam_at = end + 1;
        // A cycle within the quiet stretch of the VIA's other parts leaves their ends,
        // and no pulse low.
        if (end < via_others_end)
            machine_know_timer1_end();
        else
            via_end = via_others_end = END_NOT_KNOWN;
        beam_end = END_NOT_KNOWN;
    }
}

// Both chips up to time t.
static void machine_settle(int64_t t) {
    machine_settle_events(t);
    machine_bring_beam(t);
    machine_bring_via(t);
}

// The time of an access: the processor's current run has finished the steps before
// the accessing instruction.
static inline int64_t machine_now() { return machine_clock + cpu_run_cycles; }

// What an access changes, and so which chips it needs brought to its time first and
// whose quiet stretch it ends: the VIA's (its timers, shift register and pulses), the
// beam's (its controls, rates and brightness).
enum ViaAccessEffect : uint8_t {
    CHANGES_NOTHING = 0,
    CHANGES_VIA = 1,
    CHANGES_BEAM = 2,
};

// The chips an access can see brought up to its time. Within the quiet stretch the
// other may stay behind.
[[gnu::always_inline]] static inline void machine_catch_up(uint8_t chips) {
    const int64_t now = machine_now();
    if (now > machine_quiet_end()) {
        machine_settle(now);
        return;
    }
    if (chips & CHANGES_BEAM) machine_bring_beam(now);
    if (chips & CHANGES_VIA) machine_bring_via(now);
}

static int32_t machine_run_bound;  // the current run's end for the budget and the frame boundary
static int machine_run_irq;        // the IRQ line the current run was started with

// The processor may run on while it could see no change: up to the step that starts
// after the VIA's seen end, or that ends the budget or crosses the frame boundary.
static inline void machine_bound_run() {
    if (via_end == END_NOT_KNOWN) machine_know_via_ends();
    const int64_t quiet_left = via_seen_end - machine_clock + 1;
    cpu_run_limit = int32_t(std::min<int64_t>(machine_run_bound, quiet_left));
}

// The line is sampled once per step: a change ends the run, to be seen from the next one.
static inline void machine_check_irq() {
    if ((via.ifr & IFR_IRQ) != machine_run_irq) cpu_run_limit = 0;
}

// After an access: the quiet stretches it ended, the processor's run bounded anew, and
// ended if the IRQ line has changed.
static void machine_recheck(uint8_t effect) {
    if (effect & CHANGES_VIA) via_end = via_others_end = END_NOT_KNOWN;
    if (effect & CHANGES_BEAM) beam_end = END_NOT_KNOWN;
    machine_bound_run();
    machine_check_irq();
}

// ---------------------------------------------------------------- the VIA's ports

// Port A's pins: the sound chip drives them during its read cycle, else ORA does.
static uint8_t machine_port_a_pins() {
    const uint8_t bus = (via.orb & ORB_PSG_BUS) >> ORB_PSG_BUS_SHIFT;
    return bus == PSG_BUS_READ ? psg_bus_read() : via.ora;
}

// Every port write repeats the sound chip's bus cycle, at the writing instruction's
// first cycle, then feeds the multiplexer.
static void machine_ports_written() {
    const uint8_t bus = (via.orb & ORB_PSG_BUS) >> ORB_PSG_BUS_SHIFT;
    // An inactive or read cycle stores nothing: the drawing code writes the ports with BDIR low.
    if (bus >= PSG_BUS_WRITE) psg_bus(bus, via.ora, machine_time + cpu_run_cycles);
    beam_mux_update(via.orb);
}

// What a read needs settled first. In the cycles the board lets pass in one go only
// the counters and the shift clock move, so most reads need nothing.
enum ViaReadNeed : uint8_t {
    READ_ANY_TIME,  // the value and its effects do not depend on the owed cycles
    READ_COUNTER,   // the counter has to be current
    READ_CHANGES,   // current state first, and the read changes what comes next
};

static const ViaReadNeed via_read_needs[16] = {
    READ_ANY_TIME, READ_CHANGES,  READ_ANY_TIME, READ_ANY_TIME,  // ORB ORA DDRB DDRA
    READ_CHANGES,  READ_COUNTER,  READ_ANY_TIME, READ_ANY_TIME,  // T1C-L T1C-H T1L-L T1L-H
    READ_CHANGES,  READ_COUNTER,  READ_CHANGES,  READ_ANY_TIME,  // T2C-L T2C-H SR ACR
    READ_ANY_TIME, READ_ANY_TIME, READ_ANY_TIME, READ_ANY_TIME,  // PCR IFR IER ORA
};

// IFR as it stands now. Within a quiet stretch only the shift register's flag may
// rise, while its interrupt is off, at a time known in advance: the VIA need not be
// brought up to date, and the value is final, as a pure read's is, once it has risen.
static uint8_t machine_read_ifr() {
    if (!via_sr_flag_due()) return via.ifr;
    if (via.ier & IFR_SR) {
        cpu_side_effects = 1;
        machine_catch_up(CHANGES_VIA);
        return via.ifr;
    }
    if (machine_now() >= via_at + via_sr_flag_cycles()) return via.ifr | IFR_SR;
    cpu_side_effects = 1;
    return via.ifr;
}

uint8_t machine_via_read(int reg) {
    reg &= 0xF;
    if (reg == VIA_IFR) return machine_read_ifr();
    const ViaReadNeed need = via_read_needs[reg];
    // A read that needs nothing returns the same until something happens: the
    // processor may count the rounds of a loop that only polls it. The others may not.
    if (need != READ_ANY_TIME) {
        cpu_side_effects = 1;
        machine_catch_up(need == READ_COUNTER ? CHANGES_VIA : CHANGES_VIA | CHANGES_BEAM);
    }
    const uint8_t value = via_read(reg, machine_port_a_pins(), beam.compare_bit);
    // ORA's handshake, a timer stopped (timer 1's PB7 rises), the shift restarted.
    if (need == READ_CHANGES) machine_recheck(CHANGES_VIA | CHANGES_BEAM);
    return value;
}

// What each register's write changes. The latches are read only at an expiry, which
// never falls in a quiet stretch. IFR and IER steer the IRQ line, and need the flags
// current: the shift register's may rise within a quiet stretch while IER leaves it off.
static const uint8_t via_write_effects[16] = {
    CHANGES_BEAM,                // ORB: the multiplexer and RAMP; CB2's handshake below
    CHANGES_BEAM,                // ORA: the DAC; CA2's handshake below
    CHANGES_NOTHING,             // DDRB
    CHANGES_NOTHING,             // DDRA
    CHANGES_NOTHING,             // T1C-L: the latch
    CHANGES_VIA | CHANGES_BEAM,  // T1C-H: timer 1 starts, its PB7 falls
    CHANGES_NOTHING,             // T1L-L
    CHANGES_NOTHING,             // T1L-H
    CHANGES_VIA,                 // T2C-L: also the shift clock's period
    CHANGES_VIA,                 // T2C-H
    CHANGES_VIA,                 // SR: its output changes only at the next shift
    CHANGES_VIA | CHANGES_BEAM,  // ACR: the modes, and the sources of RAMP and BLANK
    CHANGES_VIA | CHANGES_BEAM,  // PCR: CA2 and CB2
    CHANGES_VIA,                 // IFR
    CHANGES_VIA,                 // IER
    CHANGES_BEAM,                // ORA without handshake
};

// After a port write: whether the beam's quiet stretch, which reaches the write's time,
// holds as it was. A beam that stands still (RAMP off, or ZERO held) runs at no rate, so
// the rates and holds the write changed do not move it; what could is a change of its
// controls or brightness, which a port write makes only through a handshake line, PB7
// where ORB drives it, or the multiplexer sampling the brightness. The drawing code sets
// up every line so, the beam standing still between lines.
static inline bool machine_port_keeps_beam_end(int reg) {
    if ((via.orb & (ORB_MUX_CHANNEL | ORB_MUX_SWITCH)) == MUX_BRIGHTNESS << 1) return false;
    if (reg == VIA_ORB) {
        if (!(via.acr & ACR_PB7_T1) || via_handshakes(via_cb2_control())) return false;
    } else if (reg == VIA_ORA && via_handshakes(via_ca2_control())) {
        return false;
    }
    return via_pb7() || !via.ca2;
}

// A port: the VIA's counters may stay behind, as nothing they move is touched, and
// neither what the processor could see of the VIA nor the IRQ line changes, so the
// run's limit holds.
static void machine_port_write(int reg, uint8_t value) {
    machine_catch_up(CHANGES_BEAM);
    const bool pulse = via_write_port(reg, value);
    if (reg != VIA_ORB) beam_dac(value);
    machine_ports_written();
    // Else the beam stands at the write's time: its new quiet stretch is known now, which
    // spares the next access the query.
    if (!machine_port_keeps_beam_end(reg)) machine_know_beam_end();
    // A handshake that starts a pulse ends the VIA's quiet stretch here: the pulse
    // ends after the next cycle. One started by an earlier access at the same time
    // has ended it already.
    if (pulse) {
        machine_bring_via(machine_now());
        via_end = via_at;
    }
}

// A new transfer whose shifts, like those of the one before, neither change BLANK nor
// raise an enabled flag leaves the VIA's ends as they were: the drawing loops write
// the same pattern again and again while they wait for timer 1.
static void machine_sr_write(uint8_t value) {
    machine_catch_up(CHANGES_VIA);
    const bool quiet = via_sr_write_stays_quiet(value) && via_lines_forever();
    via_write_sr(value);
    // Quiet, the ends and so the run's limit hold; only the flag it cleared may move the line.
    if (quiet) {
        machine_check_irq();
        return;
    }
    // With its interrupt off no flag of the new transfer's is seen: the VIA's seen end, and
    // so the run's limit, hold, and the quiet stretch ends here at the latest. Most such
    // writes turn BLANK over in their first shift.
    if (!(via.ier & IFR_SR) && via_end != END_NOT_KNOWN) {
        via_end = via_at;
        via_others_end = END_NOT_KNOWN;
        machine_check_irq();
        return;
    }
    machine_recheck(CHANGES_VIA);
}

// CA2 and CB2: no pulse is low after a PCR write, and the VIA's ends do not depend on
// the lines otherwise, nor does IFR: with no pulse low before, the ends, the run's
// limit and the IRQ line all hold. Most PCR writes switch ZERO around the drawing.
static void machine_pcr_write(uint8_t value) {
    // Many write the value PCR already holds: with no pulse low and both lines already
    // at the levels the value gives them, the owed cycles run the same either side of
    // the write, and it needs no catch-up.
    const uint8_t ca2 = via_pcr_level((value >> PCR_CA2_SHIFT) & PCR_CONTROL_MASK);
    const uint8_t cb2 = via_pcr_level((value >> PCR_CB2_SHIFT) & PCR_CONTROL_MASK);
    if (ca2 == via.ca2 && cb2 == via.cb2 && !via_pulse_low()) {
        via.pcr = value;
        return;
    }
    machine_catch_up(CHANGES_VIA | CHANGES_BEAM);
    const bool pulse = via_pulse_low();
    via_write(VIA_PCR, value);
    if (pulse) {
        machine_recheck(CHANGES_VIA | CHANGES_BEAM);
        return;
    }
    machine_know_beam_end();
}

// Timer 1 started: of the VIA's ends only timer 1's changes. Started while it stood
// idle, with no pulse low, the VIA's ends are those of its other parts: they are kept
// for the start and the expiry to come. The drawing code starts it for every line.
static void machine_timer1_write(uint8_t value) {
    machine_catch_up(CHANGES_VIA | CHANGES_BEAM);
    const bool keeps = !via_pulse_low() && (via_others_end != END_NOT_KNOWN || via_quiet_timer1() == VIA_QUIET_FOREVER);
    if (keeps && via_others_end == END_NOT_KNOWN) {
        via_others_end = via_end;
        via_others_seen_end = via_seen_end;
    }
    via_write_timer1_high(value);
    // PB7 falls: the beam, standing at the write's time, has its new quiet stretch known
    // now, which spares the run's end the query.
    machine_know_beam_end();
    if (keeps)
        machine_know_timer1_end();
    else
        via_end = END_NOT_KNOWN;
    machine_bound_run();
    machine_check_irq();
}

void machine_via_write(int reg, uint8_t value) {
    reg &= 0xF;
    const uint8_t effect = via_write_effects[reg];
    if (effect == CHANGES_BEAM) {
        machine_port_write(reg, value);
    } else if (reg == VIA_SR) {
        machine_sr_write(value);
    } else if (reg == VIA_PCR) {
        machine_pcr_write(value);
    } else if (reg == VIA_T1CH) {
        machine_timer1_write(value);
    } else if (effect == CHANGES_NOTHING) {
        via_write(reg, value);
    } else {
        machine_catch_up(effect);
        via_write(reg, value);
        machine_recheck(effect);
    }
}

// ---------------------------------------------------------------- the decoder

uint8_t machine_read(uint16_t address) {
    switch (address >> 13) {
    case BLOCK_SYSTEM: return system_rom[address & 0x1FFF];
    case BLOCK_IO:
        // RAM wins a read where both chips are selected: the VIA sees only writes there.
        if (address & IO_RAM_SELECT) return ram[address & 0x3FF];
        if (address & IO_VIA_SELECT) return machine_via_read(address & 0xF);
        return MACHINE_OPEN_BUS;
    default:
        if (address > CARTRIDGE_END) return MACHINE_OPEN_BUS;
        return cartridge_rom[address];
    }
}

void machine_write(uint16_t address, uint8_t value) {
    // The VIA alone, by far the most written, in one test.
    constexpr uint16_t decoded = 0xE000 | IO_RAM_SELECT | IO_VIA_SELECT;
    if ((address & decoded) == (BLOCK_IO << 13 | IO_VIA_SELECT)) return machine_via_write(address & 0xF, value);
    if (address >> 13 != BLOCK_IO) return;
    if (address & IO_RAM_SELECT) ram[address & 0x3FF] = value;
    if (address & IO_VIA_SELECT) machine_via_write(address & 0xF, value);
}

// Open bus, as a page the processor may read directly.
static uint8_t machine_open_page[256];

// The decoder above, page by page, for the processor's shortcut: every page that
// reads as ROM, RAM or open bus, and the RAM pages that writes reach alone. The VIA's
// pages and the RAM pages whose writes also reach the VIA go through the hooks, as
// do the ROM pages, whose writes are dropped there.
static void machine_map_pages() {
    std::memset(machine_open_page, MACHINE_OPEN_BUS, sizeof machine_open_page);
    cpu_pages_clear();
    for (int page = 0; page < 256; page++) {
        const uint16_t address = static_cast<uint16_t>(page << 8);
        const uint8_t *read = machine_open_page;
        uint8_t *write = nullptr;
        switch (address >> 13) {
        case BLOCK_SYSTEM: read = system_rom + (address & 0x1FFF); break;
        case BLOCK_IO:
            if (address & IO_RAM_SELECT) {
                read = ram + (address & 0x3FF);
                if (!(address & IO_VIA_SELECT)) write = ram + (address & 0x3FF);
            } else if (address & IO_VIA_SELECT) {
                read = nullptr;
            }
            break;
        default:
            if (address <= CARTRIDGE_END) read = cartridge_rom + address;
            break;
        }
        cpu_pages.read[page] = read;
        cpu_pages.write[page] = write;
    }
    // Within a run of the processor, the only reads through the hooks that the board
    // calls pure return the same until the run's limit.
    cpu_pages.pure_loops = 1;
}

// ---------------------------------------------------------------- reset and run

void machine_reset() {
    for (int i = 0; i < RAM_SIZE; i++) ram[i] = static_cast<uint8_t>(i);
    psg_reset();
    via_reset();
    beam_reset();
    vector_reset();
    frame_countdown = FRAME_CYCLES;
    machine_frames = 0;
    bus_read = machine_read;
    bus_write = machine_write;
    machine_map_pages();
    cpu_reset();
}

void machine_run(int32_t cycles) {
    int32_t budget = cycles;
    // Anything may have changed the machine between calls; its time starts afresh.
    machine_clock = via_at = beam_at = 0;
    machine_forget_ends();
    while (budget > 0) {
        // Until the run ends nothing that the board does after a step can happen.
        machine_run_bound = std::min(budget, frame_countdown + 1);
        machine_run_irq = via.ifr & IFR_IRQ;
        machine_bound_run();
        const int32_t n = cpu_run(machine_run_irq, 0);
        machine_clock += n;
        machine_time += n;
        // The next run needs only the VIA's seen end past its start: the chips may stay
        // behind within their quiet stretches, to be brought at the next access.
        if (machine_clock > via_seen_end) machine_settle_events(machine_clock);
        budget -= n;
        frame_countdown -= n;
        // The boundary falls after the instruction that crossed it.
        if (frame_countdown < 0) {
            machine_settle(machine_clock);
            frame_countdown += FRAME_CYCLES;
            machine_frames++;
            if (machine_render_hook) machine_render_hook();
            vector_frame_end();
            machine_forget_ends();
        }
    }
    machine_settle(machine_clock);
    psg_sound_to(machine_time);
}
