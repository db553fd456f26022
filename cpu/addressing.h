// Operations that decode more of the instruction stream: the indexed post-byte,
// conditional branches, register block moves and register transfers. Those whose
// cost varies add their share to the instruction's running cycle count.
#pragma once
#include <cstdint>

uint16_t ea_indexed(int &cycles);
void branch_short(int condition, uint8_t opcode, int &cycles);
void branch_long(int condition, uint8_t opcode, int &cycles);
void push_regs(uint8_t mask, uint16_t &sp, uint16_t other_sp, int &cycles);
void pull_regs(uint8_t mask, uint16_t &sp, uint16_t &other_sp, int &cycles);
uint16_t reg_get(int code);
void reg_set(int code, uint16_t value);
void op_exg();
void op_tfr();
