// The Motorola 6809: its register set, the two bus hooks through which it reaches
// memory, reset and the instruction step. The processor knows no memory map: every
// access is one byte through bus_read or bus_write.
#pragma once
#include <cstdint>

struct CpuState {
    uint8_t a;    // accumulator A, high byte of D
    uint8_t b;    // accumulator B, low byte of D
    uint16_t x;   // index register X
    uint16_t y;   // index register Y
    uint16_t u;   // user stack pointer
    uint16_t s;   // hardware stack pointer
    uint16_t pc;  // program counter
    uint8_t dp;   // direct page: high byte of direct addresses
    uint8_t cc;   // condition codes E F H I N Z V C
};

extern CpuState cpu;
// 0 running, 1 waiting after SYNC, 2 waiting after CWAI with the registers stacked.
extern int cpu_wait;

extern uint8_t (*bus_read)(uint16_t address);
extern void (*bus_write)(uint16_t address, uint8_t value);

// The reset vector: the big-endian word the processor starts from.
constexpr uint16_t VEC_RESET = 0xFFFE;

// A shortcut that the owner of the hooks may install: for each 256-byte page, the
// bytes that bus_read would return (or that bus_write would store to) when the page
// is plain memory, or null where the hook has to be called. A page is listed only
// if the hook would do nothing but that read or store. The map holds for the two
// hooks it was made for; cpu_step, cpu_run and cpu_reset forget it once others are
// installed. Code that installs other hooks and then calls the primitives below
// directly, with no step or reset in between, calls cpu_pages_clear() first.
struct CpuPageMap {
    uint8_t (*read_hook)(uint16_t);
    void (*write_hook)(uint16_t, uint8_t);
    const uint8_t *read[256];
    uint8_t *write[256];
    int pure_loops;  // the hooks' owner lets cpu_run count the rounds of loops without effects
};

extern CpuPageMap cpu_pages;

// Empties the map and ties it to the hooks installed now.
void cpu_pages_clear();

[[gnu::always_inline]] inline void cpu_pages_check() {
    if (cpu_pages.read_hook != bus_read || cpu_pages.write_hook != bus_write) cpu_pages_clear();
}

// What the accesses since cpu_run last looked have done beyond returning bytes: set
// by every write, by every fault report, and by the hooks' owner for a read that
// changes anything or whose value may change before the run's limit. Only an owner
// that sets pure_loops in the page map promises to do so.
extern int cpu_side_effects;

// One byte per access; words big-endian, two byte accesses in a fixed order:
// ascending addresses for reads, writes, fetches and pulls, descending for pushes.
// These sit on the hot path of every instruction, hence inline, and forced so: in
// the large dispatch switch the compiler would otherwise stop inlining them.

[[gnu::always_inline]] inline uint8_t cpu_read8(uint16_t address) {
    if (const uint8_t *page = cpu_pages.read[address >> 8]) return page[address & 0xFF];
    return bus_read(address);
}

[[gnu::always_inline]] inline void cpu_write8(uint16_t address, uint8_t value) {
    cpu_side_effects = 1;
    if (uint8_t *page = cpu_pages.write[address >> 8])
        page[address & 0xFF] = value;
    else
        bus_write(address, value);
}

[[gnu::always_inline]] inline uint16_t cpu_read16(uint16_t address) {
    // Both bytes in one plain page: nothing runs between the two reads, so one
    // look-up serves them.
    if ((address & 0xFF) != 0xFF)
        if (const uint8_t *page = cpu_pages.read[address >> 8])
            return uint16_t(page[address & 0xFF] << 8 | page[(address & 0xFF) + 1]);
    uint8_t high = cpu_read8(address);
    uint8_t low = cpu_read8(uint16_t(address + 1));
    return uint16_t(high << 8 | low);
}

// A word whose two bytes lie in one plain page, stored with one look-up (their order
// does not matter there); false, storing nothing, where a byte needs the hook.
[[gnu::always_inline]] inline bool cpu_write16_paged(uint16_t address, uint16_t value) {
    if ((address & 0xFF) == 0xFF) return false;
    uint8_t *page = cpu_pages.write[address >> 8];
    if (!page) return false;
    cpu_side_effects = 1;
    page[address & 0xFF] = uint8_t(value >> 8);
    page[(address & 0xFF) + 1] = uint8_t(value);
    return true;
}

[[gnu::always_inline]] inline void cpu_write16(uint16_t address, uint16_t value) {
    if (cpu_write16_paged(address, value)) return;
    cpu_write8(address, uint8_t(value >> 8));
    cpu_write8(uint16_t(address + 1), uint8_t(value));
}

// The stack grows downwards: a push pre-decrements, a pull post-increments.
[[gnu::always_inline]] inline void cpu_push8(uint16_t &sp, uint8_t value) {
    sp = uint16_t(sp - 1);
    cpu_write8(sp, value);
}

[[gnu::always_inline]] inline uint8_t cpu_pull8(uint16_t &sp) {
    uint8_t value = cpu_read8(sp);
    sp = uint16_t(sp + 1);
    return value;
}

// Low byte first, so the word lies big-endian with the pointer at its high byte.
[[gnu::always_inline]] inline void cpu_push16(uint16_t &sp, uint16_t value) {
    const uint16_t high = uint16_t(sp - 2);
    if (cpu_write16_paged(high, value)) {
        sp = high;
        return;
    }
    cpu_push8(sp, uint8_t(value));
    cpu_push8(sp, uint8_t(value >> 8));
}

[[gnu::always_inline]] inline uint16_t cpu_pull16(uint16_t &sp) {
    uint16_t value = cpu_read16(sp);
    sp = uint16_t(sp + 2);
    return value;
}

[[gnu::always_inline]] inline uint8_t cpu_fetch8() {
    uint8_t value = cpu_read8(cpu.pc);
    cpu.pc = uint16_t(cpu.pc + 1);
    return value;
}

[[gnu::always_inline]] inline uint16_t cpu_fetch16() {
    uint16_t value = cpu_read16(cpu.pc);
    cpu.pc = uint16_t(cpu.pc + 2);
    return value;
}

[[gnu::always_inline]] inline uint16_t get_d() { return uint16_t(cpu.a << 8 | cpu.b); }

[[gnu::always_inline]] inline void set_d(uint16_t value) {
    cpu.a = uint8_t(value >> 8);
    cpu.b = uint8_t(value);
}

// Where the step takes an instruction's bytes from. FetchMapped: byte by byte as
// above, through the page map or the hooks. FetchPage: by their offsets in a page
// that the step found holds the whole instruction, plain memory or a copy of it.
// The bytes are the same, as an instruction reads all of its own bytes before it
// touches any data, so no hook runs between them.
struct FetchMapped {};
struct FetchPage {
    const uint8_t *page;
};

[[gnu::always_inline]] inline uint8_t cpu_fetch8(FetchMapped) { return cpu_fetch8(); }
[[gnu::always_inline]] inline uint16_t cpu_fetch16(FetchMapped) { return cpu_fetch16(); }

[[gnu::always_inline]] inline uint8_t cpu_fetch8(FetchPage from) {
    const uint16_t pc = cpu.pc;
    cpu.pc = uint16_t(pc + 1);
    return from.page[pc & 0xFF];
}

[[gnu::always_inline]] inline uint16_t cpu_fetch16(FetchPage from) {
    const uint16_t pc = cpu.pc;
    cpu.pc = uint16_t(pc + 2);
    return uint16_t(from.page[pc & 0xFF] << 8 | from.page[(pc & 0xFF) + 1]);
}

// The operand bytes of these two forms are already in the instructions' base
// cycle counts, so neither adds cycles.
template <class Fetch = FetchMapped>
[[gnu::always_inline]] inline uint16_t ea_direct(Fetch from = {}) {
    return uint16_t(cpu.dp << 8 | cpu_fetch8(from));
}
template <class Fetch = FetchMapped>
[[gnu::always_inline]] inline uint16_t ea_extended(Fetch from = {}) {
    return cpu_fetch16(from);
}

// Clears the registers, masks FIRQ and IRQ, and loads PC from the reset vector
// through the hooks, which must already be installed.
void cpu_reset();
// Enters at most one interrupt, then runs one instruction (or one wait cycle);
// returns the cycles used. irq and firq are line levels, nonzero = asserted.
int cpu_step(int irq, int firq);

// Steps as cpu_step does, the lines held as given, until the steps have used at
// least cpu_run_limit cycles; returns the cycles used. The same as calling cpu_step
// that many times, without the cost of a call per instruction. The limit is set
// before the call and may be moved by a device during an access: 0 ends the run
// once the current instruction ends. A loop that comes back to exactly the state it
// left, with no side effect on the way, would go round the same way until the limit:
// its rounds before the limit are counted, not run, when the page map allows it: the
// hooks' owner then keeps what a pure read returns unchanged until the limit.
int32_t cpu_run(int irq, int firq);
extern int32_t cpu_run_limit;
// The cycles of the steps the current cpu_run has finished so far; 0 outside it.
extern int32_t cpu_run_cycles;
