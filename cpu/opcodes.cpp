// The instruction step and the 6809 opcode map: one case per opcode on each of the
// three pages. The step and the map share this file so that the dispatch of every
// instruction is one function, with its cycle count in a register.
//
// Each case first adds its opcode's base cycles from its page's table, read at
// the case's own opcode, so that the count is a constant in the case rather than
// a load on every step; indexed addressing, branches, pushes and pulls then add
// their own share. A 0 in a table is either a byte that is no instruction or an
// instruction whose whole cost comes from those operations (the short and long
// branches); those cases add nothing.
#include <cstring>

#include "cpu/addressing.h"
#include "cpu/alu.h"
#include "cpu/cpu.h"
#include "cpu/opcodes.h"

// clang-format off
static constexpr uint8_t page0_cycles[256] = {
//  x0 x1 x2 x3 x4 x5 x6 x7 x8 x9 xA xB xC xD xE xF
     6, 0, 0, 6, 6, 0, 6, 6, 6, 6, 6, 0, 6, 6, 3, 6,  // 0x  direct unary, JMP
     0, 0, 2, 2, 0, 0, 5, 9, 0, 2, 3, 0, 3, 2, 8, 6,  // 1x  prefixes, misc.
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 2x  short branches
     4, 4, 4, 4, 5, 5, 5, 5, 0, 5, 3, 3, 4,11, 0, 7,  // 3x  LEA, stack, misc.
     2, 0, 0, 2, 2, 0, 2, 2, 2, 2, 2, 0, 2, 2, 0, 2,  // 4x  A
     2, 0, 0, 2, 2, 0, 2, 2, 2, 2, 2, 0, 2, 2, 0, 2,  // 5x  B
     6, 0, 0, 6, 6, 0, 6, 6, 6, 6, 6, 0, 6, 6, 3, 6,  // 6x  indexed unary, JMP
     7, 0, 0, 7, 7, 0, 7, 7, 7, 7, 7, 0, 7, 7, 4, 7,  // 7x  extended unary, JMP
     2, 2, 2, 4, 2, 2, 2, 0, 2, 2, 2, 2, 4, 7, 3, 0,  // 8x  A immediate, BSR
     4, 4, 4, 6, 4, 4, 4, 4, 4, 4, 4, 4, 6, 7, 5, 5,  // 9x  A direct
     4, 4, 4, 6, 4, 4, 4, 4, 4, 4, 4, 4, 6, 7, 5, 5,  // Ax  A indexed
     5, 5, 5, 7, 5, 5, 5, 5, 5, 5, 5, 5, 7, 8, 6, 6,  // Bx  A extended
     2, 2, 2, 4, 2, 2, 2, 0, 2, 2, 2, 2, 3, 0, 3, 0,  // Cx  B immediate
     4, 4, 4, 6, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5,  // Dx  B direct
     4, 4, 4, 6, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5,  // Ex  B indexed
     5, 5, 5, 7, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6,  // Fx  B extended
};

static constexpr uint8_t page1_cycles[256] = {
//  x0 x1 x2 x3 x4 x5 x6 x7 x8 x9 xA xB xC xD xE xF
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 0x
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 1x
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 2x  long branches
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8,  // 3x  SWI2
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 4x
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 5x
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 6x
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 7x
     0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 4, 0,  // 8x  CMPD CMPY LDY immediate
     0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 6, 6,  // 9x  direct
     0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 6, 6,  // Ax  indexed
     0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 7, 7,  // Bx  extended
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0,  // Cx  LDS immediate
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 6,  // Dx  LDS STS direct
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 6,  // Ex  indexed
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 7,  // Fx  extended
};

static constexpr uint8_t page2_cycles[256] = {
//  x0 x1 x2 x3 x4 x5 x6 x7 x8 x9 xA xB xC xD xE xF
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 0x
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 1x
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 2x
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8,  // 3x  SWI3
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 4x
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 5x
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 6x
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 7x
     0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0,  // 8x  CMPU CMPS immediate
     0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0,  // 9x  direct
     0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0,  // Ax  indexed
     0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0,  // Bx  extended
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // Cx
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // Dx
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // Ex
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // Fx
};
// clang-format on

// Operands by mode. The effective address is always formed before the register
// it is combined with is read, so that ,R+ and its kin act first.
template <class Fetch>
[[gnu::always_inline]] static inline uint8_t dir8(Fetch from) { return cpu_read8(ea_direct(from)); }
template <class Fetch>
[[gnu::always_inline]] static inline uint8_t idx8(int &cycles, Fetch from) {
    return cpu_read8(ea_indexed(cycles, from));
}
template <class Fetch>
[[gnu::always_inline]] static inline uint8_t ext8(Fetch from) { return cpu_read8(ea_extended(from)); }
template <class Fetch>
[[gnu::always_inline]] static inline uint16_t dir16(Fetch from) { return cpu_read16(ea_direct(from)); }
template <class Fetch>
[[gnu::always_inline]] static inline uint16_t idx16(int &cycles, Fetch from) {
    return cpu_read16(ea_indexed(cycles, from));
}
template <class Fetch>
[[gnu::always_inline]] static inline uint16_t ext16(Fetch from) { return cpu_read16(ea_extended(from)); }

// Memory unary: one read, then one write, at the same address.
[[gnu::always_inline]] static inline void rmw(uint16_t ea, uint8_t (*op)(uint8_t)) { cpu_write8(ea, op(cpu_read8(ea))); }

// CLR writes without reading.
[[gnu::always_inline]] static inline void clr(uint16_t ea) {
    alu_clr();
    cpu_write8(ea, 0);
}

// Registers are taken by reference so that they are read after the operand.
[[gnu::always_inline]] static inline void ld8(uint8_t &r, uint8_t m) {
    r = m;
    alu_tst8(r);
}
[[gnu::always_inline]] static inline void st8(uint16_t ea, const uint8_t &r) {
    cpu_write8(ea, r);
    alu_tst8(r);
}
[[gnu::always_inline]] static inline void ld16(uint16_t &r, uint16_t m) {
    r = m;
    alu_tst16(r);
}
[[gnu::always_inline]] static inline void st16(uint16_t ea, const uint16_t &r) {
    uint16_t v = r;
    cpu_write16(ea, v);
    alu_tst16(v);
}
[[gnu::always_inline]] static inline void cmp16(const uint16_t &r, uint16_t m) { alu_sub16(r, m); }
[[gnu::always_inline]] static inline void ldd(uint16_t m) {
    set_d(m);
    alu_tst16(get_d());
}
[[gnu::always_inline]] static inline void std_at(uint16_t ea) {
    uint16_t d = get_d();
    cpu_write16(ea, d);
    alu_tst16(d);
}
[[gnu::always_inline]] static inline void subd(uint16_t m) { set_d(alu_sub16(get_d(), m)); }
[[gnu::always_inline]] static inline void addd(uint16_t m) { set_d(alu_add16(get_d(), m)); }

// JSR pushes the address after the whole instruction, so EA comes first.
[[gnu::always_inline]] static inline void jsr(uint16_t ea) {
    cpu_push16(cpu.s, cpu.pc);
    cpu.pc = ea;
}

// The flag combination a branch pair tests: the even opcode branches when it is
// 0, the odd one when it is 1 (branch_short/branch_long compare with bit 0).
[[gnu::always_inline]] static inline int branch_condition(uint8_t opcode) {
    int c = cc_get(CC_C), z = cc_get(CC_Z), v = cc_get(CC_V), n = cc_get(CC_N);
    switch (opcode & 0x0E) {
    case 0x00: return 0;            // BRA / BRN
    case 0x02: return c | z;        // BHI / BLS
    case 0x04: return c;            // BCC / BCS
    case 0x06: return z;            // BNE / BEQ
    case 0x08: return v;            // BVC / BVS
    case 0x0A: return n;            // BPL / BMI
    case 0x0C: return n ^ v;        // BGE / BLT
    default: return (n ^ v) | z;    // BGT / BLE
    }
}

// Decimal adjustment of A after adding two packed-BCD bytes.
static void daa() {
    unsigned lo = cpu.a & 0x0F, hi = cpu.a >> 4;
    unsigned correction = 0;
    if (lo > 9 || cc_get(CC_H)) correction |= 0x06;
    if (hi > 8 && lo > 9) correction |= 0x60;
    if (hi > 9 || cc_get(CC_C)) correction |= 0x60;
    unsigned r = cpu.a + correction;
    cpu.a = uint8_t(r);
    cc_set(CC_N, bit7(cpu.a));
    cc_set(CC_Z, zero8(cpu.a));
    cc_set(CC_V, 0);
    cc_set(CC_C, (r > 0xFF) | cc_get(CC_C));
}

template <class Fetch>
static int cpu_exec_page1(Fetch from, uint8_t opcode) {
    int cycles = 0;
    switch (opcode) {
    case 0x20: case 0x21: branch_long(branch_condition(0x20), opcode, cycles, from); break;  // LBRA LBRN
    case 0x22: case 0x23: branch_long(branch_condition(0x22), opcode, cycles, from); break;  // LBHI LBLS
    case 0x24: case 0x25: branch_long(branch_condition(0x24), opcode, cycles, from); break;  // LBCC LBCS
    case 0x26: case 0x27: branch_long(branch_condition(0x26), opcode, cycles, from); break;  // LBNE LBEQ
    case 0x28: case 0x29: branch_long(branch_condition(0x28), opcode, cycles, from); break;  // LBVC LBVS
    case 0x2A: case 0x2B: branch_long(branch_condition(0x2A), opcode, cycles, from); break;  // LBPL LBMI
    case 0x2C: case 0x2D: branch_long(branch_condition(0x2C), opcode, cycles, from); break;  // LBGE LBLT
    case 0x2E: case 0x2F: branch_long(branch_condition(0x2E), opcode, cycles, from); break;  // LBGT LBLE

    case 0x3F: cycles += page1_cycles[0x3F]; cycles += cpu_swi(VEC_SWI2, 0); break;

    case 0x83: cycles += page1_cycles[0x83]; cmp16(get_d(), cpu_fetch16(from)); break;  // CMPD
    case 0x93: cycles += page1_cycles[0x93]; cmp16(get_d(), dir16(from)); break;
    case 0xA3: cycles += page1_cycles[0xA3]; cmp16(get_d(), idx16(cycles, from)); break;
    case 0xB3: cycles += page1_cycles[0xB3]; cmp16(get_d(), ext16(from)); break;

    case 0x8C: cycles += page1_cycles[0x8C]; cmp16(cpu.y, cpu_fetch16(from)); break;  // CMPY
    case 0x9C: cycles += page1_cycles[0x9C]; cmp16(cpu.y, dir16(from)); break;
    case 0xAC: cycles += page1_cycles[0xAC]; cmp16(cpu.y, idx16(cycles, from)); break;
    case 0xBC: cycles += page1_cycles[0xBC]; cmp16(cpu.y, ext16(from)); break;

    case 0x8E: cycles += page1_cycles[0x8E]; ld16(cpu.y, cpu_fetch16(from)); break;  // LDY
    case 0x9E: cycles += page1_cycles[0x9E]; ld16(cpu.y, dir16(from)); break;
    case 0xAE: cycles += page1_cycles[0xAE]; ld16(cpu.y, idx16(cycles, from)); break;
    case 0xBE: cycles += page1_cycles[0xBE]; ld16(cpu.y, ext16(from)); break;

    case 0x9F: cycles += page1_cycles[0x9F]; st16(ea_direct(from), cpu.y); break;  // STY
    case 0xAF: cycles += page1_cycles[0xAF]; st16(ea_indexed(cycles, from), cpu.y); break;
    case 0xBF: cycles += page1_cycles[0xBF]; st16(ea_extended(from), cpu.y); break;

    case 0xCE: cycles += page1_cycles[0xCE]; ld16(cpu.s, cpu_fetch16(from)); break;  // LDS
    case 0xDE: cycles += page1_cycles[0xDE]; ld16(cpu.s, dir16(from)); break;
    case 0xEE: cycles += page1_cycles[0xEE]; ld16(cpu.s, idx16(cycles, from)); break;
    case 0xFE: cycles += page1_cycles[0xFE]; ld16(cpu.s, ext16(from)); break;

    case 0xDF: cycles += page1_cycles[0xDF]; st16(ea_direct(from), cpu.s); break;  // STS
    case 0xEF: cycles += page1_cycles[0xEF]; st16(ea_indexed(cycles, from), cpu.s); break;
    case 0xFF: cycles += page1_cycles[0xFF]; st16(ea_extended(from), cpu.s); break;

    default: cpu_unknown_opcode(1, opcode); break;
    }
    return cycles;
}

template <class Fetch>
static int cpu_exec_page2(Fetch from, uint8_t opcode) {
    int cycles = 0;
    switch (opcode) {
    case 0x3F: cycles += page2_cycles[0x3F]; cycles += cpu_swi(VEC_SWI3, 0); break;

    case 0x83: cycles += page2_cycles[0x83]; cmp16(cpu.u, cpu_fetch16(from)); break;  // CMPU
    case 0x93: cycles += page2_cycles[0x93]; cmp16(cpu.u, dir16(from)); break;
    case 0xA3: cycles += page2_cycles[0xA3]; cmp16(cpu.u, idx16(cycles, from)); break;
    case 0xB3: cycles += page2_cycles[0xB3]; cmp16(cpu.u, ext16(from)); break;

    case 0x8C: cycles += page2_cycles[0x8C]; cmp16(cpu.s, cpu_fetch16(from)); break;  // CMPS
    case 0x9C: cycles += page2_cycles[0x9C]; cmp16(cpu.s, dir16(from)); break;
    case 0xAC: cycles += page2_cycles[0xAC]; cmp16(cpu.s, idx16(cycles, from)); break;
    case 0xBC: cycles += page2_cycles[0xBC]; cmp16(cpu.s, ext16(from)); break;

    default: cpu_unknown_opcode(2, opcode); break;
    }
    return cycles;
}

// Returns true when the instruction starts a wait (SYNC, CWAI).
template <class Fetch>
[[gnu::always_inline]] static inline bool cpu_exec_page0(Fetch from, uint8_t opcode, int &cycles) {
    switch (opcode) {
    // Unary on memory and accumulators: direct 0x0_, A 0x4_, B 0x5_, indexed 0x6_,
    // extended 0x7_.
    case 0x00: cycles += page0_cycles[0x00]; rmw(ea_direct(from), alu_neg); break;
    case 0x40: cycles += page0_cycles[0x40]; cpu.a = alu_neg(cpu.a); break;
    case 0x50: cycles += page0_cycles[0x50]; cpu.b = alu_neg(cpu.b); break;
    case 0x60: cycles += page0_cycles[0x60]; rmw(ea_indexed(cycles, from), alu_neg); break;
    case 0x70: cycles += page0_cycles[0x70]; rmw(ea_extended(from), alu_neg); break;

    case 0x03: cycles += page0_cycles[0x03]; rmw(ea_direct(from), alu_com); break;
    case 0x43: cycles += page0_cycles[0x43]; cpu.a = alu_com(cpu.a); break;
    case 0x53: cycles += page0_cycles[0x53]; cpu.b = alu_com(cpu.b); break;
    case 0x63: cycles += page0_cycles[0x63]; rmw(ea_indexed(cycles, from), alu_com); break;
    case 0x73: cycles += page0_cycles[0x73]; rmw(ea_extended(from), alu_com); break;

    case 0x04: cycles += page0_cycles[0x04]; rmw(ea_direct(from), alu_lsr); break;
    case 0x44: cycles += page0_cycles[0x44]; cpu.a = alu_lsr(cpu.a); break;
    case 0x54: cycles += page0_cycles[0x54]; cpu.b = alu_lsr(cpu.b); break;
    case 0x64: cycles += page0_cycles[0x64]; rmw(ea_indexed(cycles, from), alu_lsr); break;
    case 0x74: cycles += page0_cycles[0x74]; rmw(ea_extended(from), alu_lsr); break;

    case 0x06: cycles += page0_cycles[0x06]; rmw(ea_direct(from), alu_ror); break;
    case 0x46: cycles += page0_cycles[0x46]; cpu.a = alu_ror(cpu.a); break;
    case 0x56: cycles += page0_cycles[0x56]; cpu.b = alu_ror(cpu.b); break;
    case 0x66: cycles += page0_cycles[0x66]; rmw(ea_indexed(cycles, from), alu_ror); break;
    case 0x76: cycles += page0_cycles[0x76]; rmw(ea_extended(from), alu_ror); break;

    case 0x07: cycles += page0_cycles[0x07]; rmw(ea_direct(from), alu_asr); break;
    case 0x47: cycles += page0_cycles[0x47]; cpu.a = alu_asr(cpu.a); break;
    case 0x57: cycles += page0_cycles[0x57]; cpu.b = alu_asr(cpu.b); break;
    case 0x67: cycles += page0_cycles[0x67]; rmw(ea_indexed(cycles, from), alu_asr); break;
    case 0x77: cycles += page0_cycles[0x77]; rmw(ea_extended(from), alu_asr); break;

    case 0x08: cycles += page0_cycles[0x08]; rmw(ea_direct(from), alu_asl); break;
    case 0x48: cycles += page0_cycles[0x48]; cpu.a = alu_asl(cpu.a); break;
    case 0x58: cycles += page0_cycles[0x58]; cpu.b = alu_asl(cpu.b); break;
    case 0x68: cycles += page0_cycles[0x68]; rmw(ea_indexed(cycles, from), alu_asl); break;
    case 0x78: cycles += page0_cycles[0x78]; rmw(ea_extended(from), alu_asl); break;

    case 0x09: cycles += page0_cycles[0x09]; rmw(ea_direct(from), alu_rol); break;
    case 0x49: cycles += page0_cycles[0x49]; cpu.a = alu_rol(cpu.a); break;
    case 0x59: cycles += page0_cycles[0x59]; cpu.b = alu_rol(cpu.b); break;
    case 0x69: cycles += page0_cycles[0x69]; rmw(ea_indexed(cycles, from), alu_rol); break;
    case 0x79: cycles += page0_cycles[0x79]; rmw(ea_extended(from), alu_rol); break;

    case 0x0A: cycles += page0_cycles[0x0A]; rmw(ea_direct(from), alu_dec); break;
    case 0x4A: cycles += page0_cycles[0x4A]; cpu.a = alu_dec(cpu.a); break;
    case 0x5A: cycles += page0_cycles[0x5A]; cpu.b = alu_dec(cpu.b); break;
    case 0x6A: cycles += page0_cycles[0x6A]; rmw(ea_indexed(cycles, from), alu_dec); break;
    case 0x7A: cycles += page0_cycles[0x7A]; rmw(ea_extended(from), alu_dec); break;

    case 0x0C: cycles += page0_cycles[0x0C]; rmw(ea_direct(from), alu_inc); break;
    case 0x4C: cycles += page0_cycles[0x4C]; cpu.a = alu_inc(cpu.a); break;
    case 0x5C: cycles += page0_cycles[0x5C]; cpu.b = alu_inc(cpu.b); break;
    case 0x6C: cycles += page0_cycles[0x6C]; rmw(ea_indexed(cycles, from), alu_inc); break;
    case 0x7C: cycles += page0_cycles[0x7C]; rmw(ea_extended(from), alu_inc); break;

    case 0x0D: cycles += page0_cycles[0x0D]; alu_tst8(dir8(from)); break;
    case 0x4D: cycles += page0_cycles[0x4D]; alu_tst8(cpu.a); break;
    case 0x5D: cycles += page0_cycles[0x5D]; alu_tst8(cpu.b); break;
    case 0x6D: cycles += page0_cycles[0x6D]; alu_tst8(idx8(cycles, from)); break;
    case 0x7D: cycles += page0_cycles[0x7D]; alu_tst8(ext8(from)); break;

    case 0x0E: cycles += page0_cycles[0x0E]; cpu.pc = ea_direct(from); break;
    case 0x6E: cycles += page0_cycles[0x6E]; cpu.pc = ea_indexed(cycles, from); break;
    case 0x7E: cycles += page0_cycles[0x7E]; cpu.pc = ea_extended(from); break;

    case 0x0F: cycles += page0_cycles[0x0F]; clr(ea_direct(from)); break;
    case 0x4F: cycles += page0_cycles[0x4F]; alu_clr(); cpu.a = 0; break;
    case 0x5F: cycles += page0_cycles[0x5F]; alu_clr(); cpu.b = 0; break;
    case 0x6F: cycles += page0_cycles[0x6F]; clr(ea_indexed(cycles, from)); break;
    case 0x7F: cycles += page0_cycles[0x7F]; clr(ea_extended(from)); break;

    // The prefixes: the second byte is dispatched on its own page, and the prefix
    // costs nothing beyond that page's cycles.
    case 0x10: cycles += cpu_exec_page1(from, cpu_fetch8(from)); break;
    case 0x11: cycles += cpu_exec_page2(from, cpu_fetch8(from)); break;

    // Miscellaneous.
    case 0x12: cycles += page0_cycles[0x12]; break;  // NOP
    case 0x13: cycles += page0_cycles[0x13]; cpu_sync(); return true;
    case 0x16: cycles += page0_cycles[0x16]; {  // LBRA
        uint16_t offset = cpu_fetch16(from);
        cpu.pc = uint16_t(cpu.pc + offset);
        break;
    }
    case 0x17: cycles += page0_cycles[0x17]; {  // LBSR
        uint16_t offset = cpu_fetch16(from);
        cpu_push16(cpu.s, cpu.pc);
        cpu.pc = uint16_t(cpu.pc + offset);
        break;
    }
    case 0x19: cycles += page0_cycles[0x19]; daa(); break;
    case 0x1A: cycles += page0_cycles[0x1A]; cpu.cc |= cpu_fetch8(from); break;   // ORCC
    case 0x1C: cycles += page0_cycles[0x1C]; cpu.cc &= cpu_fetch8(from); break;   // ANDCC
    case 0x1D:  // SEX
        cycles += page0_cycles[0x1D];
        set_d(uint16_t(sign_extend8(cpu.b)));
        cc_set(CC_N, bit7(cpu.a));
        cc_set(CC_Z, zero16(get_d()));
        break;
    case 0x1E: cycles += page0_cycles[0x1E]; op_exg(); break;
    case 0x1F: cycles += page0_cycles[0x1F]; op_tfr(); break;

    // Short branches, by pairs: each pair's condition is known from its even opcode.
    case 0x20: case 0x21: branch_short(branch_condition(0x20), opcode, cycles, from); break;  // BRA BRN
    case 0x22: case 0x23: branch_short(branch_condition(0x22), opcode, cycles, from); break;  // BHI BLS
    case 0x24: case 0x25: branch_short(branch_condition(0x24), opcode, cycles, from); break;  // BCC BCS
    case 0x26: case 0x27: branch_short(branch_condition(0x26), opcode, cycles, from); break;  // BNE BEQ
    case 0x28: case 0x29: branch_short(branch_condition(0x28), opcode, cycles, from); break;  // BVC BVS
    case 0x2A: case 0x2B: branch_short(branch_condition(0x2A), opcode, cycles, from); break;  // BPL BMI
    case 0x2C: case 0x2D: branch_short(branch_condition(0x2C), opcode, cycles, from); break;  // BGE BLT
    case 0x2E: case 0x2F: branch_short(branch_condition(0x2E), opcode, cycles, from); break;  // BGT BLE

    case 0x30: cycles += page0_cycles[0x30]; cpu.x = ea_indexed(cycles, from); cc_set(CC_Z, zero16(cpu.x)); break;  // LEAX
    case 0x31: cycles += page0_cycles[0x31]; cpu.y = ea_indexed(cycles, from); cc_set(CC_Z, zero16(cpu.y)); break;  // LEAY
    case 0x32: cycles += page0_cycles[0x32]; cpu.s = ea_indexed(cycles, from); break;                               // LEAS
    case 0x33: cycles += page0_cycles[0x33]; cpu.u = ea_indexed(cycles, from); break;                               // LEAU
    case 0x34: cycles += page0_cycles[0x34]; { uint8_t mask = cpu_fetch8(from); push_regs(mask, cpu.s, cpu.u, cycles); break; }  // PSHS
    case 0x35: cycles += page0_cycles[0x35]; { uint8_t mask = cpu_fetch8(from); pull_regs(mask, cpu.s, cpu.u, cycles); break; }  // PULS
    case 0x36: cycles += page0_cycles[0x36]; { uint8_t mask = cpu_fetch8(from); push_regs(mask, cpu.u, cpu.s, cycles); break; }  // PSHU
    case 0x37: cycles += page0_cycles[0x37]; { uint8_t mask = cpu_fetch8(from); pull_regs(mask, cpu.u, cpu.s, cycles); break; }  // PULU
    case 0x39: cycles += page0_cycles[0x39]; cpu.pc = cpu_pull16(cpu.s); break;                               // RTS
    case 0x3A: cycles += page0_cycles[0x3A]; cpu.x = uint16_t(cpu.x + cpu.b); break;                          // ABX
    case 0x3B: cycles += page0_cycles[0x3B]; cycles += cpu_rti(); break;
    case 0x3C: cycles += page0_cycles[0x3C]; cycles += cpu_cwai(); return true;
    case 0x3D: cycles += page0_cycles[0x3D]; {  // MUL
        uint16_t d = uint16_t(cpu.a * cpu.b);
        set_d(d);
        cc_set(CC_Z, zero16(d));
        cc_set(CC_C, bit7(d));
        break;
    }
    case 0x3F: cycles += page0_cycles[0x3F]; cycles += cpu_swi(VEC_SWI, 1); break;

    // Register and memory, A side: immediate 0x8_, direct 0x9_, indexed 0xA_,
    // extended 0xB_.
    case 0x80: cycles += page0_cycles[0x80]; cpu.a = alu_sub8(cpu.a, cpu_fetch8(from)); break;  // SUBA
    case 0x90: cycles += page0_cycles[0x90]; cpu.a = alu_sub8(cpu.a, dir8(from)); break;
    case 0xA0: cycles += page0_cycles[0xA0]; cpu.a = alu_sub8(cpu.a, idx8(cycles, from)); break;
    case 0xB0: cycles += page0_cycles[0xB0]; cpu.a = alu_sub8(cpu.a, ext8(from)); break;

    case 0x81: cycles += page0_cycles[0x81]; alu_sub8(cpu.a, cpu_fetch8(from)); break;  // CMPA
    case 0x91: cycles += page0_cycles[0x91]; alu_sub8(cpu.a, dir8(from)); break;
    case 0xA1: cycles += page0_cycles[0xA1]; alu_sub8(cpu.a, idx8(cycles, from)); break;
    case 0xB1: cycles += page0_cycles[0xB1]; alu_sub8(cpu.a, ext8(from)); break;

    case 0x82: cycles += page0_cycles[0x82]; cpu.a = alu_sbc8(cpu.a, cpu_fetch8(from)); break;  // SBCA
    case 0x92: cycles += page0_cycles[0x92]; cpu.a = alu_sbc8(cpu.a, dir8(from)); break;
    case 0xA2: cycles += page0_cycles[0xA2]; cpu.a = alu_sbc8(cpu.a, idx8(cycles, from)); break;
    case 0xB2: cycles += page0_cycles[0xB2]; cpu.a = alu_sbc8(cpu.a, ext8(from)); break;

    case 0x83: cycles += page0_cycles[0x83]; subd(cpu_fetch16(from)); break;  // SUBD
    case 0x93: cycles += page0_cycles[0x93]; subd(dir16(from)); break;
    case 0xA3: cycles += page0_cycles[0xA3]; subd(idx16(cycles, from)); break;
    case 0xB3: cycles += page0_cycles[0xB3]; subd(ext16(from)); break;

    case 0x84: cycles += page0_cycles[0x84]; cpu.a = alu_and8(cpu.a, cpu_fetch8(from)); break;  // ANDA
    case 0x94: cycles += page0_cycles[0x94]; cpu.a = alu_and8(cpu.a, dir8(from)); break;
    case 0xA4: cycles += page0_cycles[0xA4]; cpu.a = alu_and8(cpu.a, idx8(cycles, from)); break;
    case 0xB4: cycles += page0_cycles[0xB4]; cpu.a = alu_and8(cpu.a, ext8(from)); break;

    case 0x85: cycles += page0_cycles[0x85]; alu_and8(cpu.a, cpu_fetch8(from)); break;  // BITA
    case 0x95: cycles += page0_cycles[0x95]; alu_and8(cpu.a, dir8(from)); break;
    case 0xA5: cycles += page0_cycles[0xA5]; alu_and8(cpu.a, idx8(cycles, from)); break;
    case 0xB5: cycles += page0_cycles[0xB5]; alu_and8(cpu.a, ext8(from)); break;

    case 0x86: cycles += page0_cycles[0x86]; ld8(cpu.a, cpu_fetch8(from)); break;  // LDA
    case 0x96: cycles += page0_cycles[0x96]; ld8(cpu.a, dir8(from)); break;
    case 0xA6: cycles += page0_cycles[0xA6]; ld8(cpu.a, idx8(cycles, from)); break;
    case 0xB6: cycles += page0_cycles[0xB6]; ld8(cpu.a, ext8(from)); break;

    case 0x97: cycles += page0_cycles[0x97]; st8(ea_direct(from), cpu.a); break;  // STA
    case 0xA7: cycles += page0_cycles[0xA7]; st8(ea_indexed(cycles, from), cpu.a); break;
    case 0xB7: cycles += page0_cycles[0xB7]; st8(ea_extended(from), cpu.a); break;

    case 0x88: cycles += page0_cycles[0x88]; cpu.a = alu_eor8(cpu.a, cpu_fetch8(from)); break;  // EORA
    case 0x98: cycles += page0_cycles[0x98]; cpu.a = alu_eor8(cpu.a, dir8(from)); break;
    case 0xA8: cycles += page0_cycles[0xA8]; cpu.a = alu_eor8(cpu.a, idx8(cycles, from)); break;
    case 0xB8: cycles += page0_cycles[0xB8]; cpu.a = alu_eor8(cpu.a, ext8(from)); break;

    case 0x89: cycles += page0_cycles[0x89]; cpu.a = alu_adc8(cpu.a, cpu_fetch8(from)); break;  // ADCA
    case 0x99: cycles += page0_cycles[0x99]; cpu.a = alu_adc8(cpu.a, dir8(from)); break;
    case 0xA9: cycles += page0_cycles[0xA9]; cpu.a = alu_adc8(cpu.a, idx8(cycles, from)); break;
    case 0xB9: cycles += page0_cycles[0xB9]; cpu.a = alu_adc8(cpu.a, ext8(from)); break;

    case 0x8A: cycles += page0_cycles[0x8A]; cpu.a = alu_or8(cpu.a, cpu_fetch8(from)); break;  // ORA
    case 0x9A: cycles += page0_cycles[0x9A]; cpu.a = alu_or8(cpu.a, dir8(from)); break;
    case 0xAA: cycles += page0_cycles[0xAA]; cpu.a = alu_or8(cpu.a, idx8(cycles, from)); break;
    case 0xBA: cycles += page0_cycles[0xBA]; cpu.a = alu_or8(cpu.a, ext8(from)); break;

    case 0x8B: cycles += page0_cycles[0x8B]; cpu.a = alu_add8(cpu.a, cpu_fetch8(from)); break;  // ADDA
    case 0x9B: cycles += page0_cycles[0x9B]; cpu.a = alu_add8(cpu.a, dir8(from)); break;
    case 0xAB: cycles += page0_cycles[0xAB]; cpu.a = alu_add8(cpu.a, idx8(cycles, from)); break;
    case 0xBB: cycles += page0_cycles[0xBB]; cpu.a = alu_add8(cpu.a, ext8(from)); break;

    case 0x8C: cycles += page0_cycles[0x8C]; cmp16(cpu.x, cpu_fetch16(from)); break;  // CMPX
    case 0x9C: cycles += page0_cycles[0x9C]; cmp16(cpu.x, dir16(from)); break;
    case 0xAC: cycles += page0_cycles[0xAC]; cmp16(cpu.x, idx16(cycles, from)); break;
    case 0xBC: cycles += page0_cycles[0xBC]; cmp16(cpu.x, ext16(from)); break;

    case 0x8D: cycles += page0_cycles[0x8D]; {  // BSR
        uint8_t offset = cpu_fetch8(from);
        cpu_push16(cpu.s, cpu.pc);
        cpu.pc = uint16_t(cpu.pc + sign_extend8(offset));
        break;
    }
    case 0x9D: cycles += page0_cycles[0x9D]; jsr(ea_direct(from)); break;  // JSR
    case 0xAD: cycles += page0_cycles[0xAD]; jsr(ea_indexed(cycles, from)); break;
    case 0xBD: cycles += page0_cycles[0xBD]; jsr(ea_extended(from)); break;

    case 0x8E: cycles += page0_cycles[0x8E]; ld16(cpu.x, cpu_fetch16(from)); break;  // LDX
    case 0x9E: cycles += page0_cycles[0x9E]; ld16(cpu.x, dir16(from)); break;
    case 0xAE: cycles += page0_cycles[0xAE]; ld16(cpu.x, idx16(cycles, from)); break;
    case 0xBE: cycles += page0_cycles[0xBE]; ld16(cpu.x, ext16(from)); break;

    case 0x9F: cycles += page0_cycles[0x9F]; st16(ea_direct(from), cpu.x); break;  // STX
    case 0xAF: cycles += page0_cycles[0xAF]; st16(ea_indexed(cycles, from), cpu.x); break;
    case 0xBF: cycles += page0_cycles[0xBF]; st16(ea_extended(from), cpu.x); break;

    // Register and memory, B side: immediate 0xC_, direct 0xD_, indexed 0xE_,
    // extended 0xF_.
    case 0xC0: cycles += page0_cycles[0xC0]; cpu.b = alu_sub8(cpu.b, cpu_fetch8(from)); break;  // SUBB
    case 0xD0: cycles += page0_cycles[0xD0]; cpu.b = alu_sub8(cpu.b, dir8(from)); break;
    case 0xE0: cycles += page0_cycles[0xE0]; cpu.b = alu_sub8(cpu.b, idx8(cycles, from)); break;
    case 0xF0: cycles += page0_cycles[0xF0]; cpu.b = alu_sub8(cpu.b, ext8(from)); break;

    case 0xC1: cycles += page0_cycles[0xC1]; alu_sub8(cpu.b, cpu_fetch8(from)); break;  // CMPB
    case 0xD1: cycles += page0_cycles[0xD1]; alu_sub8(cpu.b, dir8(from)); break;
    case 0xE1: cycles += page0_cycles[0xE1]; alu_sub8(cpu.b, idx8(cycles, from)); break;
    case 0xF1: cycles += page0_cycles[0xF1]; alu_sub8(cpu.b, ext8(from)); break;

    case 0xC2: cycles += page0_cycles[0xC2]; cpu.b = alu_sbc8(cpu.b, cpu_fetch8(from)); break;  // SBCB
    case 0xD2: cycles += page0_cycles[0xD2]; cpu.b = alu_sbc8(cpu.b, dir8(from)); break;
    case 0xE2: cycles += page0_cycles[0xE2]; cpu.b = alu_sbc8(cpu.b, idx8(cycles, from)); break;
    case 0xF2: cycles += page0_cycles[0xF2]; cpu.b = alu_sbc8(cpu.b, ext8(from)); break;

    case 0xC3: cycles += page0_cycles[0xC3]; addd(cpu_fetch16(from)); break;  // ADDD
    case 0xD3: cycles += page0_cycles[0xD3]; addd(dir16(from)); break;
    case 0xE3: cycles += page0_cycles[0xE3]; addd(idx16(cycles, from)); break;
    case 0xF3: cycles += page0_cycles[0xF3]; addd(ext16(from)); break;

    case 0xC4: cycles += page0_cycles[0xC4]; cpu.b = alu_and8(cpu.b, cpu_fetch8(from)); break;  // ANDB
    case 0xD4: cycles += page0_cycles[0xD4]; cpu.b = alu_and8(cpu.b, dir8(from)); break;
    case 0xE4: cycles += page0_cycles[0xE4]; cpu.b = alu_and8(cpu.b, idx8(cycles, from)); break;
    case 0xF4: cycles += page0_cycles[0xF4]; cpu.b = alu_and8(cpu.b, ext8(from)); break;

    case 0xC5: cycles += page0_cycles[0xC5]; alu_and8(cpu.b, cpu_fetch8(from)); break;  // BITB
    case 0xD5: cycles += page0_cycles[0xD5]; alu_and8(cpu.b, dir8(from)); break;
    case 0xE5: cycles += page0_cycles[0xE5]; alu_and8(cpu.b, idx8(cycles, from)); break;
    case 0xF5: cycles += page0_cycles[0xF5]; alu_and8(cpu.b, ext8(from)); break;

    case 0xC6: cycles += page0_cycles[0xC6]; ld8(cpu.b, cpu_fetch8(from)); break;  // LDB
    case 0xD6: cycles += page0_cycles[0xD6]; ld8(cpu.b, dir8(from)); break;
    case 0xE6: cycles += page0_cycles[0xE6]; ld8(cpu.b, idx8(cycles, from)); break;
    case 0xF6: cycles += page0_cycles[0xF6]; ld8(cpu.b, ext8(from)); break;

    case 0xD7: cycles += page0_cycles[0xD7]; st8(ea_direct(from), cpu.b); break;  // STB
    case 0xE7: cycles += page0_cycles[0xE7]; st8(ea_indexed(cycles, from), cpu.b); break;
    case 0xF7: cycles += page0_cycles[0xF7]; st8(ea_extended(from), cpu.b); break;

    case 0xC8: cycles += page0_cycles[0xC8]; cpu.b = alu_eor8(cpu.b, cpu_fetch8(from)); break;  // EORB
    case 0xD8: cycles += page0_cycles[0xD8]; cpu.b = alu_eor8(cpu.b, dir8(from)); break;
    case 0xE8: cycles += page0_cycles[0xE8]; cpu.b = alu_eor8(cpu.b, idx8(cycles, from)); break;
    case 0xF8: cycles += page0_cycles[0xF8]; cpu.b = alu_eor8(cpu.b, ext8(from)); break;

    case 0xC9: cycles += page0_cycles[0xC9]; cpu.b = alu_adc8(cpu.b, cpu_fetch8(from)); break;  // ADCB
    case 0xD9: cycles += page0_cycles[0xD9]; cpu.b = alu_adc8(cpu.b, dir8(from)); break;
    case 0xE9: cycles += page0_cycles[0xE9]; cpu.b = alu_adc8(cpu.b, idx8(cycles, from)); break;
    case 0xF9: cycles += page0_cycles[0xF9]; cpu.b = alu_adc8(cpu.b, ext8(from)); break;

    case 0xCA: cycles += page0_cycles[0xCA]; cpu.b = alu_or8(cpu.b, cpu_fetch8(from)); break;  // ORB
    case 0xDA: cycles += page0_cycles[0xDA]; cpu.b = alu_or8(cpu.b, dir8(from)); break;
    case 0xEA: cycles += page0_cycles[0xEA]; cpu.b = alu_or8(cpu.b, idx8(cycles, from)); break;
    case 0xFA: cycles += page0_cycles[0xFA]; cpu.b = alu_or8(cpu.b, ext8(from)); break;

    case 0xCB: cycles += page0_cycles[0xCB]; cpu.b = alu_add8(cpu.b, cpu_fetch8(from)); break;  // ADDB
    case 0xDB: cycles += page0_cycles[0xDB]; cpu.b = alu_add8(cpu.b, dir8(from)); break;
    case 0xEB: cycles += page0_cycles[0xEB]; cpu.b = alu_add8(cpu.b, idx8(cycles, from)); break;
    case 0xFB: cycles += page0_cycles[0xFB]; cpu.b = alu_add8(cpu.b, ext8(from)); break;

    case 0xCC: cycles += page0_cycles[0xCC]; ldd(cpu_fetch16(from)); break;  // LDD
    case 0xDC: cycles += page0_cycles[0xDC]; ldd(dir16(from)); break;
    case 0xEC: cycles += page0_cycles[0xEC]; ldd(idx16(cycles, from)); break;
    case 0xFC: cycles += page0_cycles[0xFC]; ldd(ext16(from)); break;

    case 0xDD: cycles += page0_cycles[0xDD]; std_at(ea_direct(from)); break;  // STD
    case 0xED: cycles += page0_cycles[0xED]; std_at(ea_indexed(cycles, from)); break;
    case 0xFD: cycles += page0_cycles[0xFD]; std_at(ea_extended(from)); break;

    case 0xCE: cycles += page0_cycles[0xCE]; ld16(cpu.u, cpu_fetch16(from)); break;  // LDU
    case 0xDE: cycles += page0_cycles[0xDE]; ld16(cpu.u, dir16(from)); break;
    case 0xEE: cycles += page0_cycles[0xEE]; ld16(cpu.u, idx16(cycles, from)); break;
    case 0xFE: cycles += page0_cycles[0xFE]; ld16(cpu.u, ext16(from)); break;

    case 0xDF: cycles += page0_cycles[0xDF]; st16(ea_direct(from), cpu.u); break;  // STU
    case 0xEF: cycles += page0_cycles[0xEF]; st16(ea_indexed(cycles, from), cpu.u); break;
    case 0xFF: cycles += page0_cycles[0xFF]; st16(ea_extended(from), cpu.u); break;

    default: cpu_unknown_opcode(0, opcode); break;
    }
    return false;
}

int32_t cpu_run_cycles;
int32_t cpu_run_limit;

// The longest instruction: prefix, opcode, post-byte and a 16-bit offset.
constexpr int LONGEST_INSTRUCTION = 5;

// An instruction that starts in the last bytes of a page, whose bytes may run on
// into the next one: where both pages are plain, the last bytes of the first and
// the first bytes of the second, at the offsets where the step reads them in a
// page; null where either needs the hook. The second page's bytes are also kept
// past the window's end, for a word whose low byte is there.
[[gnu::noinline]] static const uint8_t *cpu_page_edge(uint16_t pc) {
    constexpr int TAIL = LONGEST_INSTRUCTION - 1;
    static uint8_t window[256 + TAIL];
    const uint8_t *page = cpu_pages.read[pc >> 8];
    const uint8_t *next = cpu_pages.read[uint8_t((pc >> 8) + 1)];
    if (!page || !next) return nullptr;
    std::memcpy(window + 256 - TAIL, page + 256 - TAIL, TAIL);
    std::memcpy(window, next, TAIL);
    std::memcpy(window + 256, next, TAIL);
    return window;
}

// An instruction with a byte in a page that needs the hook, out of line: few are.
// The cycles come and go by value, so that the caller's count stays in a register.
struct MappedStep {
    int cycles;
    bool waits;
};
[[gnu::noinline]] static MappedStep cpu_exec_mapped(int cycles) {
    const bool waits = cpu_exec_page0(FetchMapped{}, cpu_fetch8(), cycles);
    return {cycles, waits};
}

// One step: the interrupt inputs, then a wait cycle or one instruction of the map
// above; returns the cycles used. lines is irq | firq. With Lines false the caller
// knows that no line is asserted and that the processor is not waiting, and learns
// in waits whether the instruction started a wait.
template <bool Lines>
[[gnu::always_inline]] static inline int cpu_step_once(int irq, int firq, int lines, bool &waits) {
    int cycles = 0;
    // One test for the two rare cases: a line asserted, a wait.
    if (Lines && (lines | cpu_wait) != 0) [[unlikely]] {
        if (lines) cycles = cpu_interrupts(irq, firq);
        // A waiting processor spends one cycle and leaves the bus alone.
        if (cpu_wait != WAIT_NONE) return cycles + 1;
    }
    const uint16_t pc = cpu.pc;
    const uint8_t *page = cpu_pages.read[pc >> 8];
    if (!page || (pc & 0xFF) > 0x100 - LONGEST_INSTRUCTION) [[unlikely]]
        page = cpu_page_edge(pc);
    if (page) [[likely]] {
        cpu.pc = uint16_t(pc + 1);
        waits = cpu_exec_page0(FetchPage{page}, page[pc & 0xFF], cycles);
    } else {
        const MappedStep step = cpu_exec_mapped(cycles);
        cycles = step.cycles;
        waits = step.waits;
    }
    return cycles;
}

int cpu_step(int irq, int firq) {
    cpu_pages_check();
    bool waits;
    return cpu_step_once<true>(irq, firq, irq | firq, waits);
}

// The steps of cpu_run. With Lines false no line is asserted, so nothing but SYNC or
// CWAI can start a wait, and the step leaves out the test of the lines and the wait.
// Once such a wait starts, every step left is a wait cycle that touches nothing: the
// run goes to its limit at once.
template <bool Lines>
[[gnu::always_inline]] static inline int32_t cpu_run_steps(int irq, int firq, int lines) {
    int32_t used = 0;
    // The registers after the last backward jump, as bytes (CpuState has no padding:
    // a copy and a compare are a few word moves), and the cycles used by then.
    static_assert(sizeof(CpuState) == 14);
    unsigned char round_start[sizeof(CpuState)];
    int32_t round_used = -1;
    do {
        const uint16_t pc = cpu.pc;
        bool waits = false;
        used += cpu_step_once<Lines>(irq, firq, lines, waits);
        if (!Lines && waits) [[unlikely]]
            return used < cpu_run_limit ? cpu_run_limit : used;
        if (cpu.pc < pc) {
            // One round of a loop that changed nothing: every later round reads the
            // same bytes, takes the same path and the same cycles.
            const int32_t round = used - round_used;
            // With Lines false no wait is under way here: a wait that starts ends the run.
            if (round_used >= 0 && !cpu_side_effects && round > 0 && (!Lines || cpu_wait == WAIT_NONE) &&
                cpu_pages.pure_loops && std::memcmp(&cpu, round_start, sizeof cpu) == 0) {
                const int32_t rounds = (cpu_run_limit - 1 - used) / round;
                if (rounds > 0) used += rounds * round;
            }
            std::memcpy(round_start, &cpu, sizeof cpu);
            round_used = used;
            cpu_side_effects = 0;
        }
        cpu_run_cycles = used;
    } while (used < cpu_run_limit);
    return used;
}

int32_t cpu_run(int irq, int firq) {
    cpu_pages_check();
    const int lines = irq | firq;
    cpu_run_cycles = 0;
    const int32_t used = lines == 0 && cpu_wait == WAIT_NONE ? cpu_run_steps<false>(irq, firq, lines)
                                                             : cpu_run_steps<true>(irq, firq, lines);
    cpu_run_cycles = 0;
    return used;
}

// What an opcode costs before its operations add their share, for the tools that
// show an instruction's cycles (the disassembler and the trace); not used by the step.
int cpu_base_cycles(int page, uint8_t opcode) {
    static const uint8_t *const tables[3] = {page0_cycles, page1_cycles, page2_cycles};
    return page >= 0 && page < 3 ? tables[page][opcode] : 0;
}
