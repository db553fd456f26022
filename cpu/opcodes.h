// The 6809's three opcode pages, the step that dispatches to them, and the
// control-flow instructions it hands on.
// Page 0 is the one-byte opcodes, page 1 follows the prefix 0x10, page 2 the prefix
// 0x11. Each page adds its instruction's base cycles; indexed addressing, branches,
// pushes and pulls add their own share through the same running count.
#pragma once
#include <cstdint>

// cpu_wait values.
constexpr int WAIT_NONE = 0;
constexpr int WAIT_SYNC = 1;
constexpr int WAIT_CWAI = 2;  // the entire register set is already on S

// Interrupt and software-interrupt vectors: big-endian words. There is no NMI
// input, so 0xFFFC is never read; reset's 0xFFFE is read by cpu_reset.
constexpr uint16_t VEC_SWI3 = 0xFFF2;
constexpr uint16_t VEC_SWI2 = 0xFFF4;
constexpr uint16_t VEC_FIRQ = 0xFFF6;
constexpr uint16_t VEC_IRQ = 0xFFF8;
constexpr uint16_t VEC_SWI = 0xFFFA;

// Defined in cpu/step.cpp; those with cycles to add return them.
// The interrupt inputs of one step, FIRQ first: enters at most one interrupt, or
// ends a SYNC wait.
int cpu_interrupts(int irq, int firq);
void cpu_sync();
int cpu_cwai();
int cpu_rti();
// SWI, SWI2 and SWI3: stack everything, optionally mask both interrupts, jump
// through the vector.
int cpu_swi(uint16_t vector, int mask_interrupts);
// Reports a byte that is no instruction on its page; the step charges nothing for it.
void cpu_unknown_opcode(int page, uint8_t opcode);

// The base cycles of an opcode on page 0, 1 or 2 (0 for a byte that is no
// instruction, and for the branches, whose cost comes from branch_short/long).
int cpu_base_cycles(int page, uint8_t opcode);
