// The AY-3-8912's register port: its data bus on VIA port A, BC1 and BDIR on port B
// bits 3 and 4. Register 14 is the chip's I/O port, wired to the four buttons.
#pragma once
#include <atomic>
#include <cstdint>

// The sixteen registers as last written. The audio thread reads them while the main
// thread writes them: each entry is a relaxed atomic byte, loaded and stored whole.
extern std::atomic<uint8_t> psg_regs[16];
extern int psg_select;  // register number last latched, 0..15

// The bus cycle selected by port B bits 4-3, run after every port write.
void psg_port_update();

inline uint8_t psg_get(int reg) { return psg_regs[reg].load(std::memory_order_relaxed); }
inline void psg_set(int reg, uint8_t value) { psg_regs[reg].store(value, std::memory_order_relaxed); }
