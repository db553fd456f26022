// What single instructions of the opcode map do to registers, flags and memory, and
// the exact bus accesses they make.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "bus_fixture.h"
#include "cpu/alu.h"
#include "cpu/cpu.h"

namespace {

// Expected values depend on this address: pushed return addresses appear as 0x10, 0x03 and the
// fetches in kBus as 0x1000 onwards, so START cannot be moved alone.
constexpr uint16_t START = 0x1000;

// Table rows and current() fill this by position. Reordering members of the same width would still
// compile, and the numbers would then land in other registers.
struct Regs {
    uint8_t a, b, dp;
    uint16_t x, y, u, s, pc;
    // Bits from the top: E, F, H, I, N, Z, V, C. An expected 0x09 is thus N and C, and 0x2B is H,
    // N, V and C.
    uint8_t cc;
};

// Writes every register in Regs, so no value from the previous row reaches the next one.
void set_regs(const Regs &r) {
    cpu.a = r.a;
    cpu.b = r.b;
    cpu.dp = r.dp;
    cpu.x = r.x;
    cpu.y = r.y;
    cpu.u = r.u;
    cpu.s = r.s;
    cpu.pc = r.pc;
    cpu.cc = r.cc;
}

// Registers are compared as text so that one failure shows the whole set on both sides. Each field
// is zero-padded to its full width, so every result is 57 characters long and equal texts mean
// equal registers.
std::string show(const Regs &r) {
    char s[128];
    std::snprintf(s, sizeof s, "A=%02X B=%02X DP=%02X X=%04X Y=%04X U=%04X S=%04X PC=%04X CC=%02X", r.a,
                  r.b, r.dp, r.x, r.y, r.u, r.s, r.pc, r.cc);
    return s;
}

Regs current() { return {cpu.a, cpu.b, cpu.dp, cpu.x, cpu.y, cpu.u, cpu.s, cpu.pc, cpu.cc}; }

using Memory = std::vector<std::pair<uint16_t, uint8_t>>;

// A row describes one cpu_step. All of Regs is compared afterwards, so a row also states what the
// instruction must leave alone: the CMPA row repeats A as 0x10, and only PC and CC differ.
struct OpCase {
    const char *what;
    Regs before;
    // Loaded from before.pc, which is START except in the row that wraps past 0xFFFF; that row
    // leaves this empty and places its code through memory. A prefix byte such as 0x10 runs in the
    // same step as the op code after it.
    std::vector<uint8_t> bytes;  // at START
    // Address and value pairs, stored after bytes, so an entry on the same address wins. An empty
    // pair {} is address 0 with value 0 and is stored like the others.
    Memory memory;               // set before the step
    // The 8-bit subtraction rows pin H as well: it ends up set when the low digits need no borrow.
    // 0x10 - 0x10 gives 0x24, H and Z, while 0x00 - 0x01 borrows and gives 0x09, N and C.
    Regs after;
    // Only the listed addresses are compared; the number and order of accesses are left to kBus.
    Memory expect;               // checked after the step
};

// Registers written as {A, B, DP, X, Y, U, S, PC, CC}.
const OpCase kOps[] = {
    {"LDA #$80 sets N, clears Z and V, keeps C", {0, 0, 0, 0, 0, 0, 0x8000, START, 0x07}, {0x86, 0x80}, {},
     {0x80, 0, 0, 0, 0, 0, 0x8000, START + 2, 0x09}, {}},
    {"STA direct writes A and sets N from it", {0x80, 0, 0x20, 0, 0, 0, 0x8000, START, 0x06}, {0x97, 0x10}, {},
     {0x80, 0, 0x20, 0, 0, 0, 0x8000, START + 2, 0x08}, {{0x2010, 0x80}}},
    {"CMPA changes flags only", {0x10, 0, 0, 0, 0, 0, 0x8000, START, 0x00}, {0x81, 0x10}, {},
     {0x10, 0, 0, 0, 0, 0, 0x8000, START + 2, 0x24}, {}},
    {"BITA changes flags only", {0xF0, 0, 0, 0, 0, 0, 0x8000, START, 0x03}, {0x85, 0x0F}, {},
     {0xF0, 0, 0, 0, 0, 0, 0x8000, START + 2, 0x05}, {}},
    {"SUBB extended", {0, 0x00, 0, 0, 0, 0, 0x8000, START, 0x00}, {0xF0, 0x20, 0x00}, {{0x2000, 0x01}, {}},
     {0, 0xFF, 0, 0, 0, 0, 0x8000, START + 3, 0x09}, {}},
    {"ADDD immediate carries out of bit 15", {0xFF, 0xFF, 0, 0, 0, 0, 0x8000, START, 0x00}, {0xC3, 0x00, 0x01}, {},
     {0x00, 0x00, 0, 0, 0, 0, 0x8000, START + 3, 0x05}, {}},
    {"SUBD direct", {0x12, 0x34, 0x20, 0, 0, 0, 0x8000, START, 0x00}, {0x93, 0x10}, {{0x2010, 0x02}, {0x2011, 0x35}, {}},
     {0x0F, 0xFF, 0x20, 0, 0, 0, 0x8000, START + 2, 0x00}, {}},
    {"LDD extended takes A from the lower address", {0, 0, 0, 0, 0, 0, 0x8000, START, 0x00}, {0xFC, 0x20, 0x00},
     {{0x2000, 0x80}, {0x2001, 0x01}}, {0x80, 0x01, 0, 0, 0, 0, 0x8000, START + 3, 0x08}, {}},
    {"STD indexed writes A then B", {0x12, 0x00, 0, 0x2000, 0, 0, 0x8000, START, 0x00}, {0xED, 0x84}, {},
     {0x12, 0x00, 0, 0x2000, 0, 0, 0x8000, START + 2, 0x00}, {{0x2000, 0x12}, {0x2001, 0x00}}},
    {"LDY immediate of 0 sets Z", {0, 0, 0, 0, 0x1234, 0, 0x8000, START, 0x0A}, {0x10, 0x8E, 0x00, 0x00}, {},
     {0, 0, 0, 0, 0x0000, 0, 0x8000, START + 4, 0x04}, {}},
    {"STS extended", {0, 0, 0, 0, 0, 0, 0x8123, START, 0x00}, {0x10, 0xFF, 0x20, 0x00}, {},
     {0, 0, 0, 0, 0, 0, 0x8123, START + 4, 0x08}, {{0x2000, 0x81}, {0x2001, 0x23}}},
    {"LDU direct", {0, 0, 0x20, 0, 0, 0, 0x8000, START, 0x00}, {0xDE, 0x10}, {{0x2010, 0xAB}, {0x2011, 0xCD}, {}},
     {0, 0, 0x20, 0, 0, 0xABCD, 0x8000, START + 2, 0x08}, {}},
    {"CMPU immediate equal", {0, 0, 0, 0, 0, 0x4000, 0x8000, START, 0x00}, {0x11, 0x83, 0x40, 0x00}, {},
     {0, 0, 0, 0, 0, 0x4000, 0x8000, START + 4, 0x04}, {}},
    {"CMPS immediate below", {0, 0, 0, 0, 0, 0, 0x4000, START, 0x00}, {0x11, 0x8C, 0x40, 0x01}, {},
     {0, 0, 0, 0, 0, 0, 0x4000, START + 4, 0x09}, {}},
    {"CMPD direct", {0x40, 0x00, 0x20, 0, 0, 0, 0x8000, START, 0x00}, {0x10, 0x93, 0x10}, {{0x2010, 0x40}, {}},
     {0x40, 0x00, 0x20, 0, 0, 0, 0x8000, START + 3, 0x04}, {}},
    {"CMPX ,X++ compares X after the addressing mode stepped it", {0, 0, 0, 0x2000, 0, 0, 0x8000, START, 0x00},
     {0xAC, 0x81}, {{0x2000, 0x20}, {0x2001, 0x02}}, {0, 0, 0, 0x2002, 0, 0, 0x8000, START + 2, 0x04}, {}},
    {"LEAX -1,X that yields 0 sets Z and keeps N V C", {0, 0, 0, 0x0001, 0, 0, 0x8000, START, 0x0B}, {0x30, 0x1F},
     {}, {0, 0, 0, 0x0000, 0, 0, 0x8000, START + 2, 0x0F}, {}},
    {"LEAY that yields non-zero clears Z", {0, 0, 0, 0, 0x0010, 0, 0x8000, START, 0x04}, {0x31, 0x21}, {},
     {0, 0, 0, 0, 0x0011, 0, 0x8000, START + 2, 0x00}, {}},
    {"LEAS to 0 leaves CC alone", {0, 0, 0, 0x0000, 0, 0, 0x8000, START, 0x00}, {0x32, 0x84}, {},
     {0, 0, 0, 0, 0, 0, 0x0000, START + 2, 0x00}, {}},
    {"LEAU to 0 leaves CC alone", {0, 0, 0, 0, 0, 0x0001, 0x8000, START, 0x0B}, {0x33, 0x5F}, {},
     {0, 0, 0, 0, 0, 0x0000, 0x8000, START + 2, 0x0B}, {}},
    {"LEAX ,X+ leaves X where it was", {0, 0, 0, 0x1234, 0, 0, 0x8000, START, 0x00}, {0x30, 0x80}, {},
     {0, 0, 0, 0x1234, 0, 0, 0x8000, START + 2, 0x00}, {}},
    {"ABX adds B unsigned", {0, 0xFF, 0, 0x1000, 0, 0, 0x8000, START, 0x0F}, {0x3A}, {},
     {0, 0xFF, 0, 0x10FF, 0, 0, 0x8000, START + 1, 0x0F}, {}},
    {"ABX wraps at 16 bits", {0, 0x01, 0, 0xFFFF, 0, 0, 0x8000, START, 0x00}, {0x3A}, {},
     {0, 0x01, 0, 0x0000, 0, 0, 0x8000, START + 1, 0x00}, {}},
    {"MUL: C is bit 7 of the product", {0x0C, 0x64, 0, 0, 0, 0, 0x8000, START, 0x04}, {0x3D}, {},
     {0x04, 0xB0, 0, 0, 0, 0, 0x8000, START + 1, 0x01}, {}},
    {"MUL by zero sets Z, keeps N V H", {0x00, 0x80, 0, 0, 0, 0, 0x8000, START, 0x2B}, {0x3D}, {},
     {0x00, 0x00, 0, 0, 0, 0, 0x8000, START + 1, 0x2E}, {}},
    {"SEX of 0x80", {0x00, 0x80, 0, 0, 0, 0, 0x8000, START, 0x06}, {0x1D}, {},
     {0xFF, 0x80, 0, 0, 0, 0, 0x8000, START + 1, 0x0A}, {}},
    {"SEX of 0x00 keeps V and C", {0x55, 0x00, 0, 0, 0, 0, 0x8000, START, 0x0B}, {0x1D}, {},
     {0x00, 0x00, 0, 0, 0, 0, 0x8000, START + 1, 0x07}, {}},
    {"DAA after 0x19 + 0x28", {0x41, 0, 0, 0, 0, 0, 0x8000, START, 0x20}, {0x19}, {},
     {0x47, 0, 0, 0, 0, 0, 0x8000, START + 1, 0x20}, {}},
    {"DAA after 0x90 + 0x80", {0x10, 0, 0, 0, 0, 0, 0x8000, START, 0x03}, {0x19}, {},
     {0x70, 0, 0, 0, 0, 0, 0x8000, START + 1, 0x01}, {}},
    {"DAA of 0x9A carries into C and gives 0", {0x9A, 0, 0, 0, 0, 0, 0x8000, START, 0x00}, {0x19}, {},
     {0x00, 0, 0, 0, 0, 0, 0x8000, START + 1, 0x05}, {}},
    {"DAA of 0x0B corrects the low digit only", {0x0B, 0, 0, 0, 0, 0, 0x8000, START, 0x00}, {0x19}, {},
     {0x11, 0, 0, 0, 0, 0, 0x8000, START + 1, 0x00}, {}},
    {"ORCC", {0, 0, 0, 0, 0, 0, 0x8000, START, 0x01}, {0x1A, 0x50}, {},
     {0, 0, 0, 0, 0, 0, 0x8000, START + 2, 0x51}, {}},
    {"ANDCC", {0, 0, 0, 0, 0, 0, 0x8000, START, 0xFF}, {0x1C, 0xAF}, {},
     {0, 0, 0, 0, 0, 0, 0x8000, START + 2, 0xAF}, {}},
    {"TFR A,DP", {0x7E, 0, 0, 0, 0, 0, 0x8000, START, 0x00}, {0x1F, 0x8B}, {},
     {0x7E, 0, 0x7E, 0, 0, 0, 0x8000, START + 2, 0x00}, {}},
    {"EXG X,Y", {0, 0, 0, 0x1111, 0x2222, 0, 0x8000, START, 0x00}, {0x1E, 0x12}, {},
     {0, 0, 0, 0x2222, 0x1111, 0, 0x8000, START + 2, 0x00}, {}},
    {"CLRB", {0, 0x55, 0, 0, 0, 0, 0x8000, START, 0x0B}, {0x5F}, {},
     {0, 0x00, 0, 0, 0, 0, 0x8000, START + 1, 0x04}, {}},
    {"NEGA of 0x80", {0x80, 0, 0, 0, 0, 0, 0x8000, START, 0x00}, {0x40}, {},
     {0x80, 0, 0, 0, 0, 0, 0x8000, START + 1, 0x2B}, {}},
    {"INC extended keeps C", {0, 0, 0, 0, 0, 0, 0x8000, START, 0x01}, {0x7C, 0x20, 0x00}, {{0x2000, 0x7F}, {}},
     {0, 0, 0, 0, 0, 0, 0x8000, START + 3, 0x0B}, {{0x2000, 0x80}}},
    {"PSHS A,B then the bytes sit A below B", {0x12, 0x34, 0, 0, 0, 0, 0x8000, START, 0x00}, {0x34, 0x06}, {},
     {0x12, 0x34, 0, 0, 0, 0, 0x7FFE, START + 2, 0x00}, {{0x7FFE, 0x12}, {0x7FFF, 0x34}}},
    {"PSHU S pushes S onto U", {0, 0, 0, 0, 0, 0x9000, 0x8123, START, 0x00}, {0x36, 0x40}, {},
     {0, 0, 0, 0, 0, 0x8FFE, 0x8123, START + 2, 0x00}, {{0x8FFE, 0x81}, {0x8FFF, 0x23}}},
    {"PULS U restores U", {0, 0, 0, 0, 0, 0, 0x8000, START, 0x00}, {0x35, 0x40}, {{0x8000, 0x45}, {0x8001, 0x67}, {}},
     {0, 0, 0, 0, 0, 0x4567, 0x8002, START + 2, 0x00}, {}},
    {"PULU S restores S", {0, 0, 0, 0, 0, 0x9000, 0x8000, START, 0x00}, {0x37, 0x40}, {{0x9000, 0x45}, {0x9001, 0x67}, {}},
     {0, 0, 0, 0, 0, 0x9002, 0x4567, START + 2, 0x00}, {}},
    {"PULS PC is a jump", {0, 0, 0, 0, 0, 0, 0x8000, START, 0x00}, {0x35, 0x80}, {{0x8000, 0x20}, {0x8001, 0x40}, {}},
     {0, 0, 0, 0, 0, 0, 0x8002, 0x2040, 0x00}, {}},
    {"RTS", {0, 0, 0, 0, 0, 0, 0x7FFE, START, 0x00}, {0x39}, {{0x7FFE, 0x12}, {0x7FFF, 0x34}, {}},
     {0, 0, 0, 0, 0, 0, 0x8000, 0x1234, 0x00}, {}},
    {"JSR extended pushes the address after it", {0, 0, 0, 0, 0, 0, 0x8000, START, 0x00}, {0xBD, 0x20, 0x00}, {},
     {0, 0, 0, 0, 0, 0, 0x7FFE, 0x2000, 0x00}, {{0x7FFE, 0x10}, {0x7FFF, 0x03}}},
    {"JSR ,X++ jumps to the old X", {0, 0, 0, 0x2000, 0, 0, 0x8000, START, 0x00}, {0xAD, 0x81}, {},
     {0, 0, 0, 0x2002, 0, 0, 0x7FFE, 0x2000, 0x00}, {{0x7FFE, 0x10}, {0x7FFF, 0x02}}},
    {"JMP [n]", {0, 0, 0, 0, 0, 0, 0x8000, START, 0x00}, {0x6E, 0x9F, 0x20, 0x00}, {{0x2000, 0x56}, {0x2001, 0x78}, {}},
     {0, 0, 0, 0, 0, 0, 0x8000, 0x5678, 0x00}, {}},
    {"JMP direct", {0, 0, 0x20, 0, 0, 0, 0x8000, START, 0x00}, {0x0E, 0x44}, {},
     {0, 0, 0x20, 0, 0, 0, 0x8000, 0x2044, 0x00}, {}},
    {"BSR backwards pushes the address after it", {0, 0, 0, 0, 0, 0, 0x8000, START, 0x00}, {0x8D, 0xFE}, {},
     {0, 0, 0, 0, 0, 0, 0x7FFE, START, 0x00}, {{0x7FFE, 0x10}, {0x7FFF, 0x02}}},
    {"LBSR forwards", {0, 0, 0, 0, 0, 0, 0x8000, START, 0x00}, {0x17, 0x10, 0x00}, {},
     {0, 0, 0, 0, 0, 0, 0x7FFE, START + 3 + 0x1000, 0x00}, {{0x7FFE, 0x10}, {0x7FFF, 0x03}}},
    {"LBRA with 0xFFFD loops onto itself", {0, 0, 0, 0, 0, 0, 0x8000, START, 0x00}, {0x16, 0xFF, 0xFD}, {},
     {0, 0, 0, 0, 0, 0, 0x8000, START, 0x00}, {}},
    {"LBRA wraps past 0xFFFF", {0, 0, 0, 0, 0, 0, 0x8000, 0xFFF0, 0x00}, {}, {{0xFFF0, 0x16}, {0xFFF1, 0x00},
     {0xFFF2, 0x20}}, {0, 0, 0, 0, 0, 0, 0x8000, 0x0013, 0x00}, {}},
    {"BGT taken with N and V set", {0, 0, 0, 0, 0, 0, 0x8000, START, 0x0A}, {0x2E, 0x10}, {},
     {0, 0, 0, 0, 0, 0, 0x8000, START + 0x12, 0x0A}, {}},
    {"BHI not taken with C set", {0, 0, 0, 0, 0, 0, 0x8000, START, 0x01}, {0x22, 0x10}, {},
     {0, 0, 0, 0, 0, 0, 0x8000, START + 2, 0x01}, {}},
    {"BRN never branches but reads its offset", {0, 0, 0, 0, 0, 0, 0x8000, START, 0x00}, {0x21, 0x10}, {},
     {0, 0, 0, 0, 0, 0, 0x8000, START + 2, 0x00}, {}},
    {"10 20 always branches", {0, 0, 0, 0, 0, 0, 0x8000, START, 0x0F}, {0x10, 0x20, 0x01, 0x00}, {},
     {0, 0, 0, 0, 0, 0, 0x8000, START + 4 + 0x100, 0x0F}, {}},
    {"LBLS taken with Z set", {0, 0, 0, 0, 0, 0, 0x8000, START, 0x04}, {0x10, 0x23, 0xFF, 0xFC}, {},
     {0, 0, 0, 0, 0, 0, 0x8000, START, 0x04}, {}},
    {"LBRN reads two offset bytes", {0, 0, 0, 0, 0, 0, 0x8000, START, 0x00}, {0x10, 0x21, 0x10, 0x00}, {},
     {0, 0, 0, 0, 0, 0, 0x8000, START + 4, 0x00}, {}},
};

// Each row sets up its own bus and registers, so rows can be added or moved freely. A worked row:
// MUL of 0x0C and 0x64 is 12 * 100 = 1200 = 0x04B0, so A becomes 0x04, B becomes 0xB0, and C is
// set because bit 7 of 0xB0 is 1.
TEST(Opcodes, RegistersFlagsAndMemory) {
    for (const OpCase &c : kOps) {
        // Memory that a row does not set has to read as 0 after this call. CMPD direct sets only
        // 0x2010 to 0x40, compares it with D = 0x4000 and expects Z, so it needs a 0 at 0x2011.
        test_bus_install();
        set_regs(c.before);
        // The index is a plain sum and is not wrapped to 16 bits as PC is, so a program listed in
        // bytes must end at 0xFFFF at the latest.
        for (size_t i = 0; i < c.bytes.size(); i++) test_memory[c.before.pc + i] = c.bytes[i];
        // The wrapping LBRA gets its code here: its three bytes at 0xFFF0 leave PC at 0xFFF3, and
        // adding 0x0020 gives 0x10013, kept as 0x0013.
        for (auto [address, value] : c.memory) test_memory[address] = value;
        // Both interrupt lines are inactive, so the step is the one instruction whatever masks the
        // row has in CC. The returned cycle count is not compared here.
        cpu_step(0, 0);
        // EXPECT lets the loop go on after a mismatch, so one run lists all failing rows, told
        // apart by c.what.
        EXPECT_EQ(show(current()), show(c.after)) << c.what;
        for (auto [address, value] : c.expect)
            EXPECT_EQ(int(test_memory[address]), int(value)) << c.what << ": memory at " << std::hex << address;
    }
}

// Every access of an instruction, in order, the opcode fetch included.
struct BusCase {
    const char *what;
    // Only a starting point: this table does not compare registers after the step.
    Regs before;
    std::vector<uint8_t> bytes;
    Memory memory;
    // The whole log of the step, with the byte read or written in the middle. NEG on 0x01 lists
    // 0x2000 twice, read as 0x01 and then written as 0xFF.
    std::vector<BusAccess> accesses;
};

constexpr bool R = false, W = true;

// Data words go high byte first in both directions, but a push works downwards: JSR writes 0x03 to
// 0x7FFF, then 0x10 to 0x7FFE. Memory ends up high byte first either way, and only the order of
// accesses tells the two apart.
const BusCase kBus[] = {
    {"NEG extended: one read, then one write, at the same address", {0, 0, 0, 0, 0, 0, 0x8000, START, 0},
     {0x70, 0x20, 0x00}, {{0x2000, 0x01}},
     {{0x1000, 0x70, R}, {0x1001, 0x20, R}, {0x1002, 0x00, R}, {0x2000, 0x01, R}, {0x2000, 0xFF, W}}},
    {"INC direct", {0, 0, 0x20, 0, 0, 0, 0x8000, START, 0}, {0x0C, 0x30}, {{0x2030, 0x41}},
     {{0x1000, 0x0C, R}, {0x1001, 0x30, R}, {0x2030, 0x41, R}, {0x2030, 0x42, W}}},
    {"TST indexed reads once and writes nothing", {0, 0, 0, 0x2000, 0, 0, 0x8000, START, 0}, {0x6D, 0x84},
     {{0x2000, 0x80}}, {{0x1000, 0x6D, R}, {0x1001, 0x84, R}, {0x2000, 0x80, R}}},
    {"CLR extended writes 0 without reading", {0, 0, 0, 0, 0, 0, 0x8000, START, 0}, {0x7F, 0x20, 0x00},
     {{0x2000, 0x99}}, {{0x1000, 0x7F, R}, {0x1001, 0x20, R}, {0x1002, 0x00, R}, {0x2000, 0x00, W}}},
    {"STA writes without reading", {0x5A, 0, 0x20, 0, 0, 0, 0x8000, START, 0}, {0x97, 0x10}, {},
     {{0x1000, 0x97, R}, {0x1001, 0x10, R}, {0x2010, 0x5A, W}}},
    {"STX writes high byte first", {0, 0, 0, 0xABCD, 0, 0, 0x8000, START, 0}, {0xBF, 0x20, 0x00}, {},
     {{0x1000, 0xBF, R}, {0x1001, 0x20, R}, {0x1002, 0x00, R}, {0x2000, 0xAB, W}, {0x2001, 0xCD, W}}},
    {"LDD reads high byte first", {0, 0, 0x20, 0, 0, 0, 0x8000, START, 0}, {0xDC, 0x10},
     {{0x2010, 0x12}, {0x2011, 0x34}}, {{0x1000, 0xDC, R}, {0x1001, 0x10, R}, {0x2010, 0x12, R}, {0x2011, 0x34, R}}},
    {"ADDD immediate reads only the stream", {0, 0, 0, 0, 0, 0, 0x8000, START, 0}, {0xC3, 0x12, 0x34}, {},
     {{0x1000, 0xC3, R}, {0x1001, 0x12, R}, {0x1002, 0x34, R}}},
    {"CMPY extended", {0, 0, 0, 0, 0, 0, 0x8000, START, 0}, {0x10, 0xBC, 0x20, 0x00}, {{0x2000, 0x01}},
     {{0x1000, 0x10, R}, {0x1001, 0xBC, R}, {0x1002, 0x20, R}, {0x1003, 0x00, R}, {0x2000, 0x01, R},
      {0x2001, 0x00, R}}},
    {"JSR extended fetches the address, then pushes the low byte first", {0, 0, 0, 0, 0, 0, 0x8000, START, 0},
     {0xBD, 0x20, 0x00}, {},
     {{0x1000, 0xBD, R}, {0x1001, 0x20, R}, {0x1002, 0x00, R}, {0x7FFF, 0x03, W}, {0x7FFE, 0x10, W}}},
    {"LDA [,X] reads the pointer, then the operand", {0, 0, 0, 0x2000, 0, 0, 0x8000, START, 0}, {0xA6, 0x94},
     {{0x2000, 0x30}, {0x2001, 0x00}, {0x3000, 0x77}},
     {{0x1000, 0xA6, R}, {0x1001, 0x94, R}, {0x2000, 0x30, R}, {0x2001, 0x00, R}, {0x3000, 0x77, R}}},
    {"LEAX reads nothing at its address", {0, 0, 0, 0x2000, 0, 0, 0x8000, START, 0}, {0x30, 0x01}, {},
     {{0x1000, 0x30, R}, {0x1001, 0x01, R}}},
};

// Compares the log with the row position by position, so an extra read or two swapped writes fail
// even where memory comes out right. CLR shows the use: with a needless read first, 0x2000 would
// still end up 0.
TEST(Opcodes, BusAccessesInOrder) {
    for (const BusCase &c : kBus) {
        // The log has to be empty when the step starts, because its total size is compared below
        // and no earlier count is subtracted.
        test_bus_install();
        set_regs(c.before);
        for (size_t i = 0; i < c.bytes.size(); i++) test_memory[c.before.pc + i] = c.bytes[i];
        for (auto [address, value] : c.memory) test_memory[address] = value;
        cpu_step(0, 0);
        // ASSERT, because the loop below indexes the log by the row's length and would run past
        // the end of a shorter one. A wrong count therefore ends the test at once and later rows
        // do not run, whereas a wrong access lets them go on.
        ASSERT_EQ(test_accesses.size(), c.accesses.size()) << c.what << ": number of accesses";
        for (size_t i = 0; i < c.accesses.size(); i++) {
            const BusAccess &g = test_accesses[i], &w = c.accesses[i];
            // std::hex stays in force for the rest of the message, so the access index is printed
            // before it, in decimal. The int casts keep a byte from being streamed as a character.
            EXPECT_EQ(g, w) << c.what << ", access " << i << ": expected " << (w.write ? "write " : "read ")
                            << std::hex << w.address << "=" << int(w.value) << ", got "
                            << (g.write ? "write " : "read ") << g.address << "=" << int(g.value);
        }
    }
}

}  // namespace
