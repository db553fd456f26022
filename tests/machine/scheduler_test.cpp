// The board's run loop with the real processor running hand-assembled programs from the
// cartridge area (the cartridge is otherwise filled with NOPs, 2 cycles each).
#include <gtest/gtest.h>

#include <vector>

#include "cpu/cpu.h"
#include "machine/console.h"
#include "machine/vector.h"
#include "machine_fixture.h"

namespace {

constexpr uint8_t NOP = 0x12;  // 2 cycles

struct BudgetCase {
    const char *what;
    std::vector<uint8_t> program;
    std::vector<int32_t> budgets;  // one machine_run call each
    uint16_t pc;                   // where the processor rests afterwards
    int32_t countdown;             // frame_countdown afterwards
};

TEST(Scheduler, BudgetsRunWholeInstructionsAndOweNothing) {
    const BudgetCase cases[] = {
        {"budget 0 runs nothing", {}, {0}, 0x0000, 50000},
        {"a negative budget runs nothing", {}, {-30000}, 0x0000, 50000},
        {"budget 1 runs one instruction", {}, {1}, 0x0001, 49998},
        {"budget 2 runs one NOP", {}, {2}, 0x0001, 49998},
        {"budget 3 finishes the NOP it starts", {}, {3}, 0x0002, 49996},
        {"the excess is not owed to the next call", {}, {3, 1}, 0x0003, 49994},
        // STA $C800: 5 cycles.
        {"a 5-cycle instruction runs to its end on a budget of 1", {0xB7, 0xC8, 0x00}, {1}, 0x0003, 49995},
        {"the next call gets its full budget", {0xB7, 0xC8, 0x00}, {1, 2}, 0x0004, 49993},
        {"a burst of 30,000 cycles", {}, {30000}, 15000, 20000},
    };
    for (const BudgetCase &c : cases) {
        std::memset(cartridge_rom, NOP, sizeof cartridge_rom);
        machine_with_program({});
        for (size_t i = 0; i < c.program.size(); i++) cartridge_rom[i] = c.program[i];
        machine_render_hook = nullptr;
        for (int32_t budget : c.budgets) machine_run(budget);
        EXPECT_EQ(cpu.pc, c.pc) << c.what << ": PC";
        EXPECT_EQ(frame_countdown, c.countdown) << c.what << ": frame countdown";
    }
}

struct RenderCall {
    uint16_t pc;
    int32_t countdown, count;
    const Vector *list;
};
std::vector<RenderCall> render_calls;
void record_render() { render_calls.push_back({cpu.pc, frame_countdown, vector_count, vector_current}); }

struct FrameCase {
    const char *what;
    int32_t budget;  // per call
    int calls;
    bool renderer;
};

TEST(Scheduler, FirstFrameEndsAfterTheInstructionHoldingCycle50001) {
    const FrameCase cases[] = {
        {"one instruction per call", 1, 30000, true},
        {"bursts of 30,000", 30000, 2, true},
        {"a budget of 50,001", 50001, 1, true},
        {"a countdown of exactly 0 is not yet a boundary", 25000, 3, true},
        {"no renderer installed", 30000, 2, false},
    };
    for (const FrameCase &c : cases) {
        machine_with_program({});
        render_calls.clear();
        machine_render_hook = c.renderer ? record_render : nullptr;
        vector_add(100, 200, 300, 400, 50);  // a vector already in this frame's list
        for (int i = 0; i < c.calls; i++) {
            machine_run(c.budget);
            ASSERT_GE(frame_countdown, 0) << c.what << ": call " << i;
        }
        machine_render_hook = nullptr;
        if (c.renderer) {
            ASSERT_EQ(render_calls.size(), 1u) << c.what << ": renderer calls";
            // NOP 25,001 holds cycles 50,001 and 50,002.
            EXPECT_EQ(render_calls[0].pc, 25001) << c.what << ": PC at the boundary";
            EXPECT_EQ(render_calls[0].countdown, 49998) << c.what << ": countdown at the boundary";
            EXPECT_EQ(render_calls[0].count, 1) << c.what << ": the renderer sees the frame's list";
            EXPECT_EQ(render_calls[0].list, vector_lists[0]) << c.what;
        } else {
            EXPECT_TRUE(render_calls.empty()) << c.what;
        }
        EXPECT_EQ(vector_count, 0) << c.what << ": the frame ended after drawing";
        EXPECT_EQ(vector_current, vector_lists[1]) << c.what << ": the lists changed roles";
    }
}

struct IrqCase {
    const char *what;
    uint8_t andcc;    // operand of the program's first instruction
    uint16_t pc;      // after the step that follows the timer's expiry
};

TEST(Scheduler, AFlagRaisedDuringAnInstructionReachesTheCpuAtTheNextStep) {
    const IrqCase cases[] = {
        {"IRQ unmasked: the next step enters the handler", 0xAF, 0x0101},
        {"IRQ masked: the next step runs the NOP", 0xFF, 0x0015},
    };
    for (const IrqCase &c : cases) {
        machine_with_program({
            0x1C, c.andcc,            // ANDCC: clears I and F, or nothing
            0x10, 0xCE, 0xCC, 0x00,   // LDS #$CC00
            0x86, 0xC0,               // LDA #$C0
            0xB7, 0xD0, 0x0E,         // STA $D00E   enable timer 1's interrupt
            0x86, 0x02,               // LDA #2
            0xB7, 0xD0, 0x04,         // STA $D004   T1 low latch 2
            0x4F,                     // CLRA
            0xB7, 0xD0, 0x05,         // STA $D005   start: the flag comes in this STA's third cycle
            0x12,                     // NOP (0x0014)
        }, NOP, 0x0100);
        for (int i = 0; i < 7; i++) machine_run(1);
        ASSERT_EQ(cpu.pc, 0x0011) << c.what;
        ASSERT_EQ(via.ifr, 0x00) << c.what;
        machine_run(1);  // the STA that starts timer 1
        EXPECT_EQ(via.ifr, 0xC0) << c.what << ": flag raised during the STA";
        EXPECT_EQ(cpu.pc, 0x0014) << c.what << ": the STA ran to its end, not into the handler";
        machine_run(1);
        EXPECT_EQ(cpu.pc, c.pc) << c.what << ": PC after the next step";
        if (c.andcc == 0xAF) {
            EXPECT_EQ(machine_read(0xCBFE) << 8 | machine_read(0xCBFF), 0x0014) << c.what << ": return address";
        }
    }
}

struct TimerStartCase {
    const char *what;
    uint16_t latch;
    uint16_t counter;  // right after the T1C-H writing STA (5 cycles)
    uint8_t ifr, pb7;
};

TEST(Scheduler, TimerStartedByT1chCountsFromTheWritingInstructionsFirstCycle) {
    const TimerStartCase cases[] = {
        {"latch 10: five decrements in the STA", 10, 5, 0x00, 0x00},
        {"latch 5: reaches 0 in the STA's last cycle", 5, 0, 0x00, 0x00},
        {"latch 4: expires in the STA's last cycle", 4, 0xFFFF, 0x40, 0x80},
    };
    for (const TimerStartCase &c : cases) {
        machine_with_program({
            0x86, static_cast<uint8_t>(c.latch),       // LDA #low
            0xB7, 0xD0, 0x04,                          // STA $D004
            0x86, static_cast<uint8_t>(c.latch >> 8),  // LDA #high
            0xB7, 0xD0, 0x05,                          // STA $D005
        });
        for (int i = 0; i < 4; i++) machine_run(1);
        ASSERT_EQ(cpu.pc, 0x000A) << c.what;
        EXPECT_EQ(via.t1_counter, c.counter) << c.what << ": counter";
        EXPECT_EQ(via.ifr, c.ifr) << c.what << ": IFR";
        EXPECT_EQ(via.t1_pb7, c.pb7) << c.what << ": PB7";
    }
}

}  // namespace
