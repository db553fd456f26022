// Fault reports under a flood: the first few of a kind per second in full, then one
// line with the count of the rest, and at the end of a run whatever is still held.
#include <gtest/gtest.h>

#include <string>

#include "bus_fixture.h"
#include "cpu/fault.h"

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

int64_t fake_now;
int64_t fake_clock() { return fake_now; }

struct FaultClock : testing::Test {
    void SetUp() override {
        cpu_fault_reset();
        fake_now = 5000;
        cpu_fault_clock = fake_clock;
    }
    void TearDown() override {
        cpu_fault_reset();
        cpu_fault_clock = saved;
    }
    int64_t (*saved)() = cpu_fault_clock;
};

std::string report_opcodes(int n) {
    CaptureStdout();
    for (int i = 0; i < n; i++) cpu_fault(CPU_FAULT_OPCODE, "unknown page-0 op code: %.2x\n", unsigned(i));
    return GetCapturedStdout();
}

}  // namespace

TEST_F(FaultClock, FirstFiveInFullThenCountedUntilTheSecondHasPassed) {
    EXPECT_EQ(report_opcodes(8),
              "unknown page-0 op code: 00\nunknown page-0 op code: 01\nunknown page-0 op code: 02\n"
              "unknown page-0 op code: 03\nunknown page-0 op code: 04\n");
    fake_now += 999;
    EXPECT_EQ(report_opcodes(2), "") << "still inside the first second";
    fake_now += 1;
    // A new second: the count of the held five first, then this report in full.
    EXPECT_EQ(report_opcodes(1), "5 more unknown op codes\nunknown page-0 op code: 00\n");
}

TEST_F(FaultClock, KindsAreCountedApart) {
    report_opcodes(6);
    CaptureStdout();
    cpu_fault(CPU_FAULT_POSTBYTE, "undefined post-byte\n");
    for (int i = 0; i < 7; i++) cpu_fault(CPU_FAULT_REGISTER, "illegal exgtfr reg %.1x\n", 6u);
    cpu_fault_flush();
    EXPECT_EQ(GetCapturedStdout(),
              "undefined post-byte\n"
              "illegal exgtfr reg 6\nillegal exgtfr reg 6\nillegal exgtfr reg 6\nillegal exgtfr reg 6\n"
              "illegal exgtfr reg 6\n"
              "1 more unknown op codes\n2 more illegal exgtfr regs\n");
    CaptureStdout();
    cpu_fault_flush();
    EXPECT_EQ(GetCapturedStdout(), "") << "a flush prints each count once";
}

// The processor itself, stuck on an op code that does not exist for a million steps
// and five emulated seconds: a few lines, not a million.
TEST_F(FaultClock, ProcessorLoopOnAnIllegalOpcode) {
    test_bus_install();
    cpu_fault_clock = fake_clock;
    test_poke(0x0000, {0x01, 0x20, 0xFD});  // an op code that does not exist; BRA back to it
    CaptureStdout();
    for (int i = 0; i < 1000000; i++) {
        cpu_step(0, 0);
        if (i % 200000 == 199999) fake_now += CPU_FAULT_WINDOW_MS;
        test_accesses.clear();
    }
    cpu_fault_flush();
    std::string out = GetCapturedStdout();
    const std::string line = "unknown page-0 op code: 01\n";
    std::string five;
    for (int i = 0; i < 5; i++) five += line;
    // Steps alternate the op code and the branch: 100,000 reports a second.
    EXPECT_EQ(out, five + "99995 more unknown op codes\n" + five + "99995 more unknown op codes\n" + five +
                       "99995 more unknown op codes\n" + five + "99995 more unknown op codes\n" + five +
                       "99995 more unknown op codes\n");
}
