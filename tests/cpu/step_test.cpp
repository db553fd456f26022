// The frame of the instruction step: the reports for bytes that are no instruction,
// the prefixes, the software interrupts and the bus silence of a waiting processor.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "bus_fixture.h"
#include "cpu/alu.h"
#include "cpu/cpu.h"

namespace {

constexpr uint16_t START = 0x1000;

// Registers with distinct values, so that any change shows.
void install_machine() {
    test_bus_install();
    test_distinct_registers(0x8000, START);
    cpu.cc = 0x2F;
    // Each vector leads to the page named by the low byte of its own address: the word at $FFF2
    // holds $F200, the one at $FFFA holds $FA00. The PC after an entry therefore tells which
    // vector was taken.
    test_poke(0xFFF2, {0xF2, 0x00, 0xF4, 0x00, 0xF6, 0x00, 0xF8, 0x00, 0xFA, 0x00, 0xFC, 0x00});
}

std::string hex2(unsigned v) {
    // Room for two digits and the terminator, so v must stay below 0x100; the digits are lower
    // case, as in the reports the step prints.
    char s[3];
    std::snprintf(s, sizeof s, "%.2x", v);
    return s;
}

// PC is left out on purpose: skipping an unknown opcode moves it, so callers check it on their
// own.
bool same_registers(const CpuState &a, const CpuState &b) {
    return a.a == b.a && a.b == b.b && a.dp == b.dp && a.x == b.x && a.y == b.y && a.u == b.u &&
           a.s == b.s && a.cc == b.cc;
}

// The page-0 bytes that are no instruction: gaps of the unary columns, the
// miscellaneous gaps, and the stores with an immediate operand.
const uint8_t kUnknownPage0[] = {0x01, 0x02, 0x05, 0x0B, 0x14, 0x15, 0x18, 0x1B, 0x38, 0x3E, 0x41,
                                 0x42, 0x45, 0x4B, 0x4E, 0x51, 0x52, 0x55, 0x5B, 0x5E, 0x61, 0x62,
                                 0x65, 0x6B, 0x71, 0x72, 0x75, 0x7B, 0x87, 0x8F, 0xC7, 0xCD, 0xCF};

// The second bytes that are instructions after each prefix.
const std::set<uint8_t> kPage1 = {0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29,
                                  0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F, 0x3F, 0x83, 0x93, 0xA3,
                                  0xB3, 0x8C, 0x9C, 0xAC, 0xBC, 0x8E, 0x9E, 0xAE, 0xBE, 0x9F,
                                  0xAF, 0xBF, 0xCE, 0xDE, 0xEE, 0xFE, 0xDF, 0xEF, 0xFF};
// SWI3, then CMPU and CMPS in their four addressing modes each.
const std::set<uint8_t> kPage2 = {0x3F, 0x83, 0x93, 0xA3, 0xB3, 0x8C, 0x9C, 0xAC, 0xBC};

struct UnknownCase {
    std::vector<uint8_t> bytes;
    std::string message;
};

// Builds the cases from the tables above: the 33 single bytes, then every second byte missing from
// a prefix's set, 256 - 39 = 217 after $10 and 256 - 9 = 247 after $11, which makes 497 in all.
std::vector<UnknownCase> unknown_cases() {
    std::vector<UnknownCase> cases;
    for (uint8_t op : kUnknownPage0) cases.push_back({{op}, "unknown page-0 op code: " + hex2(op) + "\n"});
    for (int op = 0; op < 256; op++) {
        if (!kPage1.count(uint8_t(op)))
            cases.push_back({{0x10, uint8_t(op)}, "unknown page-1 op code: " + hex2(op) + "\n"});
        if (!kPage2.count(uint8_t(op)))
            cases.push_back({{0x11, uint8_t(op)}, "unknown page-2 op code: " + hex2(op) + "\n"});
    }
    return cases;
}

TEST(Step, UnknownOpcodesAreReportedAndSkippedForNothing) {
    // A set drops duplicates silently, so a byte typed twice or left out would only shift a case
    // from known to unknown. The sizes catch that before any case runs.
    ASSERT_EQ(sizeof kUnknownPage0, 33u);
    ASSERT_EQ(kPage1.size(), 39u);
    ASSERT_EQ(kPage2.size(), 9u);
    for (const UnknownCase &c : unknown_cases()) {
        std::string what = hex2(c.bytes[0]) + (c.bytes.size() > 1 ? " " + hex2(c.bytes[1]) : "");
        // Each case starts from a fresh machine, since the step before it moved PC and filled the
        // access record.
        install_machine();
        for (size_t i = 0; i < c.bytes.size(); i++) test_memory[START + i] = c.bytes[i];
        CpuState before = cpu;
        // The report goes to standard output, so the capture spans just the one step and must be
        // fetched before the next case starts another.
        testing::internal::CaptureStdout();
        int cycles = cpu_step(0, 0);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, c.message) << what;
        EXPECT_EQ(cycles, 0) << what;
        EXPECT_EQ(cpu.pc, START + c.bytes.size()) << what << ": PC past the opcode bytes";
        EXPECT_TRUE(same_registers(cpu, before)) << what << ": only PC changes";
        EXPECT_EQ(cpu_wait, 0) << what;
        // Nothing beyond the opcode bytes is fetched, nothing is written.
        std::vector<BusAccess> want;
        // The record must hold one read per opcode byte, in address order, with the value found
        // there; a fetched operand or any write would make the lists differ.
        for (size_t i = 0; i < c.bytes.size(); i++)
            want.push_back({uint16_t(START + i), c.bytes[i], false});
        EXPECT_EQ(test_accesses, want) << what << ": bus accesses";
    }
}

TEST(Step, UnknownOpcodeAfterAnInterruptEntryReturnsTheEntryCycles) {
    install_machine();
    cpu.cc = 0x00;
    test_poke(0xF800, {0x01});  // the IRQ handler starts with a byte that is no instruction
    testing::internal::CaptureStdout();
    int cycles = cpu_step(1, 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(cycles, 19);
    EXPECT_EQ(out, "unknown page-0 op code: 01\n");
    EXPECT_EQ(cpu.pc, 0xF801);
}

TEST(Step, ThePrefixCostsNothingAndDoesNotChain) {
    // 10 10 is a page-1 byte that does not exist, not two prefixes; the byte after
    // it runs in the next step.
    install_machine();
    test_poke(START, {0x10, 0x10, 0x12});
    testing::internal::CaptureStdout();
    int first = cpu_step(0, 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "unknown page-1 op code: 10\n");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(cpu.pc, START + 2);
    EXPECT_EQ(cpu_step(0, 0), 2) << "the NOP after it";
    EXPECT_EQ(cpu.pc, START + 3);
}

// SWI, SWI2 and SWI3: everything is stacked with E set, then only SWI masks I and F.
struct SwiCase {
    const char *what;
    std::vector<uint8_t> bytes;
    uint8_t cc_before;
    int cycles;
    uint16_t pc;
    // The stacked value is the old CC with E ($80) added, so $05 becomes $85. CC afterwards equals
    // it for SWI2 and SWI3, while SWI also sets F and I ($50), giving $D5.
    uint8_t stacked_cc;
    uint8_t cc_after;
};

const SwiCase kSwi[] = {
    {"SWI masks both after stacking", {0x3F}, 0x05, 19, 0xFA00, 0x85, 0xD5},
    {"SWI2 leaves I and F clear", {0x10, 0x3F}, 0x05, 20, 0xF400, 0x85, 0x85},
    {"SWI2 leaves I and F set", {0x10, 0x3F}, 0x50, 20, 0xF400, 0xD0, 0xD0},
    {"SWI3 leaves I and F clear", {0x11, 0x3F}, 0x05, 20, 0xF200, 0x85, 0x85},
    {"SWI3 leaves F set, I clear", {0x11, 0x3F}, 0x40, 20, 0xF200, 0xC0, 0xC0},
};

TEST(Step, SoftwareInterrupts) {
    for (const SwiCase &c : kSwi) {
        install_machine();
        cpu.cc = c.cc_before;
        for (size_t i = 0; i < c.bytes.size(); i++) test_memory[START + i] = c.bytes[i];
        EXPECT_EQ(cpu_step(0, 0), c.cycles) << c.what;
        EXPECT_EQ(cpu.pc, c.pc) << c.what;
        EXPECT_EQ(int(cpu.cc), int(c.cc_after)) << c.what << ": live CC";
        EXPECT_EQ(cpu.s, 0x8000 - 12) << c.what;
        // The stacked PC points behind the whole instruction, so it is START + 1 for SWI and START
        // + 2 for the prefixed forms.
        uint16_t ret = uint16_t(START + c.bytes.size());
        std::vector<uint8_t> want = {c.stacked_cc, 0x11, 0x22, 0x33, 0x44, 0x55,
                                     0x66, 0x77, 0x88, 0x99, uint8_t(ret >> 8), uint8_t(ret)};
        // Twelve bytes lie below the old S of $8000, from $7FF4 up: CC, A, B, DP, X, Y, U and PC,
        // with each word's high byte first.
        std::vector<uint8_t> got(test_memory + 0x8000 - 12, test_memory + 0x8000);
        EXPECT_EQ(got, want) << c.what << ": the stacked frame, CC at the bottom";
    }
}

TEST(Step, AWaitingProcessorUsesOneCycleAndNoBus) {
    struct WaitCase {
        const char *what;
        std::vector<uint8_t> bytes;
        uint8_t cc;
        int irq, firq;
    };
    // The masked lines are tried with CWAI alone, because on the 6809 even a masked line ends a
    // SYNC. The operand $FF leaves the masks in CC as they were set.
    const WaitCase cases[] = {
        {"SYNC, no line asserted", {0x13}, 0x00, 0, 0},
        {"CWAI, no line asserted", {0x3C, 0xFF}, 0x00, 0, 0},
        {"CWAI, IRQ asserted but masked", {0x3C, 0xFF}, 0x10, 1, 0},
        {"CWAI, FIRQ asserted but masked", {0x3C, 0xFF}, 0x40, 0, 1},
        {"CWAI, both asserted and both masked", {0x3C, 0xFF}, 0x50, 1, 1},
    };
    for (const WaitCase &c : cases) {
        install_machine();
        cpu.cc = c.cc;
        for (size_t i = 0; i < c.bytes.size(); i++) test_memory[START + i] = c.bytes[i];
        // This step runs the instruction itself with both lines idle, so the processor is waiting
        // before the case's lines are applied. For CWAI it also stacks the registers.
        cpu_step(0, 0);
        int state = cpu_wait;
        ASSERT_NE(state, 0) << c.what;
        for (int n = 0; n < 3; n++) {
            CpuState before = cpu;
            // Without this the first round would still see the fetches and stacking of the step
            // that began the wait.
            test_accesses.clear();
            EXPECT_EQ(cpu_step(c.irq, c.firq), 1) << c.what << ", step " << n;
            EXPECT_TRUE(test_accesses.empty()) << c.what << ", step " << n;
            EXPECT_TRUE(same_registers(cpu, before) && cpu.pc == before.pc) << c.what << ", step " << n;
            EXPECT_EQ(cpu_wait, state) << c.what << ", step " << n;
        }
    }
}

}  // namespace
