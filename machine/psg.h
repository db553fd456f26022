// The AY-3-8912's register port: its data bus on VIA port A, BC1 and BDIR on port B
// bits 3 and 4. Register 14 is the chip's I/O port, wired to the four buttons.
#pragma once
#include <atomic>
#include <cstdint>

// Port B bits 4-3 (BDIR, BC1): the bus cycle the chip sees. The bus is level
// triggered: every port write repeats the cycle that port B selects.
constexpr uint8_t ORB_PSG_BUS = 0x18;
constexpr uint8_t PSG_BUS_INACTIVE = 0x00;
constexpr uint8_t PSG_BUS_READ = 0x08;   // port A reads return the selected register
constexpr uint8_t PSG_BUS_WRITE = 0x10;  // port A is stored in the selected register
constexpr uint8_t PSG_BUS_LATCH = 0x18;  // port A selects a register, if below 16

constexpr int PSG_REGISTERS = 16;
constexpr int PSG_BUTTONS = 14;  // I/O port: bits 0-3 pad 1, 4-7 pad 2, 0 = pressed

// The sixteen registers as last written. The audio thread reads them while the main
// thread writes them: each entry is a relaxed atomic byte, loaded and stored whole.
extern std::atomic<uint8_t> psg_regs[PSG_REGISTERS];
extern int psg_select;  // register number last latched, 0..15

// Every register 0, every button released, register 0 selected.
void psg_reset();
// The bus cycle selected by port B bits 4-3, run after every port write.
void psg_port_update();

inline uint8_t psg_get(int reg) { return psg_regs[reg].load(std::memory_order_relaxed); }
inline void psg_set(int reg, uint8_t value) { psg_regs[reg].store(value, std::memory_order_relaxed); }
