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

// Post-byte bit 7 clear: a 5-bit signed offset in bits 0-4. Set: bit 4 selects
// indirection and bits 0-3 the form. Bits 5-6 select R in both cases.
constexpr uint8_t POST_NOT_OFFSET5 = 0x80;
constexpr uint8_t POST_INDIRECT = 0x10;
constexpr uint8_t POST_EXTENDED_INDIRECT = 0x9F;  // [n]: the only 0x1F row with a meaning

enum IndexedForm : uint8_t {
    IDX_UNDEFINED,
    IDX_INC1,    // ,R+
    IDX_INC2,    // ,R++
    IDX_DEC1,    // ,-R
    IDX_DEC2,    // ,--R
    IDX_ZERO,    // ,R
    IDX_ACC_B,   // B,R
    IDX_ACC_A,   // A,R
    IDX_OFF8,    // n,R with an 8-bit n
    IDX_OFF16,   // n,R with a 16-bit n
    IDX_ACC_D,   // D,R
    IDX_PCR8,    // n,PCR with an 8-bit n
    IDX_PCR16,   // n,PCR with a 16-bit n
    IDX_EXTENDED,  // [n]
};

struct IndexedMode {
    IndexedForm form;
    uint8_t cycles;  // added to the instruction's base count
};

// By the post-byte's low five bits (bit 7 set); rows 0x10-0x1F are the indirect forms.
inline constexpr IndexedMode indexed_modes[32] = {
    {IDX_INC1, 2},      {IDX_INC2, 3},      {IDX_DEC1, 2},      {IDX_DEC2, 3},       // 0x00
    {IDX_ZERO, 0},      {IDX_ACC_B, 1},     {IDX_ACC_A, 1},     {IDX_UNDEFINED, 0},  // 0x04
    {IDX_OFF8, 1},      {IDX_OFF16, 4},     {IDX_UNDEFINED, 0}, {IDX_ACC_D, 4},      // 0x08
    {IDX_PCR8, 1},      {IDX_PCR16, 5},     {IDX_UNDEFINED, 0}, {IDX_UNDEFINED, 0},  // 0x0C
    {IDX_INC1, 5},      {IDX_INC2, 6},      {IDX_DEC1, 5},      {IDX_DEC2, 6},       // 0x10
    {IDX_ZERO, 3},      {IDX_ACC_B, 4},     {IDX_ACC_A, 4},     {IDX_UNDEFINED, 0},  // 0x14
    {IDX_OFF8, 4},      {IDX_OFF16, 7},     {IDX_UNDEFINED, 0}, {IDX_ACC_D, 7},      // 0x18
    {IDX_PCR8, 4},      {IDX_PCR16, 8},     {IDX_UNDEFINED, 0}, {IDX_EXTENDED, 5},   // 0x1C
};

// R of bits 5-6: X, Y, U, S.
extern uint16_t *const index_regs[4];

// The whole decoder, through cpu_fetch8 and cpu_read16, which may call the hooks.
IndexedEa ea_indexed_hooked();

// The forms most programs use, decoded with no call: the compiler then saves no
// registers for them, which was most of their cost. With Whole false only the
// post-byte is known to lie in page, and the forms that read no further byte are
// decoded here (ea_indexed_decode); with Whole true the instruction's offset bytes
// lie there too (see FetchPage), and every form that reads no address through the
// bus is, inline in the step. Every other post-byte goes to ea_indexed_hooked, with
// nothing done yet (a tail call).
template <bool Whole>
[[gnu::always_inline]] inline IndexedEa ea_indexed_quick(const uint8_t *page) {
    const unsigned pc = cpu.pc;
    const uint8_t *bytes = page + (pc & 0xFF);
    const uint8_t post = bytes[0];
    uint16_t &r = *index_regs[(post >> 5) & 3];
    if (!(post & POST_NOT_OFFSET5)) {
        cpu.pc = uint16_t(pc + 1);
        return {uint16_t(r + (post & 0x0F) - (post & 0x10)), 1};
    }
    if (post & POST_INDIRECT) return ea_indexed_hooked();

    // On the post-byte's low four bits rather than on the form looked up in the
    // table, so that each form's cycles are a constant: the table is read here
    // only at fixed rows.
    uint16_t ea;
    unsigned length = 1;  // the post-byte and the offset bytes
    unsigned cycles;
    switch (post & 0x0F) {
    case 0x00: ea = r; r = uint16_t(r + 1); cycles = indexed_modes[0x00].cycles; break;    // ,R+
    case 0x01: ea = r; r = uint16_t(r + 2); cycles = indexed_modes[0x01].cycles; break;    // ,R++
    case 0x02: ea = r = uint16_t(r - 1); cycles = indexed_modes[0x02].cycles; break;       // ,-R
    case 0x03: ea = r = uint16_t(r - 2); cycles = indexed_modes[0x03].cycles; break;       // ,--R
    case 0x04: ea = r; cycles = indexed_modes[0x04].cycles; break;                         // ,R
    case 0x05: ea = uint16_t(r + sign_extend8(cpu.b)); cycles = indexed_modes[0x05].cycles; break;  // B,R
    case 0x06: ea = uint16_t(r + sign_extend8(cpu.a)); cycles = indexed_modes[0x06].cycles; break;  // A,R
    case 0x0B: ea = uint16_t(r + get_d()); cycles = indexed_modes[0x0B].cycles; break;     // D,R
    case 0x08:  // n,R with an 8-bit n
        if (!Whole) return ea_indexed_hooked();
        ea = uint16_t(r + sign_extend8(bytes[1]));
        length = 2;
        cycles = indexed_modes[0x08].cycles;
        break;
    case 0x09:  // n,R with a 16-bit n
        if (!Whole) return ea_indexed_hooked();
        ea = uint16_t(r + (bytes[1] << 8 | bytes[2]));
        length = 3;
        cycles = indexed_modes[0x09].cycles;
        break;
    // PC-relative offsets count from the byte after the offset.
    case 0x0C:  // n,PCR with an 8-bit n
        if (!Whole) return ea_indexed_hooked();
        ea = uint16_t(pc + 2 + sign_extend8(bytes[1]));
        length = 2;
        cycles = indexed_modes[0x0C].cycles;
        break;
    case 0x0D:  // n,PCR with a 16-bit n
        if (!Whole) return ea_indexed_hooked();
        ea = uint16_t(pc + 3 + (bytes[1] << 8 | bytes[2]));
        length = 3;
        cycles = indexed_modes[0x0D].cycles;
        break;
    default: return ea_indexed_hooked();
    }
    cpu.pc = uint16_t(pc + length);
    return {ea, uint16_t(cycles)};
}

IndexedEa ea_indexed_decode();
[[gnu::always_inline]] inline IndexedEa ea_indexed_decode(FetchMapped) { return ea_indexed_decode(); }
// An instruction whose bytes all lie in the page (see FetchPage): decoded in place.
[[gnu::always_inline]] inline IndexedEa ea_indexed_decode(FetchPage from) { return ea_indexed_quick<true>(from.page); }
template <class Fetch = FetchMapped>
[[gnu::always_inline]] inline uint16_t ea_indexed(int &cycles, Fetch from = {}) {
    const IndexedEa e = ea_indexed_decode(from);
    cycles += e.cycles;
    return e.ea;
}
// The cycles a post-byte adds, -1 for an undefined one (for the disassembler).
int ea_indexed_cycles(uint8_t post);

// Taken when the condition equals bit 0 of the opcode (one xor with the opcode
// rather than a compare of two truth values): the even opcode of each pair
// branches on a clear condition, the odd one on a set condition. Branches are a
// large share of all instructions, hence inline.
template <class Fetch = FetchMapped>
[[gnu::always_inline]] inline void branch_short(int condition, uint8_t opcode, int &cycles, Fetch from = {}) {
    int offset = sign_extend8(cpu_fetch8(from));
    if ((((condition != 0) ^ opcode) & 1) == 0) cpu.pc = uint16_t(cpu.pc + offset);
    cycles += 3;
}

template <class Fetch = FetchMapped>
[[gnu::always_inline]] inline void branch_long(int condition, uint8_t opcode, int &cycles, Fetch from = {}) {
    uint16_t offset = cpu_fetch16(from);
    if ((((condition != 0) ^ opcode) & 1) == 0) {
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
