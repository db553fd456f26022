// The AY-3-8912's register port: an eight-bit data bus and two bus-control pins,
// BDIR and BC1. Register 14 is the chip's I/O port, wired to both controllers' buttons. The
// writes also reach the sound generator (sound/), each at the cycle it happens.
#pragma once
#include <cstdint>

#include "sound/psg_registers.h"

// The bus cycle that BDIR and BC1 select, as the number BDIR * 2 + BC1.
constexpr uint8_t PSG_BUS_INACTIVE = 0;
constexpr uint8_t PSG_BUS_READ = 1;   // the chip drives the bus with the selected register
constexpr uint8_t PSG_BUS_WRITE = 2;  // the bus is stored in the selected register
constexpr uint8_t PSG_BUS_LATCH = 3;  // the bus selects a register, if below 16

// The sixteen registers as last written, as port A reads them back. Only the main
// thread touches them: the audio thread gets samples, not registers.
extern uint8_t psg_regs[PSG_REGISTERS];
extern int psg_select;  // register number last latched, 0..15

// Every register 0, every button released, register 0 selected; the generator too.
void psg_reset();
// The bus cycle that the control pins select, with `data` on the bus; `at` is the
// emulated cycle. The chip acts on levels: the board repeats the cycle whenever the
// pins or the bus change.
void psg_bus(uint8_t control, uint8_t data, int64_t at);
// What the chip drives onto the bus during a read cycle.
uint8_t psg_bus_read();
// The generator's sound made up to that emulated cycle.
void psg_sound_to(int64_t at);

inline uint8_t psg_get(int reg) { return psg_regs[reg]; }
inline void psg_set(int reg, uint8_t value) { psg_regs[reg] = value; }
