// A second look at the processor through whole instructions: the exact bus cycles
// of interrupt entries, software interrupts, calls and returns; the wait states
// when both interrupt lines move at once; faults met in the middle of an
// instruction; which condition-code bits each instruction may touch; and decimal
// addition.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bus_fixture.h"
#include "cpu/addressing.h"
#include "cpu/alu.h"
#include "cpu/cpu.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

constexpr uint8_t E = CC_E, F = CC_F, H = CC_H, I = CC_I, N = CC_N, Z = CC_Z, V = CC_V, C = CC_C;
constexpr uint16_t START = 0x1000;
constexpr uint16_t STACK = 0x8000;

// Every handler starts with a NOP (2 cycles) unless a row says otherwise.
constexpr uint16_t SWI3_HANDLER = 0xF200, SWI2_HANDLER = 0xF400, FIRQ_HANDLER = 0xF600,
                   IRQ_HANDLER = 0xF800, SWI_HANDLER = 0xFA00;
constexpr uint8_t NOP = 0x12;

// Registers with distinct values, so that every stacked byte can be told apart.
void install_machine(uint8_t cc) {
    test_bus_install();
    cpu.a = 0x11;
    cpu.b = 0x22;
    cpu.dp = 0x33;
    cpu.x = 0x4455;
    cpu.y = 0x6677;
    cpu.u = 0x8899;
    cpu.s = STACK;
    cpu.pc = START;
    cpu.cc = cc;
    test_poke(0xFFF2, {0xF2, 0x00, 0xF4, 0x00, 0xF6, 0x00, 0xF8, 0x00, 0xFA, 0x00, 0xFC, 0x00});
    for (uint16_t handler : {SWI3_HANDLER, SWI2_HANDLER, FIRQ_HANDLER, IRQ_HANDLER, SWI_HANDLER})
        test_memory[handler] = NOP;
}

void load(uint16_t address, const std::vector<uint8_t> &bytes) {
    for (uint8_t b : bytes) test_memory[address++] = b;
}

// The writes of a full push of the registers above with the given PC and CC, in
// the order they happen: descending from S, PC first, low bytes first.
std::vector<BusAccess> full_push(uint16_t pc, uint8_t cc) {
    return {test_write(0x7FFF, uint8_t(pc)), test_write(0x7FFE, uint8_t(pc >> 8)),
            test_write(0x7FFD, 0x99),        test_write(0x7FFC, 0x88),
            test_write(0x7FFB, 0x77),        test_write(0x7FFA, 0x66),
            test_write(0x7FF9, 0x55),        test_write(0x7FF8, 0x44),
            test_write(0x7FF7, 0x33),        test_write(0x7FF6, 0x22),
            test_write(0x7FF5, 0x11),        test_write(0x7FF4, cc)};
}

std::vector<BusAccess> operator+(std::vector<BusAccess> a, const std::vector<BusAccess> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---- Bus cycles of control transfers ------------------------------------------

struct LineLevels {
    int irq, firq;
};

struct TraceCase {
    const char *what;
    uint8_t cc;
    std::vector<uint8_t> program;  // at START
    std::vector<uint8_t> stack;    // at S before the first step
    std::vector<LineLevels> steps; // the trace and cycles are those of the last step
    std::vector<BusAccess> trace;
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

TEST(Review, ControlTransfersMakeTheirBusCyclesInOrder) {
    for (const TraceCase &c : kTraces) {
        install_machine(c.cc);
        load(START, c.program);
        load(STACK, c.stack);
        int cycles = 0;
        for (const LineLevels &s : c.steps) {
            test_accesses.clear();
            cycles = cpu_step(s.irq, s.firq);
        }
        EXPECT_EQ(test_trace(c.trace), test_trace(test_accesses)) << c.what;
        EXPECT_EQ(c.cycles, cycles) << c.what;
    }
}

// ---- Both interrupt lines and the wait states -----------------------------------

struct StepExpect {
    int irq, firq;
    int cycles;
    uint16_t pc;
    uint8_t cc;
    int wait;
    uint16_t s;
};

struct WaitCase {
    const char *what;
    uint8_t cc;
    std::vector<uint8_t> program;
    std::vector<uint8_t> irq_handler;  // replaces the NOP at the IRQ handler when given
    std::vector<StepExpect> steps;
};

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

TEST(Review, WaitStatesWithBothLines) {
    for (const WaitCase &c : kWaits) {
        install_machine(c.cc);
        load(START, c.program);
        if (!c.irq_handler.empty()) load(IRQ_HANDLER, c.irq_handler);
        for (size_t n = 0; n < c.steps.size(); n++) {
            const StepExpect &s = c.steps[n];
            int cycles = cpu_step(s.irq, s.firq);
            std::string at = std::string(c.what) + ", step " + std::to_string(n);
            EXPECT_EQ(s.cycles, cycles) << at << ": cycles";
            EXPECT_EQ(s.pc, cpu.pc) << at << ": PC";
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
    int cycles;
    uint16_t pc;  // where the next step fetches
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

TEST(Review, FaultsInsideAnInstructionLetItFinish) {
    for (const FaultCase &c : kFaults) {
        install_machine(0x00);
        load(START, c.program);
        CaptureStdout();
        int cycles = cpu_step(0, 0);
        std::string out = GetCapturedStdout();
        EXPECT_EQ(c.cycles, cycles) << c.what;
        EXPECT_EQ(c.pc, cpu.pc) << c.what;
        EXPECT_EQ(c.output, out) << c.what;
        EXPECT_EQ(0, cpu_wait) << c.what;
    }
}

// The address an undefined post-byte yields is used like any other.
TEST(Review, UndefinedPostByteAddressIsUsedByTheInstruction) {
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
        test_memory[EA_UNDEFINED] = row.before;
        CaptureStdout();
        cpu_step(0, 0);
        std::string out = GetCapturedStdout();
        EXPECT_EQ("undefined post-byte\n", out) << row.what;
        EXPECT_EQ(int(row.after), int(test_memory[EA_UNDEFINED])) << row.what << ": the byte there";
        EXPECT_EQ(row.x_after, cpu.x) << row.what << ": X";
        EXPECT_EQ(row.pc_after, cpu.pc) << row.what << ": PC";
        if (row.program[0] == 0xA6) {
            EXPECT_EQ(int(row.before), int(cpu.a)) << row.what << ": A";
        }
    }
}

// ---- Which condition codes each instruction may change --------------------------

struct FlagCase {
    const char *what;
    std::vector<uint8_t> program;
    uint8_t writes;  // every other CC bit must come out as it went in
};

constexpr uint8_t NZV = N | Z | V, NZVC = N | Z | V | C, NZC = N | Z | C, ALL5 = H | N | Z | V | C;

// Direct operands at DP:10 (DP = 0x33), extended at 0x3000, indexed ,X at 0x4455.
const FlagCase kFlags[] = {
    {"NEG direct", {0x00, 0x10}, ALL5},
    {"COM direct", {0x03, 0x10}, NZVC},
    {"LSR direct", {0x04, 0x10}, NZC},
    {"ROR direct", {0x06, 0x10}, NZC},
    {"ASR direct", {0x07, 0x10}, NZC},
    {"ASL direct", {0x08, 0x10}, ALL5},
    {"ROL direct", {0x09, 0x10}, NZVC},
    {"DEC direct", {0x0A, 0x10}, NZV},
    {"INC direct", {0x0C, 0x10}, NZV},
    {"TST direct", {0x0D, 0x10}, NZV},
    {"JMP direct", {0x0E, 0x10}, 0},
    {"CLR direct", {0x0F, 0x10}, NZVC},
    {"NEGA", {0x40}, ALL5},
    {"COMA", {0x43}, NZVC},
    {"LSRA", {0x44}, NZC},
    {"RORA", {0x46}, NZC},
    {"ASRA", {0x47}, NZC},
    {"ASLA", {0x48}, ALL5},
    {"ROLA", {0x49}, NZVC},
    {"DECA", {0x4A}, NZV},
    {"INCA", {0x4C}, NZV},
    {"TSTA", {0x4D}, NZV},
    {"CLRA", {0x4F}, NZVC},
    {"NEGB", {0x50}, ALL5},
    {"COMB", {0x53}, NZVC},
    {"LSRB", {0x54}, NZC},
    {"RORB", {0x56}, NZC},
    {"ASRB", {0x57}, NZC},
    {"ASLB", {0x58}, ALL5},
    {"ROLB", {0x59}, NZVC},
    {"DECB", {0x5A}, NZV},
    {"INCB", {0x5C}, NZV},
    {"TSTB", {0x5D}, NZV},
    {"CLRB", {0x5F}, NZVC},
    {"NEG indexed", {0x60, 0x84}, ALL5},
    {"ROL indexed", {0x69, 0x84}, NZVC},
    {"INC indexed", {0x6C, 0x84}, NZV},
    {"JMP indexed", {0x6E, 0x84}, 0},
    {"CLR indexed", {0x6F, 0x84}, NZVC},
    {"COM extended", {0x73, 0x30, 0x00}, NZVC},
    {"ASL extended", {0x78, 0x30, 0x00}, ALL5},
    {"DEC extended", {0x7A, 0x30, 0x00}, NZV},
    {"TST extended", {0x7D, 0x30, 0x00}, NZV},
    {"NOP", {0x12}, 0},
    {"LBRA", {0x16, 0x00, 0x00}, 0},
    {"LBSR", {0x17, 0x00, 0x00}, 0},
    {"DAA", {0x19}, NZVC},
    {"SEX", {0x1D}, N | Z},
    {"EXG X,Y", {0x1E, 0x12}, 0},
    {"EXG A,B", {0x1E, 0x89}, 0},
    {"TFR X,U", {0x1F, 0x13}, 0},
    {"TFR A,DP", {0x1F, 0x8B}, 0},
    {"BRA", {0x20, 0x00}, 0},
    {"BHI", {0x22, 0x00}, 0},
    {"BEQ", {0x27, 0x00}, 0},
    {"BLE", {0x2F, 0x00}, 0},
    {"LEAX", {0x30, 0x01}, Z},
    {"LEAY", {0x31, 0x21}, Z},
    {"LEAS", {0x32, 0x84}, 0},
    {"LEAU", {0x33, 0x84}, 0},
    {"PSHS all", {0x34, 0xFF}, 0},
    {"PULS A,B,X", {0x35, 0x16}, 0},
    {"PSHU A", {0x36, 0x02}, 0},
    {"PULU B,Y", {0x37, 0x24}, 0},
    {"RTS", {0x39}, 0},
    {"ABX", {0x3A}, 0},
    {"MUL", {0x3D}, Z | C},
    {"SWI", {0x3F}, E | F | I},
    {"SUBA immediate", {0x80, 0x00}, ALL5},
    {"CMPA direct", {0x91, 0x10}, ALL5},
    {"SBCA indexed", {0xA2, 0x84}, ALL5},
    {"SUBD extended", {0xB3, 0x30, 0x00}, NZVC},
    {"ANDA immediate", {0x84, 0x00}, NZV},
    {"BITA direct", {0x95, 0x10}, NZV},
    {"LDA indexed", {0xA6, 0x84}, NZV},
    {"STA extended", {0xB7, 0x30, 0x00}, NZV},
    {"EORA immediate", {0x88, 0x00}, NZV},
    {"ADCA direct", {0x99, 0x10}, ALL5},
    {"ORA indexed", {0xAA, 0x84}, NZV},
    {"ADDA extended", {0xBB, 0x30, 0x00}, ALL5},
    {"CMPX direct", {0x9C, 0x10}, NZVC},
    {"BSR", {0x8D, 0x00}, 0},
    {"JSR extended", {0xBD, 0x30, 0x00}, 0},
    {"LDX indexed", {0xAE, 0x84}, NZV},
    {"STX direct", {0x9F, 0x10}, NZV},
    {"SUBB direct", {0xD0, 0x10}, ALL5},
    {"CMPB immediate", {0xC1, 0x00}, ALL5},
    {"SBCB extended", {0xF2, 0x30, 0x00}, ALL5},
    {"ADDD indexed", {0xE3, 0x84}, NZVC},
    {"ANDB direct", {0xD4, 0x10}, NZV},
    {"BITB extended", {0xF5, 0x30, 0x00}, NZV},
    {"LDB immediate", {0xC6, 0x00}, NZV},
    {"STB indexed", {0xE7, 0x84}, NZV},
    {"EORB extended", {0xF8, 0x30, 0x00}, NZV},
    {"ADCB immediate", {0xC9, 0x00}, ALL5},
    {"ORB direct", {0xDA, 0x10}, NZV},
    {"ADDB indexed", {0xEB, 0x84}, ALL5},
    {"LDD direct", {0xDC, 0x10}, NZV},
    {"STD extended", {0xFD, 0x30, 0x00}, NZV},
    {"LDU indexed", {0xEE, 0x84}, NZV},
    {"STU direct", {0xDF, 0x10}, NZV},
    {"LBRN", {0x10, 0x21, 0x00, 0x00}, 0},
    {"LBLT", {0x10, 0x2D, 0x00, 0x00}, 0},
    {"SWI2", {0x10, 0x3F}, E},
    {"CMPD indexed", {0x10, 0xA3, 0x84}, NZVC},
    {"CMPY extended", {0x10, 0xBC, 0x30, 0x00}, NZVC},
    {"LDY direct", {0x10, 0x9E, 0x10}, NZV},
    {"STY indexed", {0x10, 0xAF, 0x84}, NZV},
    {"LDS extended", {0x10, 0xFE, 0x30, 0x00}, NZV},
    {"STS direct", {0x10, 0xDF, 0x10}, NZV},
    {"SWI3", {0x11, 0x3F}, E},
    {"CMPU direct", {0x11, 0x93, 0x10}, NZVC},
    {"CMPS immediate", {0x11, 0x8C, 0x00, 0x00}, NZVC},
};

// Each row runs over operands and accumulators that reach every flag outcome, once
// with CC all clear and once all set.
TEST(Review, InstructionsChangeOnlyTheirOwnFlags) {
    const uint8_t values[] = {0x00, 0x01, 0x08, 0x0F, 0x7F, 0x80, 0x81, 0xF0, 0xFF};
    for (const FlagCase &c : kFlags) {
        for (uint8_t cc_in : {uint8_t(0x00), uint8_t(0xFF)}) {
            for (uint8_t acc : values) {
                for (uint8_t m : values) {
                    install_machine(cc_in);
                    cpu.a = acc;
                    cpu.b = uint8_t(acc ^ 0x5A);
                    load(START, c.program);
                    for (uint16_t at : {uint16_t(0x3310), uint16_t(0x3000), uint16_t(0x4455)}) {
                        test_memory[at] = m;
                        test_memory[uint16_t(at + 1)] = uint8_t(m ^ 0x0F);
                    }
                    cpu_step(0, 0);
                    uint8_t stray = uint8_t((cpu.cc ^ cc_in) & ~c.writes);
                    ASSERT_EQ(0, int(stray)) << c.what << " with CC=" << int(cc_in) << " A=" << int(acc)
                                             << " M=" << int(m) << ": CC came out " << int(cpu.cc);
                }
            }
        }
    }
}

// ---- Decimal addition ----------------------------------------------------------

int bcd(int n) { return (n / 10) << 4 | (n % 10); }

// ADDA or ADCA of two packed-BCD bytes followed by DAA gives the decimal sum's last
// two digits in A, and C says whether it reached 100.
TEST(Review, DaaAfterAddingTwoBcdBytesGivesTheDecimalSum) {
    for (int x = 0; x < 100; x++) {
        for (int y = 0; y < 100; y++) {
            for (int carry = 0; carry <= 1; carry++) {
                install_machine(carry ? C : 0);
                cpu.a = uint8_t(bcd(x));
                load(START, {uint8_t(carry ? 0x89 : 0x8B), uint8_t(bcd(y)), 0x19});  // ADCA/ADDA #y; DAA
                cpu_step(0, 0);
                int cycles = cpu_step(0, 0);
                int sum = x + y + carry;
                ASSERT_EQ(bcd(sum % 100), int(cpu.a)) << x << " + " << y << " + " << carry << ": A";
                ASSERT_EQ(sum >= 100, cc_get(C) == 1) << x << " + " << y << " + " << carry << ": C";
                ASSERT_EQ(bcd(sum % 100) == 0, cc_get(Z) == 1) << x << " + " << y << " + " << carry << ": Z";
                ASSERT_EQ(0, cc_get(V)) << x << " + " << y << " + " << carry << ": V";
                ASSERT_EQ(2, cycles) << "DAA";
            }
        }
    }
}

}  // namespace
