// A second look at the processor through whole instructions: the exact bus cycles
// of interrupt entries, software interrupts, calls and returns; the wait states
// when both interrupt lines move at once; faults met in the middle of an
// instruction; which condition-code bits each instruction may touch; and decimal
// addition.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "bus_fixture.h"
#include "cpu/addressing.h"
#include "cpu/alu.h"
#include "cpu/cpu.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

constexpr uint8_t E = CC_E, F = CC_F, H = CC_H, I = CC_I, N = CC_N, Z = CC_Z, V = CC_V, C = CC_C;
// Its two bytes show up in the stacked return addresses: a BSR at START is two bytes long, so it
// pushes 0x02 and then 0x10, the halves of 0x1002.
constexpr uint16_t START = 0x1000;
// S starts here and a push decrements before it writes, so the first stacked byte lands at 0x7FFF
// and a full frame of twelve ends at 0x7FF4. Bytes that a row wants pulled are placed from 0x8000
// upwards.
constexpr uint16_t STACK = 0x8000;

// Every handler starts with a NOP (2 cycles) unless a row says otherwise.
constexpr uint16_t SWI3_HANDLER = 0xF200, SWI2_HANDLER = 0xF400, FIRQ_HANDLER = 0xF600,
                   IRQ_HANDLER = 0xF800, SWI_HANDLER = 0xFA00;
// An interrupt entry runs the handler's first opcode in the same step, so rows that enter a
// handler add this opcode's 2 cycles to the entry's count and expect PC one past the handler
// address.
constexpr uint8_t NOP = 0x12;

// Registers with distinct values, so that every stacked byte can be told apart.
void install_machine(uint8_t cc) {
    // The bus is installed before anything is placed in memory. Rows count on untouched memory
    // reading 0x00; JSR [,X], for example, expects two zero bytes at 0x4455 that no row ever
    // loads.
    test_bus_install();
    // full_push spells out the values set here: A 0x11, B 0x22, DP 0x33, X 0x4455, Y 0x6677, U
    // 0x8899. The direct operands at 0x3310 and the indexed ones at 0x4455 also follow from DP and
    // X, so a change to these registers has to be carried into the tables.
    test_distinct_registers(STACK, START);
    // CC is written after the register setup so that the row's value is the one in force at the
    // first step.
    cpu.cc = cc;
    // Six vectors, two bytes each with the high byte first, starting at 0xFFF2. The pair at
    // 0xFFF8, for instance, is 0xF8, 0x00 and leads to IRQ_HANDLER. The last pair, 0xFC00 at
    // 0xFFFC, belongs to no handler constant here and gets no NOP. The handler constants and these
    // bytes must change together.
    test_poke(0xFFF2, {0xF2, 0x00, 0xF4, 0x00, 0xF6, 0x00, 0xF8, 0x00, 0xFA, 0x00, 0xFC, 0x00});
    for (uint16_t handler : {SWI3_HANDLER, SWI2_HANDLER, FIRQ_HANDLER, IRQ_HANDLER, SWI_HANDLER})
        test_memory[handler] = NOP;
}

using Memory = std::vector<std::pair<uint16_t, uint8_t>>;

// Stores straight into the memory array and not through the bus, so loading a program leaves no
// entry in test_accesses. An empty list changes nothing, which is how rows with no stack bytes
// pass through.
void load(uint16_t address, const std::vector<uint8_t> &bytes) {
    for (uint8_t b : bytes) test_memory[address++] = b;
}

// The writes of a full push of the registers above with the given PC and CC, in
// the order they happen: descending from S, PC first, low bytes first.
std::vector<BusAccess> full_push(uint16_t pc, uint8_t cc) {
    // The addresses are fixed, so the list holds only when S equals STACK at the moment of the
    // push. With pc = 0x1001 the first two writes are 0x01 at 0x7FFF and 0x10 at 0x7FFE. CC is
    // written last and therefore lies lowest, which is where RTI finds it first and reads E from
    // it before deciding how much more to pull.
    return {test_write(0x7FFF, uint8_t(pc)), test_write(0x7FFE, uint8_t(pc >> 8)),
            test_write(0x7FFD, 0x99),        test_write(0x7FFC, 0x88),
            test_write(0x7FFB, 0x77),        test_write(0x7FFA, 0x66),
            test_write(0x7FF9, 0x55),        test_write(0x7FF8, 0x44),
            test_write(0x7FF7, 0x33),        test_write(0x7FF6, 0x22),
            test_write(0x7FF5, 0x11),        test_write(0x7FF4, cc)};
}

// Joins expected traces so that a row can put full_push between its fetches and its vector reads.
// The left side is taken by value, which lets temporaries be chained. A bare braced list cannot be
// an operand of +, hence the spelled-out std::vector<BusAccess>{...} in the rows.
std::vector<BusAccess> operator+(std::vector<BusAccess> a, const std::vector<BusAccess> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---- Bus cycles of control transfers ------------------------------------------

struct LineLevels {
    // Line levels in the order cpu_step takes them. They are levels and not counts: a nonzero
    // value means asserted, and one row in the wait table uses 0x80 to hold the processor to that.
    int irq, firq;
};

// One row is one fresh machine stepped once per entry in steps. Earlier entries only bring the
// processor into the wanted state: the row that leaves CWAI spends its first step stacking the
// frame and is judged on its second.
struct TraceCase {
    const char *what;
    uint8_t cc;
    std::vector<uint8_t> program;  // at START
    std::vector<uint8_t> stack;    // at S before the first step
    std::vector<LineLevels> steps; // the trace and cycles are those of the last step
    // The complete list of accesses in order, opcode and operand fetches included. A missing,
    // extra or reordered access fails the row, even when the registers would come out right.
    std::vector<BusAccess> trace;
    // Written as a sum where two things share the step: 19 + 2 is a full interrupt entry plus the
    // handler's NOP, and 7 + 3 is JSR indexed plus the extra cost of its indirect mode.
    int cycles;
};

// Stacking comes first and the vector is read after it, high byte first; then the
// handler's first opcode is fetched in the same step.
const TraceCase kTraces[] = {
    {"IRQ from running: twelve writes down from S with E set, then the vector", 0x00, {NOP}, {}, {{1, 0}},
     full_push(START, E) +
         std::vector<BusAccess>{test_read(0xFFF8, 0xF8), test_read(0xFFF9, 0x00), test_read(IRQ_HANDLER, NOP)},
     19 + 2},
    {"FIRQ from running: PC and CC with E cleared, then the vector", E | H, {NOP}, {}, {{0, 1}},
     {test_write(0x7FFF, 0x00), test_write(0x7FFE, 0x10), test_write(0x7FFD, H), test_read(0xFFF6, 0xF6),
      test_read(0xFFF7, 0x00), test_read(FIRQ_HANDLER, NOP)},
     10 + 2},
    {"SWI: the opcode, the full push, then the vector", N, {0x3F}, {}, {{0, 0}},
     std::vector<BusAccess>{test_read(START, 0x3F)} + full_push(START + 1, E | N) +
         std::vector<BusAccess>{test_read(0xFFFA, 0xFA), test_read(0xFFFB, 0x00)},
     19},
    {"SWI2 stacks the address after both bytes", 0x00, {0x10, 0x3F}, {}, {{0, 0}},
     std::vector<BusAccess>{test_read(START, 0x10), test_read(START + 1, 0x3F)} + full_push(START + 2, E) +
         std::vector<BusAccess>{test_read(0xFFF4, 0xF4), test_read(0xFFF5, 0x00)},
     20},
    {"SWI3 reads its own vector", 0x00, {0x11, 0x3F}, {}, {{0, 0}},
     std::vector<BusAccess>{test_read(START, 0x11), test_read(START + 1, 0x3F)} + full_push(START + 2, E) +
         std::vector<BusAccess>{test_read(0xFFF2, 0xF2), test_read(0xFFF3, 0x00)},
     20},
    {"CWAI: the mask byte, then the full push with the masked CC and E; no vector yet", F | I | N | C,
     {0x3C, 0xEE}, {}, {{0, 0}},
     std::vector<BusAccess>{test_read(START, 0x3C), test_read(START + 1, 0xEE)} + full_push(START + 2, E | F | N),
     16},
    {"IRQ out of CWAI reads only the vector and the handler's opcode", F | I, {0x3C, 0xEF}, {}, {{0, 0}, {1, 0}},
     {test_read(0xFFF8, 0xF8), test_read(0xFFF9, 0x00), test_read(IRQ_HANDLER, NOP)},
     7 + 2},
    {"RTI with E in the pulled CC pulls twelve bytes upwards", 0x00, {0x3B},
     {E, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x20, 0x00}, {{0, 0}},
     {test_read(START, 0x3B), test_read(0x8000, E), test_read(0x8001, 0x01), test_read(0x8002, 0x02),
      test_read(0x8003, 0x03), test_read(0x8004, 0x04), test_read(0x8005, 0x05), test_read(0x8006, 0x06),
      test_read(0x8007, 0x07), test_read(0x8008, 0x08), test_read(0x8009, 0x09), test_read(0x800A, 0x20),
      test_read(0x800B, 0x00)},
     15},
    // The E that counts is the pulled one, not the one in force before RTI.
    {"RTI with E live but clear in the pulled CC pulls only PC", E, {0x3B}, {0x00, 0x20, 0x00}, {{0, 0}},
     {test_read(START, 0x3B), test_read(0x8000, 0x00), test_read(0x8001, 0x20), test_read(0x8002, 0x00)}, 6},
    {"BSR: the offset, then the return address low byte first", 0x00, {0x8D, 0x10}, {}, {{0, 0}},
     {test_read(START, 0x8D), test_read(START + 1, 0x10), test_write(0x7FFF, 0x02), test_write(0x7FFE, 0x10)}, 7},
    {"LBSR: both offset bytes, then the return address", 0x00, {0x17, 0x01, 0x00}, {}, {{0, 0}},
     {test_read(START, 0x17), test_read(START + 1, 0x01), test_read(START + 2, 0x00), test_write(0x7FFF, 0x03),
      test_write(0x7FFE, 0x10)},
     9},
    {"JSR indexed: post-byte and pointer first, then the push", 0x00, {0xAD, 0x94}, {}, {{0, 0}},
     {test_read(START, 0xAD), test_read(START + 1, 0x94), test_read(0x4455, 0x00), test_read(0x4456, 0x00),
      test_write(0x7FFF, 0x02), test_write(0x7FFE, 0x10)},
     7 + 3},
    {"RTS pulls the high byte first", 0x00, {0x39}, {0x12, 0x34}, {{0, 0}},
     {test_read(START, 0x39), test_read(0x8000, 0x12), test_read(0x8001, 0x34)}, 5},
    {"ASL [,X]: pointer, then one read and one write at the operand", 0x00, {0x68, 0x94}, {}, {{0, 0}},
     {test_read(START, 0x68), test_read(START + 1, 0x94), test_read(0x4455, 0x00), test_read(0x4456, 0x00),
      test_read(0x0000, 0x00), test_write(0x0000, 0x00)},
     6 + 3},
};

// Data runs from a table row into the machine, through cpu_step, and back out as the recorded
// accesses and the returned cycle count.
TEST(Review, ControlTransfersMakeTheirBusCyclesInOrder) {
    for (const TraceCase &c : kTraces) {
        install_machine(c.cc);
        load(START, c.program);
        load(STACK, c.stack);
        int cycles = 0;
        for (const LineLevels &s : c.steps) {
            // Clearing before each step leaves just the last step's accesses to compare. Without
            // it the row that leaves CWAI would also show the two fetches and twelve writes of the
            // CWAI step itself.
            test_accesses.clear();
            // Assigned and not summed, so that the count covers the same step as the trace: 9 for
            // the row that leaves CWAI, not 16 + 9.
            cycles = cpu_step(s.irq, s.firq);
        }
        // Both sides go through test_trace, so a mismatch is reported in the same form for the
        // expected and the recorded accesses.
        EXPECT_EQ(test_trace(c.trace), test_trace(test_accesses)) << c.what;
        EXPECT_EQ(c.cycles, cycles) << c.what;
    }
}

// ---- Both interrupt lines and the wait states -----------------------------------

struct StepExpect {
    // The two inputs of the step; the fields after them are what must hold once it is over. Rows
    // fill this struct by position, so the order of the fields is part of the tables.
    int irq, firq;
    int cycles;
    // Taken after the handler's first instruction where the step enters one, hence IRQ_HANDLER + 1
    // with the NOP in place, but START again when the handler is a lone RTI.
    uint16_t pc;
    uint8_t cc;
    // Compared with cpu_wait. As the rows show, it is 0 while running, 1 after SYNC and 2 after
    // CWAI.
    int wait;
    // Tells the two frame sizes apart: STACK - 12 is 0x7FF4 after a full push, STACK - 3 is 0x7FFD
    // after a FIRQ that stacked only PC and CC.
    uint16_t s;
};

// The steps of a row run one after another on the same machine, so each expectation builds on the
// state left by the step before it. Inserting or dropping a step changes what the later ones must
// say.
struct WaitCase {
    const char *what;
    uint8_t cc;
    std::vector<uint8_t> program;
    std::vector<uint8_t> irq_handler;  // replaces the NOP at the IRQ handler when given
    std::vector<StepExpect> steps;
};

// An entry costs 19 cycles with a full push, 10 with PC and CC only, and 7 out of CWAI, whose
// frame is already stacked; a step that stays in the wait costs 1. The CWAI masks work on CC
// directly: 0xEF clears 0x10, which is I, while 0xAF clears 0x50, both F and I. In the RTI row CC
// ends as 0x80 because the entry set E before stacking CC, and RTI brings that copy back.
const WaitCase kWaits[] = {
    // A masked FIRQ ends the SYNC wait; the IRQ of the same step then finds a
    // running processor and stacks everything.
    {"SYNC: masked FIRQ with unmasked IRQ enters IRQ with a full push", F, {0x13, NOP}, {},
     {{0, 0, 2, START + 1, F, 1, STACK},
      {1, 1, 19 + 2, IRQ_HANDLER + 1, E | F | I, 0, STACK - 12}}},
    {"SYNC: both lines unmasked enters FIRQ, pushing PC and CC", 0x00, {0x13, NOP}, {},
     {{0, 0, 2, START + 1, 0x00, 1, STACK},
      {1, 1, 10 + 2, FIRQ_HANDLER + 1, F | I, 0, STACK - 3}}},
    {"SYNC: both lines masked ends the wait and runs the next instruction", F | I, {0x13, NOP}, {},
     {{0, 0, 2, START + 1, F | I, 1, STACK}, {1, 1, 2, START + 2, F | I, 0, STACK}}},
    // CWAI's mask byte clears I only; FIRQ stays masked and is ignored.
    {"CWAI with F set: IRQ alone ends the wait, loading only its vector", F | I, {0x3C, 0xEF}, {},
     {{0, 0, 16, START + 2, E | F, 2, STACK - 12},
      {0, 1, 1, START + 2, E | F, 2, STACK - 12},
      {1, 1, 7 + 2, IRQ_HANDLER + 1, E | F | I, 0, STACK - 12}}},
    {"CWAI clearing F and I: FIRQ wins, E stays set, I and F set, IRQ left", F | I, {0x3C, 0xAF}, {},
     {{0, 0, 16, START + 2, E, 2, STACK - 12},
      {1, 1, 7 + 2, FIRQ_HANDLER + 1, E | F | I, 0, STACK - 12}}},
    {"IRQ leaves a set F as it was", F, {NOP}, {},
     {{1, 0, 19 + 2, IRQ_HANDLER + 1, E | F | I, 0, STACK - 12}}},
    // The lines are sampled before the opcode fetch, so the instruction that
    // unmasks I sees no interrupt in its own step.
    {"ANDCC unmasking I: IRQ is entered in the next step", I, {0x1C, 0xEF, NOP}, {},
     {{1, 0, 3, START + 2, 0x00, 0, STACK},
      {1, 0, 19 + 2, IRQ_HANDLER + 1, E | I, 0, STACK - 12}}},
    {"an IRQ line of 0x80 is asserted", 0x00, {NOP}, {},
     {{0x80, 0, 19 + 2, IRQ_HANDLER + 1, E | I, 0, STACK - 12}}},
    // A handler made of RTI alone: it runs in the entry's step and returns to the
    // interrupted instruction, and the line, still asserted, enters again.
    {"a line held asserted enters again after each RTI", 0x00, {NOP}, {0x3B},
     {{1, 0, 19 + 15, START, 0x80, 0, STACK},
      {1, 0, 19 + 15, START, 0x80, 0, STACK},
      {0, 0, 2, START + 1, 0x80, 0, STACK}}},
};

// Checks the whole visible outcome after each step, not just at the end, so a failure points to
// the step where the processor first went wrong.
TEST(Review, WaitStatesWithBothLines) {
    for (const WaitCase &c : kWaits) {
        install_machine(c.cc);
        load(START, c.program);
        // Runs after install_machine, which has put a NOP at the same address; an empty list
        // leaves that NOP as the handler.
        if (!c.irq_handler.empty()) load(IRQ_HANDLER, c.irq_handler);
        for (size_t n = 0; n < c.steps.size(); n++) {
            const StepExpect &s = c.steps[n];
            int cycles = cpu_step(s.irq, s.firq);
            // Names the row and the zero-based step, since several steps of a row can fail on the
            // same register.
            std::string at = std::string(c.what) + ", step " + std::to_string(n);
            EXPECT_EQ(s.cycles, cycles) << at << ": cycles";
            EXPECT_EQ(s.pc, cpu.pc) << at << ": PC";
            // Both sides are widened to int so that a failure prints numbers; a uint8_t would be
            // printed as a character.
            EXPECT_EQ(int(s.cc), int(cpu.cc)) << at << ": CC";
            EXPECT_EQ(s.wait, cpu_wait) << at << ": wait state";
            EXPECT_EQ(s.s, cpu.s) << at << ": S";
        }
    }
}

// ---- Faults met inside an instruction -------------------------------------------

struct FaultCase {
    const char *what;
    std::vector<uint8_t> program;
    // Just the base count of the instruction, for example 4 for LDA indexed, because the faulty
    // post-byte or register code adds nothing.
    int cycles;
    uint16_t pc;  // where the next step fetches
    // The entire standard output of the step, newline included. A message printed twice has to
    // appear twice here, as in the EXG row, which reads and writes the illegal code once each.
    const char *output;
};

// An undefined post-byte costs no extra cycles and fetches no offset; the
// instruction still pays its base count and finishes with the address it got.
// An illegal register code is reported per read or write and costs nothing extra.
const FaultCase kFaults[] = {
    {"LDA with post-byte 0x87", {0xA6, 0x87}, 4, START + 2, "undefined post-byte\n"},
    {"LDA with post-byte 0xBF fetches no address after it", {0xA6, 0xBF, 0x12, 0x34}, 4, START + 2,
     "undefined post-byte\n"},
    {"INC with post-byte 0x8A", {0x6C, 0x8A}, 6, START + 2, "undefined post-byte\n"},
    {"LDD with post-byte 0x8E", {0xEC, 0x8E}, 5, START + 2, "undefined post-byte\n"},
    {"CMPY with post-byte 0xFF", {0x10, 0xAC, 0xFF}, 7, START + 3, "undefined post-byte\n"},
    {"CMPS with post-byte 0x97", {0x11, 0xAC, 0x97}, 7, START + 3, "undefined post-byte\n"},
    {"TFR from code 7 costs 6", {0x1F, 0x78}, 6, START + 2, "illegal exgtfr reg 7\n"},
    {"EXG with code 0xD costs 8", {0x1E, 0x8D}, 8, START + 2, "illegal exgtfr reg d\nillegal exgtfr reg d\n"},
};

// A fault is reported but is no reason to stop: the instruction must still charge its cycles, move
// PC past its own bytes and leave the processor running.
TEST(Review, FaultsInsideAnInstructionLetItFinish) {
    for (const FaultCase &c : kFaults) {
        install_machine(0x00);
        load(START, c.program);
        // The capture surrounds just the step, so nothing printed during setup can enter the
        // comparison. Googletest allows one stdout capture at a time, so each one has to be closed
        // by GetCapturedStdout before the next pass of the loop.
        CaptureStdout();
        int cycles = cpu_step(0, 0);
        std::string out = GetCapturedStdout();
        EXPECT_EQ(c.cycles, cycles) << c.what;
        EXPECT_EQ(c.pc, cpu.pc) << c.what;
        EXPECT_EQ(c.output, out) << c.what;
        // The fault must not put the processor into one of the wait states, where the next step
        // would no longer fetch an instruction.
        EXPECT_EQ(0, cpu_wait) << c.what;
    }
}

// The address an undefined post-byte yields is used like any other.
TEST(Review, UndefinedPostByteAddressIsUsedByTheInstruction) {
    // Rows that do not write repeat the same byte in before and after, and rows that leave X alone
    // give its initial 0x4455. Each row thereby also checks that the other effects did not happen.
    const struct {
        const char *what;
        std::vector<uint8_t> program;
        uint8_t before;  // the byte at the address
        uint8_t after;
        uint16_t x_after;
        uint16_t pc_after;
    } rows[] = {
        {"STA writes A there", {0xA7, 0x8F}, 0x00, 0x11, 0x4455, START + 2},
        {"NEG reads and writes there", {0x60, 0x9E}, 0x01, 0xFF, 0x4455, START + 2},
        {"LDA reads there", {0xA6, 0xDF}, 0x5A, 0x5A, 0x4455, START + 2},
        {"LEAX loads the address itself", {0x30, 0xAE}, 0x00, 0x00, EA_UNDEFINED, START + 2},
        {"JMP goes there", {0x6E, 0x87}, 0x00, 0x00, 0x4455, EA_UNDEFINED},
    };
    for (const auto &row : rows) {
        install_machine(0x00);
        load(START, row.program);
        // The starting byte is picked to make the access visible: 0x01 turns into 0xFF under NEG,
        // and 0x5A loaded by LDA differs from the 0x11 that A starts with. STA leaves that 0x11 in
        // place of 0x00.
        test_memory[EA_UNDEFINED] = row.before;
        CaptureStdout();
        cpu_step(0, 0);
        std::string out = GetCapturedStdout();
        EXPECT_EQ("undefined post-byte\n", out) << row.what;
        EXPECT_EQ(int(row.after), int(test_memory[EA_UNDEFINED])) << row.what << ": the byte there";
        EXPECT_EQ(row.x_after, cpu.x) << row.what << ": X";
        EXPECT_EQ(row.pc_after, cpu.pc) << row.what << ": PC";
        // 0xA6 is the LDA row, the one row that loads A. There the byte read must have arrived in
        // A, which the memory, X and PC checks cannot show.
        if (row.program[0] == 0xA6) {
            EXPECT_EQ(int(row.before), int(cpu.a)) << row.what << ": A";
        }
    }
}

// ---- A register that is both the index and the operand ---------------------------

struct SteppedCase {
    const char *what;
    std::vector<uint8_t> program;
    // Loaded over the values from install_machine, so a register that plays no part is simply 0. S
    // stays at STACK unless the row steps S itself.
    uint16_t x, y, u, s;                            // before
    Memory memory;                                  // before
    // For JSR ,S++ the stepping and the push cancel out: S goes from 0x2000 to 0x2002, the two
    // return bytes land at 0x2001 and 0x2000, and S ends at 0x2000 again. PC becomes 0x2000 as
    // well, the address formed before the step.
    uint16_t x_after, y_after, u_after, s_after, pc_after;
    // Lists just the bytes worth checking. It is empty for the compares and the load, whose
    // results show in Z or in S.
    Memory expect;                                  // after
    // This is what proves the order for the compares. CMPS ,S++ finds 0x2002 in memory and S
    // stepped to 0x2002, so Z is 1; comparing the unstepped 0x2000 would give 0.
    int z;                                          // Z after
};

// The effective address is formed first, stepping its register; the instruction
// then stores, compares or stacks with the register as the mode left it.
const SteppedCase kStepped[] = {
    {"STX ,X++ stores the stepped X", {0xAF, 0x81}, 0x2000, 0, 0, STACK, {},
     0x2002, 0, 0, STACK, START + 2, {{0x2000, 0x20}, {0x2001, 0x02}}, 0},
    {"STU ,--U stores the stepped U", {0xEF, 0xC3}, 0, 0, 0x2000, STACK, {},
     0, 0, 0x1FFE, STACK, START + 2, {{0x1FFE, 0x1F}, {0x1FFF, 0xFE}}, 0},
    {"STY ,-Y stores the stepped Y", {0x10, 0xAF, 0xA2}, 0, 0x2000, 0, STACK, {},
     0, 0x1FFF, 0, STACK, START + 3, {{0x1FFF, 0x1F}, {0x2000, 0xFF}}, 0},
    {"STS ,S+ stores the stepped S", {0x10, 0xEF, 0xE0}, 0, 0, 0, 0x2000, {},
     0, 0, 0, 0x2001, START + 3, {{0x2000, 0x20}, {0x2001, 0x01}}, 0},
    {"CMPS ,S++ compares the stepped S", {0x11, 0xAC, 0xE1}, 0, 0, 0, 0x2000, {{0x2000, 0x20}, {0x2001, 0x02}},
     0, 0, 0, 0x2002, START + 3, {}, 1},
    {"CMPU ,--U compares the stepped U", {0x11, 0xA3, 0xC3}, 0, 0, 0x2000, STACK, {{0x1FFE, 0x1F}, {0x1FFF, 0xFE}},
     0, 0, 0x1FFE, STACK, START + 3, {}, 1},
    {"JSR ,S++ pushes below the stepped S", {0xAD, 0xE1}, 0, 0, 0, 0x2000, {},
     0, 0, 0, 0x2000, 0x2000, {{0x2000, 0x10}, {0x2001, 0x02}}, 0},
    {"LDS ,S++ loads over the stepped S", {0x10, 0xEE, 0xE1}, 0, 0, 0, 0x2000, {{0x2000, 0x12}, {0x2001, 0x34}},
     0, 0, 0, 0x1234, START + 3, {}, 0},
};

TEST(Review, RegisterSteppedByItsModeIsUsedAsTheModeLeftIt) {
    for (const SteppedCase &c : kStepped) {
        install_machine(0x00);
        // These four replace the distinct register values, so they have to come after
        // install_machine, which would otherwise overwrite them.
        cpu.x = c.x;
        cpu.y = c.y;
        cpu.u = c.u;
        cpu.s = c.s;
        load(START, c.program);
        // Operand bytes go in before the step, since the compares and LDS read them while they
        // execute.
        for (auto [address, value] : c.memory) test_memory[address] = value;
        cpu_step(0, 0);
        EXPECT_EQ(c.x_after, cpu.x) << c.what << ": X";
        EXPECT_EQ(c.y_after, cpu.y) << c.what << ": Y";
        EXPECT_EQ(c.u_after, cpu.u) << c.what << ": U";
        EXPECT_EQ(c.s_after, cpu.s) << c.what << ": S";
        EXPECT_EQ(c.pc_after, cpu.pc) << c.what << ": PC";
        // cc_get yields 0 or 1 and not the bit's mask, so the table holds 0 or 1 too.
        EXPECT_EQ(c.z, cc_get(Z)) << c.what << ": Z";
        for (auto [address, value] : c.expect)
            EXPECT_EQ(int(value), int(test_memory[address])) << c.what << ": memory at " << std::hex << address;
    }
}

// ---- Which flags and registers each instruction may change ----------------------

// Registers, for the masks below; RPC means PC ends anywhere but just past the
// instruction.
constexpr uint8_t RA = 0x01, RB = 0x02, RX = 0x04, RY = 0x08, RU = 0x10, RS = 0x20, RDP = 0x40, RPC = 0x80;

// The masks grant permission and make no demand: a change outside them fails the row, while a
// permitted flag or register that stays the same is accepted. The resulting values are not checked
// here.
struct OwnCase {
    const char *what;
    std::vector<uint8_t> program;
    uint8_t flags;  // every other CC bit must come out as it went in
    uint8_t regs;   // and every other register
};

constexpr uint8_t NZV = N | Z | V, NZVC = N | Z | V | C, NZC = N | Z | C, ALL5 = H | N | Z | V | C;

// Direct operands at DP:10 (DP = 0x33), extended at 0x3000, indexed ,X at 0x4455.
const OwnCase kOwn[] = {
    {"NEG direct", {0x00, 0x10}, ALL5, 0},
    {"COM direct", {0x03, 0x10}, NZVC, 0},
    {"LSR direct", {0x04, 0x10}, NZC, 0},
    {"ROR direct", {0x06, 0x10}, NZC, 0},
    {"ASR direct", {0x07, 0x10}, NZC, 0},
    {"ASL direct", {0x08, 0x10}, ALL5, 0},
    {"ROL direct", {0x09, 0x10}, NZVC, 0},
    {"DEC direct", {0x0A, 0x10}, NZV, 0},
    {"INC direct", {0x0C, 0x10}, NZV, 0},
    {"TST direct", {0x0D, 0x10}, NZV, 0},
    {"JMP direct", {0x0E, 0x10}, 0, RPC},
    {"CLR direct", {0x0F, 0x10}, NZVC, 0},
    {"NEGA", {0x40}, ALL5, RA},
    {"COMA", {0x43}, NZVC, RA},
    {"LSRA", {0x44}, NZC, RA},
    {"RORA", {0x46}, NZC, RA},
    {"ASRA", {0x47}, NZC, RA},
    {"ASLA", {0x48}, ALL5, RA},
    {"ROLA", {0x49}, NZVC, RA},
    {"DECA", {0x4A}, NZV, RA},
    {"INCA", {0x4C}, NZV, RA},
    {"TSTA", {0x4D}, NZV, 0},
    {"CLRA", {0x4F}, NZVC, RA},
    {"NEGB", {0x50}, ALL5, RB},
    {"COMB", {0x53}, NZVC, RB},
    {"LSRB", {0x54}, NZC, RB},
    {"RORB", {0x56}, NZC, RB},
    {"ASRB", {0x57}, NZC, RB},
    {"ASLB", {0x58}, ALL5, RB},
    {"ROLB", {0x59}, NZVC, RB},
    {"DECB", {0x5A}, NZV, RB},
    {"INCB", {0x5C}, NZV, RB},
    {"TSTB", {0x5D}, NZV, 0},
    {"CLRB", {0x5F}, NZVC, RB},
    {"NEG indexed", {0x60, 0x84}, ALL5, 0},
    {"ROL indexed", {0x69, 0x84}, NZVC, 0},
    {"INC indexed", {0x6C, 0x84}, NZV, 0},
    {"JMP indexed", {0x6E, 0x84}, 0, RPC},
    {"CLR indexed", {0x6F, 0x84}, NZVC, 0},
    {"COM extended", {0x73, 0x30, 0x00}, NZVC, 0},
    {"ASL extended", {0x78, 0x30, 0x00}, ALL5, 0},
    {"DEC extended", {0x7A, 0x30, 0x00}, NZV, 0},
    {"TST extended", {0x7D, 0x30, 0x00}, NZV, 0},
    {"NOP", {0x12}, 0, 0},
    {"LBRA", {0x16, 0x00, 0x00}, 0, 0},
    {"LBSR", {0x17, 0x00, 0x00}, 0, RS},
    {"DAA", {0x19}, NZVC, RA},
    {"SEX", {0x1D}, N | Z, RA},
    {"EXG X,Y", {0x1E, 0x12}, 0, RX | RY},
    {"EXG A,B", {0x1E, 0x89}, 0, RA | RB},
    {"TFR X,U", {0x1F, 0x13}, 0, RU},
    {"TFR A,DP", {0x1F, 0x8B}, 0, RDP},
    {"BRA", {0x20, 0x00}, 0, 0},
    {"BHI", {0x22, 0x00}, 0, 0},
    {"BEQ", {0x27, 0x00}, 0, 0},
    {"BLE", {0x2F, 0x00}, 0, 0},
    {"LEAX", {0x30, 0x01}, Z, RX},
    {"LEAY", {0x31, 0x21}, Z, RY},
    {"LEAS", {0x32, 0x84}, 0, RS},
    {"LEAU", {0x33, 0x84}, 0, RU},
    {"PSHS all", {0x34, 0xFF}, 0, RS},
    {"PULS A,B,X", {0x35, 0x16}, 0, RA | RB | RX | RS},
    {"PSHU A", {0x36, 0x02}, 0, RU},
    {"PULU B,Y", {0x37, 0x24}, 0, RB | RY | RU},
    {"RTS", {0x39}, 0, RS | RPC},
    {"ABX", {0x3A}, 0, RX},
    {"MUL", {0x3D}, Z | C, RA | RB},
    {"SWI", {0x3F}, E | F | I, RS | RPC},
    {"SUBA immediate", {0x80, 0x00}, ALL5, RA},
    {"CMPA direct", {0x91, 0x10}, ALL5, 0},
    {"SBCA indexed", {0xA2, 0x84}, ALL5, RA},
    {"SUBD extended", {0xB3, 0x30, 0x00}, NZVC, RA | RB},
    {"ANDA immediate", {0x84, 0x00}, NZV, RA},
    {"BITA direct", {0x95, 0x10}, NZV, 0},
    {"LDA indexed", {0xA6, 0x84}, NZV, RA},
    {"STA extended", {0xB7, 0x30, 0x00}, NZV, 0},
    {"EORA immediate", {0x88, 0x00}, NZV, RA},
    {"ADCA direct", {0x99, 0x10}, ALL5, RA},
    {"ORA indexed", {0xAA, 0x84}, NZV, RA},
    {"ADDA extended", {0xBB, 0x30, 0x00}, ALL5, RA},
    {"CMPX direct", {0x9C, 0x10}, NZVC, 0},
    {"BSR", {0x8D, 0x00}, 0, RS},
    {"JSR extended", {0xBD, 0x30, 0x00}, 0, RS | RPC},
    {"LDX indexed", {0xAE, 0x84}, NZV, RX},
    {"STX direct", {0x9F, 0x10}, NZV, 0},
    {"SUBB direct", {0xD0, 0x10}, ALL5, RB},
    {"CMPB immediate", {0xC1, 0x00}, ALL5, 0},
    {"SBCB extended", {0xF2, 0x30, 0x00}, ALL5, RB},
    {"ADDD indexed", {0xE3, 0x84}, NZVC, RA | RB},
    {"ANDB direct", {0xD4, 0x10}, NZV, RB},
    {"BITB extended", {0xF5, 0x30, 0x00}, NZV, 0},
    {"LDB immediate", {0xC6, 0x00}, NZV, RB},
    {"STB indexed", {0xE7, 0x84}, NZV, 0},
    {"EORB extended", {0xF8, 0x30, 0x00}, NZV, RB},
    {"ADCB immediate", {0xC9, 0x00}, ALL5, RB},
    {"ORB direct", {0xDA, 0x10}, NZV, RB},
    {"ADDB indexed", {0xEB, 0x84}, ALL5, RB},
    {"LDD direct", {0xDC, 0x10}, NZV, RA | RB},
    {"STD extended", {0xFD, 0x30, 0x00}, NZV, 0},
    {"LDU indexed", {0xEE, 0x84}, NZV, RU},
    {"STU direct", {0xDF, 0x10}, NZV, 0},
    {"LBRN", {0x10, 0x21, 0x00, 0x00}, 0, 0},
    {"LBLT", {0x10, 0x2D, 0x00, 0x00}, 0, 0},
    {"SWI2", {0x10, 0x3F}, E, RS | RPC},
    {"CMPD indexed", {0x10, 0xA3, 0x84}, NZVC, 0},
    {"CMPY extended", {0x10, 0xBC, 0x30, 0x00}, NZVC, 0},
    {"LDY direct", {0x10, 0x9E, 0x10}, NZV, RY},
    {"STY indexed", {0x10, 0xAF, 0x84}, NZV, 0},
    {"LDS extended", {0x10, 0xFE, 0x30, 0x00}, NZV, RS},
    {"STS direct", {0x10, 0xDF, 0x10}, NZV, 0},
    {"SWI3", {0x11, 0x3F}, E, RS | RPC},
    {"CMPU direct", {0x11, 0x93, 0x10}, NZVC, 0},
    {"CMPS immediate", {0x11, 0x8C, 0x00, 0x00}, NZVC, 0},
};

// Returns the names of the registers that changed without permission, separated by spaces, or an
// empty string when all is well. PC is compared with next_pc and not with its old value, because
// it moves in any case. CC is left to the caller, which has its own mask for it. D has no entry: a
// 16-bit result there counts as A and B.
std::string changed_registers(const CpuState &before, const CpuState &after, uint16_t next_pc, uint8_t allowed) {
    const struct {
        uint8_t mask;
        const char *name;
        bool changed;
    } regs[] = {{RA, "A", before.a != after.a},   {RB, "B", before.b != after.b},
                {RX, "X", before.x != after.x},   {RY, "Y", before.y != after.y},
                {RU, "U", before.u != after.u},   {RS, "S", before.s != after.s},
                {RDP, "DP", before.dp != after.dp}, {RPC, "PC", after.pc != next_pc}};
    std::string stray;
    for (const auto &r : regs)
        if (r.changed && !(allowed & r.mask)) stray += std::string(stray.empty() ? "" : " ") + r.name;
    return stray;
}

// Each row runs over operands and accumulators that reach every flag outcome, once
// with CC all clear and once all set.
TEST(Review, InstructionsChangeOnlyTheirOwnFlagsAndRegisters) {
    // The values sit at the edges where flags flip. Adding 0x01 to 0x0F carries out of the low
    // digit and sets H, adding it to 0x7F gives 0x80 and sets V, and adding it to 0xFF gives 0x00
    // with Z and C. Used for both accumulator and operand under two CC values, they make 162 runs
    // per row.
    const uint8_t values[] = {0x00, 0x01, 0x08, 0x0F, 0x7F, 0x80, 0x81, 0xF0, 0xFF};
    for (const OwnCase &c : kOwn) {
        // Both starting values are needed: a bit wrongly set can be seen only if it began clear,
        // and a bit wrongly cleared only if it began set. The second value also feeds a carry into
        // ADC, SBC and the rotates.
        for (uint8_t cc_in : {uint8_t(0x00), uint8_t(0xFF)}) {
            for (uint8_t acc : values) {
                for (uint8_t m : values) {
                    // Built anew for each combination, since many of the instructions write to
                    // memory or move a register that the next run depends on.
                    install_machine(cc_in);
                    cpu.a = acc;
                    // The XOR with a nonzero constant keeps B different from A in each run, so EXG
                    // A,B really changes both. With A = 0x0F, B is 0x55.
                    cpu.b = uint8_t(acc ^ 0x5A);
                    load(START, c.program);
                    // One address for each operand mode in the table: 0x3310 is DP 0x33 with
                    // offset 0x10, 0x3000 is the extended operand and 0x4455 is X. Filling all
                    // three spares the loop from knowing which mode a row uses.
                    for (uint16_t at : {uint16_t(0x3310), uint16_t(0x3000), uint16_t(0x4455)}) {
                        test_memory[at] = m;
                        // Word instructions read this byte as their low half. It differs from the
                        // high half, so m = 0x80 makes the word 0x808F, while byte instructions
                        // ignore it.
                        test_memory[uint16_t(at + 1)] = uint8_t(m ^ 0x0F);
                    }
                    // A copy taken once the accumulators are set and before the step; taken any
                    // earlier, the test's own changes to A and B would look like the
                    // instruction's.
                    CpuState before = cpu;
                    cpu_step(0, 0);
                    // The XOR leaves the bits that changed and the mask removes the permitted
                    // ones. INCA on 0x7F with CC clear gives N | V = 0x0A, and with NZV = 0x0E
                    // permitted nothing remains; had H been set as well, 0x20 would be left.
                    uint8_t stray = uint8_t((cpu.cc ^ cc_in) & ~c.flags);
                    // ASSERT ends the test at the first mismatch, because one wrong flag would
                    // otherwise be reported again for many of the operand combinations.
                    ASSERT_EQ(0, int(stray)) << c.what << " with CC=" << int(cc_in) << " A=" << int(acc)
                                             << " M=" << int(m) << ": CC came out " << int(cpu.cc);
                    // The expected PC is the address just past the program bytes, which the branch
                    // rows reach too because their offsets are 0, whether the branch is taken or
                    // not.
                    ASSERT_EQ("", changed_registers(before, cpu, uint16_t(START + c.program.size()), c.regs))
                        << c.what << " with CC=" << int(cc_in) << " A=" << int(acc) << " M=" << int(m)
                        << ": registers it must leave alone changed";
                }
            }
        }
    }
}

// ---- Data accesses of every instruction -------------------------------------------

struct AccessRow {
    const char *what;
    uint8_t prefix;  // 0, or the page prefix 0x10 or 0x11
    // Opcodes share a row when the same operand bytes and the same access counts fit them all;
    // each is run on a machine of its own.
    std::vector<uint8_t> opcodes;
    std::vector<uint8_t> operand;  // the bytes after the opcode
    int reads, writes;             // outside the instruction stream
};

// The operand bytes lead to 0x3310, 0x4455 and 0x3000, all away from the program at START, so data
// accesses cannot be mistaken for fetches. 0x84 is plain ,X, which reads no offset and no pointer
// that would raise the counts. The zero immediates also serve as branch offsets of 0 and as
// register codes for EXG and TFR.
const std::vector<uint8_t> DIR = {0x10}, IDX = {0x84}, EXT = {0x30, 0x00}, IMM8 = {0x00}, IMM16 = {0x00, 0x00},
                           INH = {};

// Apart from the instruction stream: a read-modify-write reads once and writes once
// at its address, TST only reads, CLR only writes, a load or an operation reads its
// operand (two bytes for a word), a store writes it, immediate forms touch nothing
// else; calls push two bytes, returns and pulls read what they take back. Every
// extra or missing access would reach the VIA's registers when they are the target.
const AccessRow kAccessRows[] = {
    {"unary read-modify-write, direct", 0, {0x00, 0x03, 0x04, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0C}, DIR, 1, 1},
    {"unary read-modify-write, indexed", 0, {0x60, 0x63, 0x64, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6C}, IDX, 1, 1},
    {"unary read-modify-write, extended", 0, {0x70, 0x73, 0x74, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7C}, EXT, 1, 1},
    {"TST direct", 0, {0x0D}, DIR, 1, 0},
    {"TST indexed", 0, {0x6D}, IDX, 1, 0},
    {"TST extended", 0, {0x7D}, EXT, 1, 0},
    {"CLR direct", 0, {0x0F}, DIR, 0, 1},
    {"CLR indexed", 0, {0x6F}, IDX, 0, 1},
    {"CLR extended", 0, {0x7F}, EXT, 0, 1},
    {"JMP direct", 0, {0x0E}, DIR, 0, 0},
    {"JMP indexed", 0, {0x6E}, IDX, 0, 0},
    {"JMP extended", 0, {0x7E}, EXT, 0, 0},
    {"unary on A", 0, {0x40, 0x43, 0x44, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4C, 0x4D, 0x4F}, INH, 0, 0},
    {"unary on B", 0, {0x50, 0x53, 0x54, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5C, 0x5D, 0x5F}, INH, 0, 0},
    {"NOP, SYNC, DAA, SEX, ABX, MUL", 0, {0x12, 0x13, 0x19, 0x1D, 0x3A, 0x3D}, INH, 0, 0},
    {"ORCC, ANDCC, EXG, TFR", 0, {0x1A, 0x1C, 0x1E, 0x1F}, IMM8, 0, 0},
    {"LBRA", 0, {0x16}, IMM16, 0, 0},
    {"LBSR", 0, {0x17}, IMM16, 0, 2},
    {"short branches", 0, {0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D,
                           0x2E, 0x2F}, IMM8, 0, 0},
    {"LEAX, LEAY, LEAS, LEAU", 0, {0x30, 0x31, 0x32, 0x33}, IDX, 0, 0},
    {"PSHS, PSHU of everything", 0, {0x34, 0x36}, {0xFF}, 0, 12},
    {"PULS, PULU of everything", 0, {0x35, 0x37}, {0xFF}, 12, 0},
    {"RTS", 0, {0x39}, INH, 2, 0},
    {"RTI of a CC without E", 0, {0x3B}, INH, 3, 0},
    {"CWAI", 0, {0x3C}, {0xFF}, 0, 12},
    {"SWI: the frame, then the vector", 0, {0x3F}, INH, 2, 12},
    {"A-side operations, immediate", 0, {0x80, 0x81, 0x82, 0x84, 0x85, 0x86, 0x88, 0x89, 0x8A, 0x8B}, IMM8, 0, 0},
    {"A-side operations, direct", 0, {0x90, 0x91, 0x92, 0x94, 0x95, 0x96, 0x98, 0x99, 0x9A, 0x9B}, DIR, 1, 0},
    {"A-side operations, indexed", 0, {0xA0, 0xA1, 0xA2, 0xA4, 0xA5, 0xA6, 0xA8, 0xA9, 0xAA, 0xAB}, IDX, 1, 0},
    {"A-side operations, extended", 0, {0xB0, 0xB1, 0xB2, 0xB4, 0xB5, 0xB6, 0xB8, 0xB9, 0xBA, 0xBB}, EXT, 1, 0},
    {"B-side operations, immediate", 0, {0xC0, 0xC1, 0xC2, 0xC4, 0xC5, 0xC6, 0xC8, 0xC9, 0xCA, 0xCB}, IMM8, 0, 0},
    {"B-side operations, direct", 0, {0xD0, 0xD1, 0xD2, 0xD4, 0xD5, 0xD6, 0xD8, 0xD9, 0xDA, 0xDB}, DIR, 1, 0},
    {"B-side operations, indexed", 0, {0xE0, 0xE1, 0xE2, 0xE4, 0xE5, 0xE6, 0xE8, 0xE9, 0xEA, 0xEB}, IDX, 1, 0},
    {"B-side operations, extended", 0, {0xF0, 0xF1, 0xF2, 0xF4, 0xF5, 0xF6, 0xF8, 0xF9, 0xFA, 0xFB}, EXT, 1, 0},
    {"SUBD, CMPX, LDX, ADDD, LDD, LDU immediate", 0, {0x83, 0x8C, 0x8E, 0xC3, 0xCC, 0xCE}, IMM16, 0, 0},
    {"SUBD, CMPX, LDX, ADDD, LDD, LDU direct", 0, {0x93, 0x9C, 0x9E, 0xD3, 0xDC, 0xDE}, DIR, 2, 0},
    {"SUBD, CMPX, LDX, ADDD, LDD, LDU indexed", 0, {0xA3, 0xAC, 0xAE, 0xE3, 0xEC, 0xEE}, IDX, 2, 0},
    {"SUBD, CMPX, LDX, ADDD, LDD, LDU extended", 0, {0xB3, 0xBC, 0xBE, 0xF3, 0xFC, 0xFE}, EXT, 2, 0},
    {"STA, STB direct", 0, {0x97, 0xD7}, DIR, 0, 1},
    {"STA, STB indexed", 0, {0xA7, 0xE7}, IDX, 0, 1},
    {"STA, STB extended", 0, {0xB7, 0xF7}, EXT, 0, 1},
    {"STX, STD, STU direct", 0, {0x9F, 0xDD, 0xDF}, DIR, 0, 2},
    {"STX, STD, STU indexed", 0, {0xAF, 0xED, 0xEF}, IDX, 0, 2},
    {"STX, STD, STU extended", 0, {0xBF, 0xFD, 0xFF}, EXT, 0, 2},
    {"BSR", 0, {0x8D}, IMM8, 0, 2},
    {"JSR direct", 0, {0x9D}, DIR, 0, 2},
    {"JSR indexed", 0, {0xAD}, IDX, 0, 2},
    {"JSR extended", 0, {0xBD}, EXT, 0, 2},
    {"long branches", 0x10, {0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D,
                             0x2E, 0x2F}, IMM16, 0, 0},
    {"SWI2", 0x10, {0x3F}, INH, 2, 12},
    {"CMPD, CMPY, LDY, LDS immediate", 0x10, {0x83, 0x8C, 0x8E, 0xCE}, IMM16, 0, 0},
    {"CMPD, CMPY, LDY, LDS direct", 0x10, {0x93, 0x9C, 0x9E, 0xDE}, DIR, 2, 0},
    {"CMPD, CMPY, LDY, LDS indexed", 0x10, {0xA3, 0xAC, 0xAE, 0xEE}, IDX, 2, 0},
    {"CMPD, CMPY, LDY, LDS extended", 0x10, {0xB3, 0xBC, 0xBE, 0xFE}, EXT, 2, 0},
    {"STY, STS direct", 0x10, {0x9F, 0xDF}, DIR, 0, 2},
    {"STY, STS indexed", 0x10, {0xAF, 0xEF}, IDX, 0, 2},
    {"STY, STS extended", 0x10, {0xBF, 0xFF}, EXT, 0, 2},
    {"SWI3", 0x11, {0x3F}, INH, 2, 12},
    {"CMPU, CMPS immediate", 0x11, {0x83, 0x8C}, IMM16, 0, 0},
    {"CMPU, CMPS direct", 0x11, {0x93, 0x9C}, DIR, 2, 0},
    {"CMPU, CMPS indexed", 0x11, {0xA3, 0xAC}, IDX, 2, 0},
    {"CMPU, CMPS extended", 0x11, {0xB3, 0xBC}, EXT, 2, 0},
};

// Runs each listed opcode once and sorts its bus accesses into fetches and data, then uses the
// totals per page to confirm that the table itself is complete and free of repeats.
TEST(Review, EveryInstructionMakesItsDataAccessesOnly) {
    int per_page[3] = {0, 0, 0};
    // One flag per opcode and page, indexed by page * 256 + opcode. SWI2 is 0x3F on page 1 and so
    // uses entry 319, apart from SWI at entry 63.
    std::vector<bool> seen(3 * 256);
    for (const AccessRow &row : kAccessRows) {
        for (uint8_t opcode : row.opcodes) {
            char what[96];
            const char *page_prefix = row.prefix == 0x10 ? "10 " : row.prefix == 0x11 ? "11 " : "";
            std::snprintf(what, sizeof what, "%s (%s%02X)", row.what, page_prefix, unsigned(opcode));
            int page = row.prefix == 0x10 ? 1 : row.prefix == 0x11 ? 2 : 0;
            EXPECT_FALSE(seen[page * 256 + opcode]) << what << ": listed twice";
            seen[page * 256 + opcode] = true;
            per_page[page]++;

            install_machine(0x00);
            std::vector<uint8_t> program;
            // A prefix of 0 means none and is not emitted. This does not clash with opcode 0x00,
            // NEG direct, since that one comes from the opcodes list.
            if (row.prefix) program.push_back(row.prefix);
            program.push_back(opcode);
            program.insert(program.end(), row.operand.begin(), row.operand.end());
            load(START, program);
            CaptureStdout();
            cpu_step(0, 0);
            std::string out = GetCapturedStdout();

            int reads = 0, writes = 0;
            std::vector<BusAccess> data;
            for (const BusAccess &a : test_accesses) {
                // Reads inside the program's own bytes are the instruction fetches and do not
                // count. A write there is kept, as no instruction should store into its own code
                // in these rows. Vector reads lie outside the range, which is why SWI is listed
                // with 2 reads.
                if (a.address >= START && a.address < START + program.size() && !a.write) continue;
                data.push_back(a);
                (a.write ? writes : reads)++;
            }
            // The data accesses are printed with the count, so that a wrong total shows which
            // address was touched too often or not at all.
            EXPECT_EQ(row.reads, reads) << what << ": data reads in " << test_trace(data);
            EXPECT_EQ(row.writes, writes) << what << ": writes in " << test_trace(data);
            // Any message, such as the one for an undefined post-byte, would mean that the row's
            // operand does not fit its opcode.
            EXPECT_EQ("", out) << what;
        }
    }
    // Repeats are reported above, so with none these totals count distinct opcodes and reveal one
    // that was dropped from the table. Page 1, for example, is 16 branches, SWI2, 16 compares and
    // loads and 6 stores, which makes 39.
    EXPECT_EQ(221, per_page[0]) << "page-0 instructions listed";
    EXPECT_EQ(39, per_page[1]) << "page-1 instructions listed";
    EXPECT_EQ(9, per_page[2]) << "page-2 instructions listed";
}

// ---- Decimal addition ----------------------------------------------------------

int bcd(int n) { return (n / 10) << 4 | (n % 10); }

// ADDA or ADCA of two packed-BCD bytes followed by DAA gives the decimal sum's last
// two digits in A, and C says whether it reached 100.
TEST(Review, DaaAfterAddingTwoBcdBytesGivesTheDecimalSum) {
    // Covers all pairs of two-digit numbers with and without a carry in, 20,000 sums in total. In
    // 38 + 45 the binary sum is 0x7D, and DAA adds 0x06 to reach 0x83.
    for (int x = 0; x < 100; x++) {
        for (int y = 0; y < 100; y++) {
            for (int carry = 0; carry <= 1; carry++) {
                // The incoming carry is given through CC, and the opcode is chosen to match: ADCA
                // consumes it, while ADDA runs with C clear.
                install_machine(carry ? C : 0);
                cpu.a = uint8_t(bcd(x));
                load(START, {uint8_t(carry ? 0x89 : 0x8B), uint8_t(bcd(y)), 0x19});  // ADCA/ADDA #y; DAA
                // This step is the addition. It leaves H and C for DAA, which needs them because A
                // alone does not show a digit that overflowed: 99 + 99 + 1 leaves 0x33 in A, and
                // only the two carries tell DAA to add 0x66 and reach 0x99.
                cpu_step(0, 0);
                int cycles = cpu_step(0, 0);
                int sum = x + y + carry;
                ASSERT_EQ(bcd(sum % 100), int(cpu.a)) << x << " + " << y << " + " << carry << ": A";
                // C stands for the hundreds digit. It must survive DAA when the binary addition
                // already carried, and be set by DAA when only the correction does, as in 50 + 50,
                // where 0xA0 becomes 0x00 with C set.
                ASSERT_EQ(sum >= 100, cc_get(C) == 1) << x << " + " << y << " + " << carry << ": C";
                // Z follows the corrected digits and not the binary sum, so 50 + 50 must set it
                // although the addition left 0xA0.
                ASSERT_EQ(bcd(sum % 100) == 0, cc_get(Z) == 1) << x << " + " << y << " + " << carry << ": Z";
                // V is expected clear after DAA even if the addition set it, as 50 + 30 does by
                // turning two positive bytes into 0x80.
                ASSERT_EQ(0, cc_get(V)) << x << " + " << y << " + " << carry << ": V";
                ASSERT_EQ(2, cycles) << "DAA";
            }
        }
    }
}

}  // namespace
