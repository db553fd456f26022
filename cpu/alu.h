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

inline int cc_get(uint8_t mask) { return (cpu.cc & mask) != 0; }
inline void cc_set(uint8_t mask, int value) {
    cpu.cc = uint8_t((cpu.cc & ~mask) | (value ? mask : 0));
}

inline int bit7(unsigned value) { return (value >> 7) & 1; }
inline int zero8(unsigned value) { return (value & 0xFF) == 0; }
inline int zero16(unsigned value) { return (value & 0xFFFF) == 0; }

// With r = a + b + carry-in: the carry out of bit 7 (the borrow when inverted).
inline int carry7(unsigned a, unsigned b, unsigned r, int invert) {
    return bit7((a & b) | ((a | b) & ~r)) ^ (invert & 1);
}

// With r = a + b + carry-in: a and b agree in bit 7 and r does not.
inline int overflow7(unsigned a, unsigned b, unsigned r) { return bit7(~(a ^ b) & (a ^ r)); }

inline int sign_extend8(unsigned value) { return int(value & 0xFF) - int((value & 0x80) << 1); }

// The 8-bit adder: r = a' + b' + carry-in; writes N Z V C, and H when asked.
// The half carry is the carry out of bit 3, taken the same way for the
// subtracting members (never inverted).
inline uint8_t alu_adder8(unsigned a, unsigned b, unsigned carry_in, int borrow, int write_h) {
    unsigned r = a + b + carry_in;
    if (write_h) cc_set(CC_H, carry7(a << 4, b << 4, r << 4, 0));
    cc_set(CC_N, bit7(r));
    cc_set(CC_Z, zero8(r));
    cc_set(CC_V, overflow7(a, b, r));
    cc_set(CC_C, carry7(a, b, r, borrow));
    return uint8_t(r);
}

// The 16-bit adder: the carry and overflow out of bit 15 come from the same
// primitives with all three values shifted right by 8. H is not written.
inline uint16_t alu_adder16(unsigned a, unsigned b, unsigned carry_in, int borrow) {
    unsigned r = a + b + carry_in;
    cc_set(CC_N, bit7(r >> 8));
    cc_set(CC_Z, zero16(r));
    cc_set(CC_V, overflow7(a >> 8, b >> 8, r >> 8));
    cc_set(CC_C, carry7(a >> 8, b >> 8, r >> 8, borrow));
    return uint16_t(r);
}

inline uint8_t alu_add8(uint8_t a, uint8_t b) { return alu_adder8(a, b, 0, 0, 1); }
inline uint8_t alu_adc8(uint8_t a, uint8_t b) { return alu_adder8(a, b, cc_get(CC_C), 0, 1); }
inline uint8_t alu_sub8(uint8_t a, uint8_t b) { return alu_adder8(a, b ^ 0xFFu, 1, 1, 1); }
inline uint8_t alu_sbc8(uint8_t a, uint8_t b) { return alu_adder8(a, b ^ 0xFFu, 1 - cc_get(CC_C), 1, 1); }
inline uint8_t alu_neg(uint8_t x) { return alu_adder8(0, x ^ 0xFFu, 1, 1, 1); }
inline uint8_t alu_asl(uint8_t x) { return alu_adder8(x, x, 0, 0, 1); }
inline uint8_t alu_rol(uint8_t x) { return alu_adder8(x, x, cc_get(CC_C), 0, 0); }
inline uint16_t alu_add16(uint16_t a, uint16_t b) { return alu_adder16(a, b, 0, 0); }
inline uint16_t alu_sub16(uint16_t a, uint16_t b) { return alu_adder16(a, b ^ 0xFFFFu, 1, 1); }

// INC and DEC keep C: only N Z V come from the adder.
inline uint8_t alu_inc(uint8_t x) {
    unsigned r = x + 1u;
    cc_set(CC_N, bit7(r));
    cc_set(CC_Z, zero8(r));
    cc_set(CC_V, overflow7(x, 1, r));
    return uint8_t(r);
}

inline uint8_t alu_dec(uint8_t x) {
    unsigned r = x + 0xFFu;
    cc_set(CC_N, bit7(r));
    cc_set(CC_Z, zero8(r));
    cc_set(CC_V, overflow7(x, 0xFF, r));
    return uint8_t(r);
}

inline void alu_tst8(uint8_t x) {
    cc_set(CC_N, bit7(x));
    cc_set(CC_Z, zero8(x));
    cc_set(CC_V, 0);
}

inline void alu_tst16(uint16_t x) {
    cc_set(CC_N, bit7(x >> 8));
    cc_set(CC_Z, zero16(x));
    cc_set(CC_V, 0);
}

inline void alu_clr() {
    cc_set(CC_N, 0);
    cc_set(CC_Z, 1);
    cc_set(CC_V, 0);
    cc_set(CC_C, 0);
}

inline uint8_t alu_com(uint8_t x) {
    uint8_t r = uint8_t(~x);
    alu_tst8(r);
    cc_set(CC_C, 1);
    return r;
}

// The right shifts keep V; C takes the bit shifted out of bit 0.
inline uint8_t alu_lsr(uint8_t x) {
    uint8_t r = uint8_t(x >> 1);
    cc_set(CC_N, 0);
    cc_set(CC_Z, zero8(r));
    cc_set(CC_C, x & 1);
    return r;
}

inline uint8_t alu_ror(uint8_t x) {
    uint8_t r = uint8_t(x >> 1 | cc_get(CC_C) << 7);
    cc_set(CC_N, bit7(r));
    cc_set(CC_Z, zero8(r));
    cc_set(CC_C, x & 1);
    return r;
}

inline uint8_t alu_asr(uint8_t x) {
    uint8_t r = uint8_t(x >> 1 | (x & 0x80));
    cc_set(CC_N, bit7(r));
    cc_set(CC_Z, zero8(r));
    cc_set(CC_C, x & 1);
    return r;
}

inline uint8_t alu_and8(uint8_t a, uint8_t b) {
    uint8_t r = a & b;
    alu_tst8(r);
    return r;
}

inline uint8_t alu_eor8(uint8_t a, uint8_t b) {
    uint8_t r = a ^ b;
    alu_tst8(r);
    return r;
}

inline uint8_t alu_or8(uint8_t a, uint8_t b) {
    uint8_t r = a | b;
    alu_tst8(r);
    return r;
}
