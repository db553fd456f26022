// Condition codes and the arithmetic, logic and shift operations. Every arithmetic
// flag comes from one view of the operation: r = a' + b' + carry-in, with
// subtraction adding the complement of the subtrahend.
#pragma once
#include <cstdint>

// CC bits.
constexpr uint8_t CC_E = 0x80;  // entire register set stacked
constexpr uint8_t CC_F = 0x40;  // FIRQ masked
constexpr uint8_t CC_H = 0x20;  // half carry
constexpr uint8_t CC_I = 0x10;  // IRQ masked
constexpr uint8_t CC_N = 0x08;  // negative
constexpr uint8_t CC_Z = 0x04;  // zero
constexpr uint8_t CC_V = 0x02;  // overflow
constexpr uint8_t CC_C = 0x01;  // carry or borrow

int cc_get(uint8_t mask);
void cc_set(uint8_t mask, int value);
int bit7(unsigned value);
int zero8(unsigned value);
int zero16(unsigned value);
int carry7(unsigned a, unsigned b, unsigned r, int invert);
int overflow7(unsigned a, unsigned b, unsigned r);
int sign_extend8(unsigned value);

uint8_t alu_neg(uint8_t x);
uint8_t alu_com(uint8_t x);
uint8_t alu_lsr(uint8_t x);
uint8_t alu_ror(uint8_t x);
uint8_t alu_asr(uint8_t x);
uint8_t alu_asl(uint8_t x);
uint8_t alu_rol(uint8_t x);
uint8_t alu_dec(uint8_t x);
uint8_t alu_inc(uint8_t x);
void alu_tst8(uint8_t x);
void alu_tst16(uint16_t x);
void alu_clr();
uint8_t alu_sub8(uint8_t a, uint8_t b);
uint8_t alu_sbc8(uint8_t a, uint8_t b);
uint8_t alu_and8(uint8_t a, uint8_t b);
uint8_t alu_eor8(uint8_t a, uint8_t b);
uint8_t alu_adc8(uint8_t a, uint8_t b);
uint8_t alu_or8(uint8_t a, uint8_t b);
uint8_t alu_add8(uint8_t a, uint8_t b);
uint16_t alu_add16(uint16_t a, uint16_t b);
uint16_t alu_sub16(uint16_t a, uint16_t b);
