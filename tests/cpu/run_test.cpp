// cpu_run against cpu_step: a run to a limit ends where steps to the same limit end,
// with the same registers, wait, cycles and bus record, for programs that wait,
// take interrupts with either line or both, and loop with and without effects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bus_fixture.h"
#include "cpu/cpu.h"

namespace {

constexpr uint16_t START = 0x0100;
constexpr uint16_t HANDLER = 0x0200;

struct RunProgram {
    const char *what;
    std::vector<uint8_t> code;
    uint8_t cc;  // at the start: which lines are masked
};

const RunProgram kPrograms[] = {
    // LDA #5; loop: DECA; STA <$40; BNE loop; NOP; BRA *
    {"a loop that stores on every round", {0x86, 0x05, 0x4A, 0x97, 0x40, 0x26, 0xFB, 0x12, 0x20, 0xFE}, 0x50},
    // loop: INC <$42; BRA loop: the registers come back, the memory does not
    {"a loop that counts in memory", {0x0C, 0x42, 0x20, 0xFC}, 0x50},
    // loop: LDA <$41; BEQ loop (memory stays 0)
    {"a loop that only reads", {0x96, 0x41, 0x27, 0xFC}, 0x50},
    // NOP; SYNC; INCA; BRA *
    {"SYNC", {0x12, 0x13, 0x4C, 0x20, 0xFE}, 0x50},
    // CWAI #$AF (unmasks F and I); INCA; BRA *
    {"CWAI", {0x3C, 0xAF, 0x4C, 0x20, 0xFE}, 0x50},
    // ANDCC #$EF (unmasks I); INCB; BRA *
    {"IRQ unmasked on the way", {0x1C, 0xEF, 0x5C, 0x20, 0xFE}, 0x50},
    // INCB; BRA *  with both lines unmasked from the start
    {"both lines unmasked", {0x5C, 0x20, 0xFD}, 0x00},
};

struct Lines {
    int irq, firq;
};
const Lines kLines[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
const int32_t kLimits[] = {1, 2, 9, 40, 333};

void install(const RunProgram &p) {
    test_bus_install();
    test_distinct_registers(0x0800, START);
    cpu.cc = p.cc;
    for (std::size_t i = 0; i < p.code.size(); i++) test_memory[START + i] = p.code[i];
    // Both handlers: INCA; RTI.
    test_poke(HANDLER, {0x4C, 0x3B});
    test_poke(0xFFF6, {HANDLER >> 8, HANDLER & 0xFF, HANDLER >> 8, HANDLER & 0xFF});
}

// Every page but the vectors' plain memory in the map, and loops without effects
// may be counted: the map the board gives the processor.
void map_pages() {
    for (int page = 0; page < 0xFF; page++) {
        cpu_pages.read[page] = test_memory + page * 256;
        cpu_pages.write[page] = test_memory + page * 256;
    }
    cpu_pages.pure_loops = 1;
}

struct End {
    int32_t cycles;
    std::string regs;
    int wait;
    std::string trace;
    std::vector<uint8_t> direct_page;
};

End end_now(int32_t cycles) {
    const uint8_t *page = test_memory + cpu.dp * 256;
    return {cycles, test_regs(cpu), cpu_wait, test_trace(test_accesses), std::vector<uint8_t>(page, page + 256)};
}

TEST(Run, EndsWhereStepsToTheSameLimitEnd) {
    for (bool mapped : {false, true}) {
        for (const RunProgram &p : kPrograms) {
            for (const Lines &l : kLines) {
                for (int32_t limit : kLimits) {
                    install(p);
                    if (mapped) map_pages();
                    int32_t stepped = 0;
                    while (stepped < limit) stepped += cpu_step(l.irq, l.firq);
                    const End want = end_now(stepped);

                    install(p);
                    if (mapped) map_pages();
                    cpu_run_limit = limit;
                    const int32_t ran = cpu_run(l.irq, l.firq);
                    const End got = end_now(ran);

                    const std::string what = std::string(p.what) + (mapped ? ", mapped" : ", hooks") +
                                             ", irq " + std::to_string(l.irq) + " firq " +
                                             std::to_string(l.firq) + ", limit " + std::to_string(limit);
                    EXPECT_EQ(want.cycles, got.cycles) << what;
                    EXPECT_EQ(want.regs, got.regs) << what;
                    EXPECT_EQ(want.wait, got.wait) << what;
                    EXPECT_EQ(want.direct_page, got.direct_page) << what;
                    // Counted rounds make no accesses; through the hooks every round is run.
                    if (!mapped) {
                        EXPECT_EQ(want.trace, got.trace) << what;
                    }
                    EXPECT_EQ(0, cpu_run_cycles) << what << ": outside a run";
                }
            }
        }
    }
}

// A hook sees in cpu_run_cycles the cycles of the steps finished before the
// accessing instruction, and may end the run after the current instruction.
std::vector<int32_t> seen_cycles;
uint8_t recording_read(uint16_t address) {
    seen_cycles.push_back(cpu_run_cycles);
    if (address == 0x0041) cpu_run_limit = 0;
    return test_memory[address];
}

TEST(Run, HooksSeeTheFinishedCyclesAndMayEndTheRun) {
    install(kPrograms[0]);
    // NOP (2); NOP (2); LDA <$41 (4): the read of $41 ends the run; NOP.
    test_poke(START, {0x12, 0x12, 0x96, 0x41, 0x12});
    cpu.dp = 0;
    bus_read = recording_read;
    cpu_pages_clear();
    seen_cycles.clear();
    cpu_run_limit = 1000;
    EXPECT_EQ(8, cpu_run(0, 0));
    EXPECT_EQ((std::vector<int32_t>{0, 2, 4, 4, 4}), seen_cycles) << "fetches of NOP, NOP, LDA, its operand, $41";
    EXPECT_EQ(START + 4, cpu.pc);
    EXPECT_EQ(0, cpu_run_cycles);
}

// Instructions whose bytes run past the end of their page: one instruction run at
// each start from 5 bytes before a page's end to its last byte, and across 0xFFFF,
// with both pages in the map, or one of them left to the hook. The run must end as
// a step through the hooks alone ends, and make the same accesses to the hooked page,
// in the same order.
struct EdgeInstruction {
    const char *what;
    std::vector<uint8_t> bytes;
};

const EdgeInstruction kEdgeInstructions[] = {
    {"LDX immediate", {0x8E, 0x12, 0x34}},
    {"LDA 16-bit offset,X", {0xA6, 0x89, 0x01, 0x02}},
    {"LDY [n] extended indirect", {0x10, 0xAE, 0x9F, 0x40, 0x10}},
    {"LDY 16-bit offset,X", {0x10, 0xAE, 0x89, 0x00, 0x20}},
    {"LDB 8-bit offset,Y", {0xE6, 0xA8, 0xF0}},
    {"LEAX 16-bit offset,PCR", {0x30, 0x8D, 0x12, 0x34}},
    {"CMPY 8-bit offset,PCR", {0x10, 0xAC, 0x8C, 0x80}},
    {"LBNE taken", {0x10, 0x26, 0x12, 0x34}},
    {"JSR extended", {0xBD, 0x56, 0x78}},
    {"CMPU immediate", {0x11, 0x83, 0x88, 0x99}},
};

enum EdgeMap { EDGE_BOTH_MAPPED, EDGE_FIRST_HOOKED, EDGE_SECOND_HOOKED };

void edge_install(const EdgeInstruction &e, uint16_t at) {
    test_bus_install();
    test_distinct_registers(0x0800, at);
    cpu.x = 0x4000;
    for (int i = 0; i < 0x40; i++) test_memory[0x4000 + i] = uint8_t(0xA0 + i);
    for (std::size_t i = 0; i < e.bytes.size(); i++) test_memory[uint16_t(at + i)] = e.bytes[i];
    // Distinct bytes after the instruction, so that one read from the wrong place shows.
    for (std::size_t i = e.bytes.size(); i < 8; i++) test_memory[uint16_t(at + i)] = uint8_t(0xE0 + i);
}

TEST(Run, InstructionsAcrossAPageEndReadTheirOwnBytes) {
    for (const EdgeInstruction &e : kEdgeInstructions) {
        for (uint16_t page_end : {uint16_t(0x1300), uint16_t(0x0000)}) {
            for (int back = 5; back >= 1; back--) {
                const uint16_t at = uint16_t(page_end - back);
                const int first = at >> 8, second = uint8_t(first + 1);

                edge_install(e, at);
                const int32_t want_cycles = cpu_step(0, 0);
                const std::string want_regs = test_regs(cpu);
                const std::vector<BusAccess> want_accesses = test_accesses;

                for (EdgeMap map : {EDGE_BOTH_MAPPED, EDGE_FIRST_HOOKED, EDGE_SECOND_HOOKED}) {
                    edge_install(e, at);
                    const int hooked = map == EDGE_FIRST_HOOKED ? first : map == EDGE_SECOND_HOOKED ? second : -1;
                    for (int page = 0; page < 256; page++) {
                        if (page == hooked) continue;
                        cpu_pages.read[page] = test_memory + page * 256;
                        cpu_pages.write[page] = test_memory + page * 256;
                    }
                    cpu_run_limit = 1;
                    const int32_t got_cycles = cpu_run(0, 0);

                    std::vector<BusAccess> want_hooked;
                    for (const BusAccess &a : want_accesses)
                        if (a.address >> 8 == hooked) want_hooked.push_back(a);
                    char what[96];
                    std::snprintf(what, sizeof what, "%s at %04X, %s", e.what, unsigned(at),
                                  map == EDGE_BOTH_MAPPED ? "both pages mapped"
                                  : map == EDGE_FIRST_HOOKED ? "first page hooked" : "second page hooked");
                    EXPECT_EQ(want_cycles, got_cycles) << what;
                    EXPECT_EQ(want_regs, test_regs(cpu)) << what;
                    EXPECT_EQ(test_trace(want_hooked), test_trace(test_accesses)) << what;
                }
            }
        }
    }
}

}  // namespace
