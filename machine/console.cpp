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
void (*machine_render_hook)();

constexpr int BLOCK_IO = 6;      // 0xC000-0xDFFF
constexpr int BLOCK_SYSTEM = 7;  // 0xE000-0xFFFF
constexpr uint16_t IO_RAM_SELECT = 0x0800;
constexpr uint16_t IO_VIA_SELECT = 0x1000;
constexpr uint16_t CARTRIDGE_END = 0x7FFF;

// ---------------------------------------------------------------- owed cycles

static int32_t machine_owed;   // cycles the processor has run that the VIA and beam have not
static int32_t machine_quiet;  // cycles from the settled state known to be quiet; -1 = not known
constexpr int32_t QUIET_NOT_KNOWN = -1;

[[gnu::always_inline]] static inline int32_t machine_quiet_cycles() { return std::min(via_quiet(), beam_quiet(machine_beam_controls())); }

static void machine_know_quiet() {
    if (machine_quiet == QUIET_NOT_KNOWN) machine_quiet = machine_quiet_cycles();
}

// The owed cycles, each exactly as machine_cycle would make it: quiet stretches in
// one go, the cycle of an event on its own.
static void machine_settle_owed() {
    if (machine_owed == 0) return;
    int32_t owed = machine_owed;
    int32_t quiet = machine_quiet;
    machine_owed = 0;
    while (owed > 0) {
        if (quiet == QUIET_NOT_KNOWN) quiet = machine_quiet_cycles();
        if (quiet == 0) {
            machine_cycle();
            owed--;
            quiet = QUIET_NOT_KNOWN;
            continue;
        }
        const int32_t run = std::min(quiet, owed);
        // The beam first: it reads the VIA's levels, which hold through the stretch.
        beam_advance(run, machine_beam_controls());
        via_advance(run);
        owed -= run;
        quiet -= run;
    }
    machine_quiet = quiet;
}

// Before an access, the steps of the processor's current run that have finished are
// owed too: settled, they bring the chips to the start of the accessing instruction.
static void machine_catch_up() {
    machine_owed += cpu_run_cycles;
    machine_settle_owed();
    machine_owed = -cpu_run_cycles;
}

static int32_t machine_run_bound;  // the current run's end for the budget and the frame boundary
static int machine_run_irq;        // the IRQ line the current run was started with

// The processor may run on while its owed cycles stay quiet: up to the step that
// owes one more, or that ends the budget or crosses the frame boundary.
static void machine_bound_run() {
    const int64_t quiet_left = int64_t(machine_quiet) - machine_owed + 1;
    cpu_run_limit = int32_t(std::min<int64_t>(machine_run_bound, quiet_left));
}

// After an access that changed anything: the quiet stretch from the state it left,
// and the end of the processor's run if the IRQ line has changed.
static void machine_recheck() {
    machine_quiet = machine_quiet_cycles();
    machine_bound_run();
    // The line is sampled once per step: a change is seen from the next one.
    if ((via.ifr & IFR_IRQ) != machine_run_irq) cpu_run_limit = 0;
}

// ---------------------------------------------------------------- the VIA's ports

// Port A's pins: the sound chip drives them during its read cycle, else ORA does.
static uint8_t machine_port_a_pins() {
    const uint8_t bus = (via.orb & ORB_PSG_BUS) >> ORB_PSG_BUS_SHIFT;
    return bus == PSG_BUS_READ ? psg_bus_read() : via.ora;
}

// Every port write repeats the sound chip's bus cycle, then feeds the multiplexer.
static void machine_ports_written() {
    psg_bus(static_cast<uint8_t>((via.orb & ORB_PSG_BUS) >> ORB_PSG_BUS_SHIFT), via.ora);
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

uint8_t machine_via_read(int reg) {
    const ViaReadNeed need = via_read_needs[reg & 0xF];
    // A read that needs nothing returns the same until something happens: the
    // processor may count the rounds of a loop that only polls it. The others may not.
    if (need != READ_ANY_TIME) {
        cpu_side_effects = 1;
        machine_catch_up();
    }
    const uint8_t value = via_read(reg & 0xF, machine_port_a_pins(), beam.compare_bit);
    if (need == READ_CHANGES) machine_recheck();
    return value;
}

void machine_via_write(int reg, uint8_t value) {
    machine_catch_up();
    reg &= 0xF;
    via_write(reg, value);
    if (reg == VIA_ORA || reg == VIA_ORA_NH) beam_dac(value);
    if (reg == VIA_ORB || reg == VIA_ORA || reg == VIA_ORA_NH) machine_ports_written();
    machine_recheck();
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
    bus_read = machine_read;
    bus_write = machine_write;
    machine_map_pages();
    cpu_reset();
}

void machine_run(int32_t cycles) {
    int32_t budget = cycles;
    // Anything may have changed the machine between calls.
    machine_quiet = QUIET_NOT_KNOWN;
    while (budget > 0) {
        // Until the run ends nothing that the board does after a step can happen.
        machine_know_quiet();
        machine_run_bound = std::min(budget, frame_countdown + 1);
        machine_run_irq = via.ifr & IFR_IRQ;
        machine_bound_run();
        const int32_t n = cpu_run(machine_run_irq, 0);
        machine_owed += n;
        machine_know_quiet();
        if (machine_owed > machine_quiet) machine_settle_owed();
        budget -= n;
        frame_countdown -= n;
        // The boundary falls after the instruction that crossed it.
        if (frame_countdown < 0) {
            machine_settle_owed();
            frame_countdown += FRAME_CYCLES;
            if (machine_render_hook) machine_render_hook();
            vector_frame_end();
            machine_quiet = QUIET_NOT_KNOWN;
        }
    }
    machine_settle_owed();
}
