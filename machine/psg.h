// The AY-3-8912's register port: its data bus on VIA port A, BC1 and BDIR on port B
// bits 3 and 4. Register 14 is the chip's I/O port, wired to both controllers' buttons. The
// writes also reach the sound generator (sound/), each at the cycle it happens.
#pragma once
#include <cstdint>

#include "sound/psg_registers.h"

// Port B bits 4-3 (BDIR, BC1): the bus cycle the chip sees. The bus is level
// triggered: every port write repeats the cycle that port B selects.
constexpr uint8_t ORB_PSG_BUS = 0x18;
constexpr uint8_t PSG_BUS_INACTIVE = 0x00;
constexpr uint8_t PSG_BUS_READ = 0x08;   // port A reads return the selected register
constexpr uint8_t PSG_BUS_WRITE = 0x10;  // port A is stored in the selected register
constexpr uint8_t PSG_BUS_LATCH = 0x18;  // port A selects a register, if below 16

// The sixteen registers as last written, as port A reads them back. Only the main
// thread touches them: the audio thread gets samples, not registers.
extern uint8_t psg_regs[PSG_REGISTERS];
extern int psg_select;  // register number last latched, 0..15

// Every register 0, every button released, register 0 selected; the generator too.
void psg_reset();
// The bus cycle selected by port B bits 4-3, run after every port write; `at` is the
// emulated cycle of the write.
void psg_port_update(int64_t at);
// The generator's sound made up to that emulated cycle.
void psg_sound_to(int64_t at);

inline uint8_t psg_get(int reg) { return psg_regs[reg]; }
inline void psg_set(int reg, uint8_t value) { psg_regs[reg] = value; }
