// Condition codes and the arithmetic, logic and shift operations. Every arithmetic
// flag comes from one view of the operation: r = a' + b' + carry-in, with
// subtraction adding the complement of the subtrahend. Each operation writes only
// its own flags and never E, F or I. Everything here runs for nearly every
// instruction, so it is all inline.
#pragma once
#include <cstdint>

#include "cpu/cpu.h"

// CC bits.
constexpr uint8_t CC_E = 0x80;  // entire register set stacked
constexpr uint8_t CC_F = 0x40;  // FIRQ masked
constexpr uint8_t CC_H = 0x20;  // half carry
constexpr uint8_t CC_I = 0x10;  // IRQ masked
constexpr uint8_t CC_N = 0x08;  // negative
constexpr uint8_t CC_Z = 0x04;  // zero
constexpr uint8_t CC_V = 0x02;  // overflow
constexpr uint8_t CC_C = 0x01;  // carry or borrow

constexpr uint8_t CC_NZV = CC_N | CC_Z | CC_V;
constexpr uint8_t CC_NZVC = CC_N | CC_Z | CC_V | CC_C;

[[gnu::always_inline]] inline int cc_get(uint8_t mask) { return (cpu.cc & mask) != 0; }
[[gnu::always_inline]] inline void cc_set(uint8_t mask, int value) {
    cpu.cc = uint8_t((cpu.cc & ~mask) | (value ? mask : 0));
}
// The flags named in mask take their values from flags (already in CC positions,
// and none outside mask: most come from a table load, whose bits the compiler
// cannot see, so masking them here would cost an instruction each time); an
// operation writes all of its flags in this one store.
[[gnu::always_inline]] inline void cc_put(uint8_t mask, unsigned flags) { cpu.cc = uint8_t((cpu.cc & ~mask) | flags); }

[[gnu::always_inline]] inline int bit7(unsigned value) { return (value >> 7) & 1; }
[[gnu::always_inline]] inline int zero8(unsigned value) { return (value & 0xFF) == 0; }
[[gnu::always_inline]] inline int zero16(unsigned value) { return (value & 0xFFFF) == 0; }

// N and Z of every byte, in their CC positions: one load where the compiler would
// otherwise test, set and shift for each.
struct FlagsTable {
    uint8_t nz[256];
};
constexpr FlagsTable flags_nz8_table() {
    FlagsTable t{};
    for (unsigned r = 0; r < 256; r++) t.nz[r] = uint8_t(((r >> 4) & CC_N) | (r == 0 ? CC_Z : 0));
    return t;
}
inline constexpr FlagsTable FLAGS_NZ8 = flags_nz8_table();

// N and Z of an 8-bit or 16-bit result, in their CC positions.
[[gnu::always_inline]] inline unsigned flags_nz8(unsigned r) { return FLAGS_NZ8.nz[r & 0xFF]; }
[[gnu::always_inline]] inline unsigned flags_nz16(unsigned r) { return ((r >> 12) & CC_N) | (zero16(r) ? CC_Z : 0); }

// With r = a + b + carry-in, a and b of the given width: the carry out of the top
// bit is the sum's next bit (the borrow when inverted).
[[gnu::always_inline]] inline int carry_out(unsigned r, int width, int invert) {
    return int((r >> width) & 1) ^ (invert & 1);
}

// With r = a + b + carry-in: a and b agree in bit 7 and r does not, so both differ
// from r there.
[[gnu::always_inline]] inline int overflow7(unsigned a, unsigned b, unsigned r) { return bit7((a ^ r) & (b ^ r)); }

// With r = a + b + carry-in: the carry into bit 4 is bit 4 of a ^ b ^ r, what the
// sum has there beyond the operands' own bits.
[[gnu::always_inline]] inline int half_carry(unsigned a, unsigned b, unsigned r) { return int(((a ^ b ^ r) >> 4) & 1); }

[[gnu::always_inline]] inline int sign_extend8(unsigned value) { return int(value & 0xFF) - int((value & 0x80) << 1); }

// The 8-bit adder: r = a' + b' + carry-in; writes N Z V C, and H when asked.
// The half carry is the carry out of bit 3, taken the same way for the
// subtracting members (never inverted).
[[gnu::always_inline]] inline uint8_t alu_adder8(unsigned a, unsigned b, unsigned carry_in, int borrow, int write_h) {
    unsigned r = a + b + carry_in;
    unsigned flags = flags_nz8(r) | overflow7(a, b, r) << 1 | carry_out(r, 8, borrow);
    if (write_h) flags |= half_carry(a, b, r) << 5;
    cc_put(write_h ? CC_H | CC_NZVC : CC_NZVC, flags);
    return uint8_t(r);
}

// The 16-bit adder: the overflow out of bit 15 comes from the same primitive with
// all three values shifted right by 8. H is not written.
[[gnu::always_inline]] inline uint16_t alu_adder16(unsigned a, unsigned b, unsigned carry_in, int borrow) {
    unsigned r = a + b + carry_in;
    cc_put(CC_NZVC, flags_nz16(r) | overflow7(a >> 8, b >> 8, r >> 8) << 1 | carry_out(r, 16, borrow));
    return uint16_t(r);
}

[[gnu::always_inline]] inline uint8_t alu_add8(uint8_t a, uint8_t b) { return alu_adder8(a, b, 0, 0, 1); }
[[gnu::always_inline]] inline uint8_t alu_adc8(uint8_t a, uint8_t b) { return alu_adder8(a, b, cc_get(CC_C), 0, 1); }
[[gnu::always_inline]] inline uint8_t alu_sub8(uint8_t a, uint8_t b) { return alu_adder8(a, b ^ 0xFFu, 1, 1, 1); }
[[gnu::always_inline]] inline uint8_t alu_sbc8(uint8_t a, uint8_t b) { return alu_adder8(a, b ^ 0xFFu, 1 - cc_get(CC_C), 1, 1); }
[[gnu::always_inline]] inline uint8_t alu_neg(uint8_t x) { return alu_adder8(0, x ^ 0xFFu, 1, 1, 1); }
[[gnu::always_inline]] inline uint8_t alu_asl(uint8_t x) { return alu_adder8(x, x, 0, 0, 1); }
[[gnu::always_inline]] inline uint8_t alu_rol(uint8_t x) { return alu_adder8(x, x, cc_get(CC_C), 0, 0); }
[[gnu::always_inline]] inline uint16_t alu_add16(uint16_t a, uint16_t b) { return alu_adder16(a, b, 0, 0); }
[[gnu::always_inline]] inline uint16_t alu_sub16(uint16_t a, uint16_t b) { return alu_adder16(a, b ^ 0xFFFFu, 1, 1); }

// INC and DEC keep C: only N Z V come from the adder.
[[gnu::always_inline]] inline uint8_t alu_inc(uint8_t x) {
    unsigned r = x + 1u;
    cc_put(CC_NZV, flags_nz8(r) | overflow7(x, 1, r) << 1);
    return uint8_t(r);
}

[[gnu::always_inline]] inline uint8_t alu_dec(uint8_t x) {
    unsigned r = x + 0xFFu;
    cc_put(CC_NZV, flags_nz8(r) | overflow7(x, 0xFF, r) << 1);
    return uint8_t(r);
}

[[gnu::always_inline]] inline void alu_tst8(uint8_t x) { cc_put(CC_NZV, flags_nz8(x)); }

[[gnu::always_inline]] inline void alu_tst16(uint16_t x) { cc_put(CC_NZV, flags_nz16(x)); }

[[gnu::always_inline]] inline void alu_clr() { cc_put(CC_NZVC, CC_Z); }

[[gnu::always_inline]] inline uint8_t alu_com(uint8_t x) {
    uint8_t r = uint8_t(~x);
    cc_put(CC_NZVC, flags_nz8(r) | CC_C);
    return r;
}

// The right shifts keep V; C takes the bit shifted out of bit 0.
[[gnu::always_inline]] inline uint8_t alu_lsr(uint8_t x) {
    uint8_t r = uint8_t(x >> 1);
    cc_put(CC_N | CC_Z | CC_C, flags_nz8(r) | (x & 1));
    return r;
}

[[gnu::always_inline]] inline uint8_t alu_ror(uint8_t x) {
    uint8_t r = uint8_t(x >> 1 | cc_get(CC_C) << 7);
    cc_put(CC_N | CC_Z | CC_C, flags_nz8(r) | (x & 1));
    return r;
}

[[gnu::always_inline]] inline uint8_t alu_asr(uint8_t x) {
    uint8_t r = uint8_t(x >> 1 | (x & 0x80));
    cc_put(CC_N | CC_Z | CC_C, flags_nz8(r) | (x & 1));
    return r;
}

[[gnu::always_inline]] inline uint8_t alu_and8(uint8_t a, uint8_t b) {
    uint8_t r = a & b;
    alu_tst8(r);
    return r;
}

[[gnu::always_inline]] inline uint8_t alu_eor8(uint8_t a, uint8_t b) {
    uint8_t r = a ^ b;
    alu_tst8(r);
    return r;
}

[[gnu::always_inline]] inline uint8_t alu_or8(uint8_t a, uint8_t b) {
    uint8_t r = a | b;
    alu_tst8(r);
    return r;
}
