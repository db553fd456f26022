// A small program run from reset through the bus hooks: a loop that sums a table
// through a subroutine, then a subroutine that stacks and restores registers.
#include <gtest/gtest.h>

#include <vector>

#include "bus_fixture.h"
#include "cpu/cpu.h"

namespace {

// Hand-assembled; the figure after each line is its cycle count.
const std::vector<uint8_t> kMain = {
    0x10, 0xCE, 0x80, 0x00,  // 1000 LDS  #$8000        4
    0x8E, 0x20, 0x00,        // 1004 LDX  #table        3
    0x10, 0x8E, 0x12, 0x34,  // 1007 LDY  #$1234        4
    0xCE, 0x00, 0x00,        // 100B LDU  #0            3   running sum
    0x86, 0x77,              // 100E LDA  #$77          2
    0xC6, 0x05,              // 1010 LDB  #5            2   count
    0x8D, 0x0C,              // 1012 loop BSR addone    7
    0x5A,                    // 1014 DECB               2
    0x26, 0xFB,              // 1015 BNE  loop          3
    0xFF, 0x30, 0x00,        // 1017 STU  sum           6
    0xBD, 0x10, 0x30,        // 101A JSR  save          8
    0x20, 0xFE,              // 101D done BRA done      3
};
const std::vector<uint8_t> kAddOne = {
    0x34, 0x06,  // 1020 addone PSHS A,B     7
    0xE6, 0x80,  // 1022 LDB  ,X+            6
    0x4F,        // 1024 CLRA                2
    0x33, 0xCB,  // 1025 LEAU D,U            8
    0x35, 0x06,  // 1027 PULS A,B            7
    0x39,        // 1029 RTS                 5
};
const std::vector<uint8_t> kSave = {
    0x34, 0x7F,        // 1030 save PSHS CC,A,B,DP,X,Y,U    15
    0x8E, 0xFF, 0xFF,  // 1032 LDX  #$FFFF                  3
    0x4F,              // 1035 CLRA                         2
    0x1F, 0x8B,        // 1036 TFR  A,DP                    6
    0x35, 0xFF,        // 1038 PULS CC,A,B,DP,X,Y,U,PC      17
};
const std::vector<uint8_t> kTable = {0x10, 0x20, 0xFF, 0x80, 0x01};  // at 2000, sums to 0x01B0

constexpr uint16_t DONE = 0x101D;
// 18 to set up, 5 rounds of 47, STU 6, JSR 8, the saving subroutine 43.
constexpr int TOTAL_CYCLES = 18 + 5 * 47 + 6 + 8 + 43;

void load(uint16_t address, const std::vector<uint8_t> &bytes) {
    for (uint8_t b : bytes) test_memory[address++] = b;
}

TEST(Program, SumsATableThroughSubroutines) {
    test_bus_install();
    load(0x1000, kMain);
    load(0x1020, kAddOne);
    load(0x1030, kSave);
    load(0x2000, kTable);
    test_poke(0xFFFE, {0x10, 0x00});
    cpu_reset();

    int cycles = 0, steps = 0;
    while (cpu.pc != DONE && steps < 1000) {
        cycles += cpu_step(0, 0);
        steps++;
    }
    ASSERT_EQ(cpu.pc, DONE) << "the program did not reach its end in " << steps << " steps";
    EXPECT_EQ(cycles, TOTAL_CYCLES);
    EXPECT_EQ(steps, 6 + 5 * 9 + 2 + 5);

    struct Check { const char *what; int got, want; };
    const Check regs[] = {
        {"A kept across both subroutines", cpu.a, 0x77},
        {"B counted down to 0", cpu.b, 0x00},
        {"X past the table, restored by PULS", cpu.x, 0x2005},
        {"Y restored", cpu.y, 0x1234},
        {"U holds the sum", cpu.u, 0x01B0},
        {"S back at its top", cpu.s, 0x8000},
        {"DP restored", cpu.dp, 0x00},
        {"CC restored: F and I from reset, nothing else", cpu.cc, 0x50},
        {"sum stored high byte first", test_memory[0x3000], 0x01},
        {"sum stored low byte second", test_memory[0x3001], 0xB0},
    };
    for (const Check &c : regs) EXPECT_EQ(c.got, c.want) << c.what;

    // The frame that save stacked (and left in memory): CC, A, B, DP, X, Y, U, then
    // the return address that JSR pushed.
    std::vector<uint8_t> frame(test_memory + 0x7FF4, test_memory + 0x8000);
    std::vector<uint8_t> want = {0x50, 0x77, 0x00, 0x00, 0x20, 0x05, 0x12, 0x34, 0x01, 0xB0, 0x10, 0x1D};
    EXPECT_EQ(frame, want);

    // The program wrote nothing but its stack and the sum.
    for (const BusAccess &a : test_accesses) {
        if (!a.write) continue;
        EXPECT_TRUE((a.address >= 0x7FF4 && a.address < 0x8000) || a.address == 0x3000 || a.address == 0x3001)
            << "stray write at " << std::hex << a.address;
    }
    EXPECT_EQ(std::vector<uint8_t>(test_memory + 0x2000, test_memory + 0x2005), kTable) << "the table is untouched";
}

}  // namespace
