// Operations that decode more of the instruction stream: the indexed post-byte,
// conditional branches, register block moves and register transfers. Those whose
// cost varies add their share to the instruction's running cycle count.
#pragma once
#include <cstdint>

#include "cpu/alu.h"
#include "cpu/cpu.h"

// Push and pull mask bits, pushed from PSH_PC down and pulled from PSH_CC up.
// PSH_SP is the other stack pointer: U on the S stack, S on the U stack.
constexpr uint8_t PSH_PC = 0x80;
constexpr uint8_t PSH_SP = 0x40;
constexpr uint8_t PSH_Y = 0x20;
constexpr uint8_t PSH_X = 0x10;
constexpr uint8_t PSH_DP = 0x08;
constexpr uint8_t PSH_B = 0x04;
constexpr uint8_t PSH_A = 0x02;
constexpr uint8_t PSH_CC = 0x01;

// TFR/EXG register codes; 6, 7 and 0xC-0xF name no register.
constexpr int REG_D = 0x0;
constexpr int REG_X = 0x1;
constexpr int REG_Y = 0x2;
constexpr int REG_U = 0x3;
constexpr int REG_S = 0x4;
constexpr int REG_PC = 0x5;
constexpr int REG_A = 0x8;
constexpr int REG_B = 0x9;
constexpr int REG_CC = 0xA;
constexpr int REG_DP = 0xB;

// What ea_indexed returns for an undefined post-byte.
constexpr uint16_t EA_UNDEFINED = 0x0000;

// The address and the cycles the post-byte adds, returned together in one register
// so that the step's cycle count never has to leave a register for the call.
struct IndexedEa {
    uint16_t ea;
    uint16_t cycles;
};
IndexedEa ea_indexed_decode();
// The same, for an instruction whose bytes all lie in page (see FetchPage).
IndexedEa ea_indexed_paged(const uint8_t *page);
[[gnu::always_inline]] inline IndexedEa ea_indexed_decode(FetchMapped) { return ea_indexed_decode(); }
[[gnu::always_inline]] inline IndexedEa ea_indexed_decode(FetchPage from) { return ea_indexed_paged(from.page); }
template <class Fetch = FetchMapped>
[[gnu::always_inline]] inline uint16_t ea_indexed(int &cycles, Fetch from = {}) {
    const IndexedEa e = ea_indexed_decode(from);
    cycles += e.cycles;
    return e.ea;
}
// The cycles a post-byte adds, -1 for an undefined one (for the disassembler).
int ea_indexed_cycles(uint8_t post);

// Taken when the condition equals bit 0 of the opcode: the even opcode of each
// pair branches on a clear condition, the odd one on a set condition. Branches are
// a large share of all instructions, hence inline.
template <class Fetch = FetchMapped>
[[gnu::always_inline]] inline void branch_short(int condition, uint8_t opcode, int &cycles, Fetch from = {}) {
    int offset = sign_extend8(cpu_fetch8(from));
    if ((condition != 0) == (opcode & 1)) cpu.pc = uint16_t(cpu.pc + offset);
    cycles += 3;
}

template <class Fetch = FetchMapped>
[[gnu::always_inline]] inline void branch_long(int condition, uint8_t opcode, int &cycles, Fetch from = {}) {
    uint16_t offset = cpu_fetch16(from);
    if ((condition != 0) == (opcode & 1)) {
        cpu.pc = uint16_t(cpu.pc + offset);
        cycles += 6;
    } else {
        cycles += 5;
    }
}
// Both return the cycles of the bytes moved.
int push_regs(uint8_t mask, uint16_t &sp, uint16_t other_sp);
int pull_regs(uint8_t mask, uint16_t &sp, uint16_t &other_sp);
[[gnu::always_inline]] inline void push_regs(uint8_t mask, uint16_t &sp, uint16_t other_sp, int &cycles) {
    cycles += push_regs(mask, sp, other_sp);
}
[[gnu::always_inline]] inline void pull_regs(uint8_t mask, uint16_t &sp, uint16_t &other_sp, int &cycles) {
    cycles += pull_regs(mask, sp, other_sp);
}
uint16_t reg_get(int code);
void reg_set(int code, uint16_t value);
void op_exg();
void op_tfr();
