// IRQ and FIRQ from running, from the SYNC and CWAI waits, both lines at once, and
// RTI with and without E: each scenario is a short run of steps, with the line
// levels, the cycles, PC and CC of every step, then the registers and the stack.
#include <gtest/gtest.h>

#include <vector>

#include "bus_fixture.h"
#include "cpu/cpu.h"

namespace {

// The expected frames spell this address out byte by byte: a stacked PC of START + 1 is the tail
// 0x10, 0x01. Moving START means rewriting those frames by hand.
constexpr uint16_t START = 0x1000;
// Entry and the handler's first instruction share one step, which is why the table expects
// IRQ_HANDLER + 2 and 19 + 8 cycles together. The exchange leaves A and B visibly swapped until
// RTI pulls the stacked pair back.
constexpr uint16_t IRQ_HANDLER = 0x3000;   // EXG A,B (8 cycles, no flags); RTI
// 0xEF clears bit 4, I, and leaves F set. With both lines held, the next step therefore takes the
// IRQ inside this handler, while a second FIRQ stays masked.
constexpr uint16_t FIRQ_HANDLER = 0x3100;  // ANDCC #$EF (3 cycles, unmasks IRQ); RTI
constexpr int ANY = -1;

struct Step {
    int irq, firq;
    int cycles;
    uint16_t pc;
    // CC after the step, with entry and handler already combined. An FIRQ taken at 0x85 clears E
    // and sets F and I, giving 0x55; the handler's ANDCC then leaves 0x45.
    uint8_t cc;
    int accesses;  // bus accesses in the step, or ANY
};

struct Registers {
    uint8_t a, b;
    uint16_t s;
    uint16_t pc;
    uint8_t cc;
    // Compared with cpu_wait after the last step: 2 in the one scenario that ends still inside
    // CWAI, 0 in the others.
    int wait;
};

struct Scenario {
    const char *what;
    uint8_t cc;                       // CC before the first step
    std::vector<uint8_t> program;     // at START
    // Its size also picks the DP, X, Y and U checks: empty expects the starting values, 12 bytes
    // the pulled ones, and another size, such as the 4 bytes of the short RTI, skips them.
    std::vector<uint8_t> stack;       // prepared at S = 0x8000 (for RTI alone)
    std::vector<Step> steps;
    Registers end;
    // Lowest address of the frame: 0x8000 less 12 bytes is 0x7FF4, less 3 is 0x7FFD. The bytes can
    // still be checked after RTI, because pulling moves S and leaves memory as it was.
    uint16_t frame_at;                // where the stacked frame is checked, or 0
    std::vector<uint8_t> frame;
};

// Before every scenario: A 11, B 22, DP 33, X 4455, Y 6677, U 8899, S 8000.
const Scenario kScenarios[] = {
    {"IRQ while running stacks everything with E, RTI pulls it all back", 0x05, {0x12}, {},
     {{1, 0, 19 + 8, IRQ_HANDLER + 2, 0x95, ANY}, {0, 0, 15, START, 0x85, ANY}},
     {0x11, 0x22, 0x8000, START, 0x85, 0},
     0x7FF4, {0x85, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0x10, 0x00}},

    {"IRQ masked by I: the next instruction runs", 0x10, {0x12}, {},
     {{1, 0, 2, START + 1, 0x10, 1}},
     {0x11, 0x22, 0x8000, START + 1, 0x10, 0}, 0, {}},

    {"FIRQ while running stacks PC and CC with E clear, RTI pulls those two", 0x85, {0x12}, {},
     {{0, 1, 10 + 3, FIRQ_HANDLER + 2, 0x45, ANY}, {0, 0, 6, START, 0x05, ANY}},
     {0x11, 0x22, 0x8000, START, 0x05, 0},
     0x7FFD, {0x05, 0x10, 0x00}},

    {"FIRQ masked by F: the next instruction runs", 0x40, {0x12}, {},
     {{0, 1, 2, START + 1, 0x40, 1}},
     {0x11, 0x22, 0x8000, START + 1, 0x40, 0}, 0, {}},

    {"both lines: FIRQ first, IRQ once its handler unmasks I", 0x00, {0x12}, {},
     {{1, 1, 10 + 3, FIRQ_HANDLER + 2, 0x40, ANY},
      {1, 1, 19 + 8, IRQ_HANDLER + 2, 0xD0, ANY},
      {0, 0, 15, FIRQ_HANDLER + 2, 0xC0, ANY},
      {0, 0, 6, START, 0x00, ANY}},
     {0x11, 0x22, 0x8000, START, 0x00, 0},
     0x7FF1, {0xC0, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0x31, 0x02, 0x00, 0x10, 0x00}},

    {"SYNC waits until an unmasked IRQ, which stacks as from running", 0x00, {0x13, 0x12}, {},
     {{0, 0, 2, START + 1, 0x00, 1},
      {0, 0, 1, START + 1, 0x00, 0},
      {0, 0, 1, START + 1, 0x00, 0},
      {1, 0, 19 + 8, IRQ_HANDLER + 2, 0x90, ANY}},
     {0x22, 0x11, 0x8000 - 12, IRQ_HANDLER + 2, 0x90, 0},
     0x7FF4, {0x80, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0x10, 0x01}},

    {"SYNC ended by a masked IRQ runs the next instruction in the same step", 0x10, {0x13, 0x12}, {},
     {{0, 0, 2, START + 1, 0x10, 1}, {1, 0, 2, START + 2, 0x10, 1}},
     {0x11, 0x22, 0x8000, START + 2, 0x10, 0}, 0, {}},

    {"SYNC ended by a masked FIRQ runs the next instruction in the same step", 0x40, {0x13, 0x12}, {},
     {{0, 0, 2, START + 1, 0x40, 1}, {0, 1, 2, START + 2, 0x40, 1}},
     {0x11, 0x22, 0x8000, START + 2, 0x40, 0}, 0, {}},

    {"SYNC ended by an unmasked FIRQ", 0x00, {0x13, 0x12}, {},
     {{0, 0, 2, START + 1, 0x00, 1}, {0, 0, 1, START + 1, 0x00, 0},
      {0, 1, 10 + 3, FIRQ_HANDLER + 2, 0x40, ANY}, {0, 0, 6, START + 1, 0x00, ANY}},
     {0x11, 0x22, 0x8000, START + 1, 0x00, 0},
     0x7FFD, {0x00, 0x10, 0x01}},

    {"CWAI stacks at once; the IRQ that ends it only loads the vector", 0x50, {0x3C, 0xEF, 0x12}, {},
     {{0, 0, 16, START + 2, 0xC0, 2 + 12},
      {0, 0, 1, START + 2, 0xC0, 0},
      {1, 0, 7 + 8, IRQ_HANDLER + 2, 0xD0, 2 + 2},
      {0, 0, 15, START + 2, 0xC0, ANY}},
     {0x11, 0x22, 0x8000, START + 2, 0xC0, 0},
     0x7FF4, {0xC0, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0x10, 0x02}},

    {"CWAI that leaves I set keeps waiting through an asserted IRQ", 0x10, {0x3C, 0xFF, 0x12}, {},
     {{0, 0, 16, START + 2, 0x90, ANY}, {1, 0, 1, START + 2, 0x90, 0}, {1, 0, 1, START + 2, 0x90, 0}},
     {0x11, 0x22, 0x8000 - 12, START + 2, 0x90, 2}, 0, {}},

    {"CWAI ended by FIRQ keeps E, so RTI pulls everything", 0x50, {0x3C, 0xBF, 0x12}, {},
     {{0, 0, 16, START + 2, 0x90, ANY},
      {0, 1, 7 + 3, FIRQ_HANDLER + 2, 0xC0, 2 + 2},
      {0, 0, 15, START + 2, 0x90, ANY}},
     {0x11, 0x22, 0x8000, START + 2, 0x90, 0},
     0x7FF4, {0x90, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0x10, 0x02}},

    {"RTI with E pulls CC, A, B, DP, X, Y, U, PC in that order", 0x00, {0x3B},
     {0x8F, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B},
     {{0, 0, 15, 0x0A0B, 0x8F, 1 + 12}},
     {0x01, 0x02, 0x800C, 0x0A0B, 0x8F, 0}, 0, {}},

    {"RTI without E pulls CC and PC only", 0x00, {0x3B}, {0x05, 0x12, 0x34, 0x99},
     {{0, 0, 6, 0x1234, 0x05, 1 + 3}},
     {0x11, 0x22, 0x8003, 0x1234, 0x05, 0}, 0, {}},
};

// Has to run before each scenario: one of them ends with cpu_wait at 2 and S moved down by 12, and
// the next must start from a running processor with S at 0x8000.
void install_machine() {
    test_bus_install();
    test_distinct_registers(0x8000, START);
    // Vectors are stored high byte first, FIRQ at 0xFFF6 and IRQ at 0xFFF8.
    test_poke(0xFFF6, {FIRQ_HANDLER >> 8, FIRQ_HANDLER & 0xFF, IRQ_HANDLER >> 8, IRQ_HANDLER & 0xFF});
    test_poke(IRQ_HANDLER, {0x1E, 0x89, 0x3B});
    test_poke(FIRQ_HANDLER, {0x1C, 0xEF, 0x3B});
}

TEST(Interrupts, Scenarios) {
    for (const Scenario &c : kScenarios) {
        install_machine();
        cpu.cc = c.cc;
        for (size_t i = 0; i < c.program.size(); i++) test_memory[START + i] = c.program[i];
        for (size_t i = 0; i < c.stack.size(); i++) test_memory[0x8000 + i] = c.stack[i];
        for (size_t n = 0; n < c.steps.size(); n++) {
            const Step &s = c.steps[n];
            // The log is not cleared between steps, so a step's own count is its growth. CWAI's 2
            // + 12 is two instruction bytes and twelve stacked ones. The whole log is needed again
            // for the vector check at the end.
            size_t before = test_accesses.size();
            EXPECT_EQ(cpu_step(s.irq, s.firq), s.cycles) << c.what << ", step " << n << ": cycles";
            EXPECT_EQ(cpu.pc, s.pc) << c.what << ", step " << n << ": PC";
            EXPECT_EQ(int(cpu.cc), int(s.cc)) << c.what << ", step " << n << ": CC";
            if (s.accesses != ANY) {
                EXPECT_EQ(int(test_accesses.size() - before), s.accesses)
                    << c.what << ", step " << n << ": bus accesses";
            }
        }
        EXPECT_EQ(int(cpu.a), int(c.end.a)) << c.what << ": A";
        EXPECT_EQ(int(cpu.b), int(c.end.b)) << c.what << ": B";
        EXPECT_EQ(cpu.s, c.end.s) << c.what << ": S";
        EXPECT_EQ(cpu.pc, c.end.pc) << c.what << ": PC";
        EXPECT_EQ(int(cpu.cc), int(c.end.cc)) << c.what << ": CC";
        EXPECT_EQ(cpu_wait, c.end.wait) << c.what << ": wait state";
        if (c.stack.empty()) {
            // Nothing but interrupt entries and RTI moved S; DP, X, Y, U come back.
            EXPECT_EQ(int(cpu.dp), 0x33) << c.what << ": DP";
            EXPECT_EQ(cpu.x, 0x4455) << c.what << ": X";
            EXPECT_EQ(cpu.y, 0x6677) << c.what << ": Y";
            EXPECT_EQ(cpu.u, 0x8899) << c.what << ": U";
        } else if (c.stack.size() == 12) {
            // Taken from the prepared stack after CC, A and B: DP is 0x03, then X, Y and U follow,
            // each high byte first.
            EXPECT_EQ(int(cpu.dp), 0x03) << c.what << ": DP";
            EXPECT_EQ(cpu.x, 0x0405) << c.what << ": X";
            EXPECT_EQ(cpu.y, 0x0607) << c.what << ": Y";
            EXPECT_EQ(cpu.u, 0x0809) << c.what << ": U";
        }
        if (c.frame_at) {
            // Memory is read after the last step, so handlers have already returned where the
            // scenario lets them. In the nested case the 12 IRQ bytes lie below the 3 FIRQ bytes,
            // from 0x7FF1 up, and the IRQ frame ends in 0x31, 0x02, the way back into the FIRQ
            // handler.
            std::vector<uint8_t> got(test_memory + c.frame_at, test_memory + c.frame_at + c.frame.size());
            EXPECT_EQ(got, c.frame) << c.what << ": stacked frame at " << std::hex << c.frame_at;
        }
        for (const BusAccess &a : test_accesses)
            EXPECT_FALSE(a.address == 0xFFFC || a.address == 0xFFFD) << c.what << ": there is no NMI vector";
    }
}

}  // namespace
