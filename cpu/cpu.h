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

// One byte per hook call; words big-endian, two byte accesses in a fixed order.
uint8_t cpu_read8(uint16_t address);
void cpu_write8(uint16_t address, uint8_t value);
uint16_t cpu_read16(uint16_t address);
void cpu_write16(uint16_t address, uint16_t value);
void cpu_push8(uint16_t &sp, uint8_t value);
uint8_t cpu_pull8(uint16_t &sp);
void cpu_push16(uint16_t &sp, uint16_t value);
uint16_t cpu_pull16(uint16_t &sp);
uint8_t cpu_fetch8();
uint16_t cpu_fetch16();
uint16_t get_d();
void set_d(uint16_t value);
uint16_t ea_direct();
uint16_t ea_extended();

void cpu_reset();
// Enters at most one interrupt, then runs one instruction (or one wait cycle);
// returns the cycles used. irq and firq are line levels, nonzero = asserted.
int cpu_step(int irq, int firq);
