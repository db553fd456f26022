// Indexed addressing, relative branches, register block moves and register
// transfers: for each form its address or effect, the registers it moves, the
// cycles it adds, the bytes it reads and the fault messages it prints.
#include <gtest/gtest.h>

#include <string>

#include "bus_fixture.h"
#include "cpu/addressing.h"
#include "cpu/alu.h"
#include "cpu/cpu.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

constexpr uint8_t N = CC_N, Z = CC_Z, V = CC_V, C = CC_C;

// ---- Indexed addressing ----------------------------------------------------

constexpr uint16_t STREAM = 0x1000;  // where the post-byte lies; the opcode was before it
// The order is shared with index_reg's table. NONE is 4, one past the last register, so callers
// test for it before indexing.
enum { RX, RY, RU, RS, NONE };

// Returns a reference, so the tests can both preset a register and read it back. The index must be
// RX to RS, the four entries of the table.
uint16_t &index_reg(CpuState &r, int which) {
    uint16_t *regs[] = {&r.x, &r.y, &r.u, &r.s};
    return *regs[which];
}

// X, Y, U and S start in separate pages, so an address built from the wrong register cannot pass
// for the right one. PC already stands at the post-byte, because ea_indexed is entered after the
// opcode fetch. DP and CC are nonzero so that clearing either by mistake would show.
CpuState indexed_start() {
    CpuState r{};
    r.x = 0x2000;
    r.y = 0x3000;
    r.u = 0x4000;
    r.s = 0x5000;
    r.pc = STREAM;
    r.dp = 0xD0;
    r.cc = 0x50;
    return r;
}

struct IndexedCase {
    const char *what;
    std::vector<uint8_t> stream;  // post-byte, then any offset bytes
    int reg;                      // the register the form uses, set to reg_in (NONE for PC-relative)
    uint16_t reg_in;
    // The accumulators also make D, with A as the high byte: 0x12 and 0x34 give an offset of
    // 0x1234.
    uint8_t a, b;
    uint16_t pointer_at;  // indirect forms: where the pointer word is read
    uint16_t ea;          // the effective address; for indirect forms the pointer word
    uint16_t reg_out;
    // What ea_indexed adds to the counter it is given, not the total for an instruction.
    int cycles;
};

// In the 5-bit forms the low five bits are signed: 0x1F is -1, so X at 0x2000 gives 0x1FFF.
// PC-relative offsets count from the byte after the whole operand: with the post-byte at 0x1000
// and one offset byte, the base is 0x1002, and 0xFE (-2) leads back to 0x1000. Indirection costs
// three cycles more than the direct form, as in ,X with 0 and [,X] with 3.
const IndexedCase kIndexed[] = {
    {"5-bit 0 from X", {0x00}, RX, 0x2000, 0, 0, 0, 0x2000, 0x2000, 1},
    {"5-bit +15 from X (0x0F)", {0x0F}, RX, 0x2000, 0, 0, 0, 0x200F, 0x2000, 1},
    {"5-bit -1 from X (0x1F)", {0x1F}, RX, 0x2000, 0, 0, 0, 0x1FFF, 0x2000, 1},
    {"5-bit -16 from X (0x10)", {0x10}, RX, 0x2000, 0, 0, 0, 0x1FF0, 0x2000, 1},
    {"5-bit -1 from Y", {0x3F}, RY, 0x3000, 0, 0, 0, 0x2FFF, 0x3000, 1},
    {"5-bit +1 from U", {0x41}, RU, 0x4000, 0, 0, 0, 0x4001, 0x4000, 1},
    {"5-bit -16 from S", {0x70}, RS, 0x5000, 0, 0, 0, 0x4FF0, 0x5000, 1},
    {"5-bit -1 wraps below 0x0000", {0x1F}, RX, 0x0000, 0, 0, 0, 0xFFFF, 0x0000, 1},
    {",X+", {0x80}, RX, 0x2000, 0, 0, 0, 0x2000, 0x2001, 2},
    {",X+ at 0xFFFF wraps X to 0x0000", {0x80}, RX, 0xFFFF, 0, 0, 0, 0xFFFF, 0x0000, 2},
    {",Y++", {0xA1}, RY, 0x3000, 0, 0, 0, 0x3000, 0x3002, 3},
    {",-U", {0xC2}, RU, 0x4000, 0, 0, 0, 0x3FFF, 0x3FFF, 2},
    {",--S", {0xE3}, RS, 0x5000, 0, 0, 0, 0x4FFE, 0x4FFE, 3},
    {",--S at 0x0001 wraps", {0xE3}, RS, 0x0001, 0, 0, 0, 0xFFFF, 0xFFFF, 3},
    {",X", {0x84}, RX, 0x2000, 0, 0, 0, 0x2000, 0x2000, 0},
    {",S", {0xE4}, RS, 0x5000, 0, 0, 0, 0x5000, 0x5000, 0},
    {"B,Y positive", {0xA5}, RY, 0x3000, 0x00, 0x05, 0, 0x3005, 0x3000, 1},
    {"B,Y negative", {0xA5}, RY, 0x3000, 0x00, 0xFB, 0, 0x2FFB, 0x3000, 1},
    {"A,U negative", {0xC6}, RU, 0x4000, 0x80, 0x00, 0, 0x3F80, 0x4000, 1},
    {"A,X positive", {0x86}, RX, 0x2000, 0x7F, 0xFF, 0, 0x207F, 0x2000, 1},
    {"8-bit n,S positive", {0xE8, 0x7F}, RS, 0x5000, 0, 0, 0, 0x507F, 0x5000, 1},
    {"8-bit n,S negative", {0xE8, 0x80}, RS, 0x5000, 0, 0, 0, 0x4F80, 0x5000, 1},
    {"16-bit n,X", {0x89, 0x12, 0x34}, RX, 0x2000, 0, 0, 0, 0x3234, 0x2000, 4},
    {"16-bit n,X wraps like -1", {0x89, 0xFF, 0xFF}, RX, 0x2000, 0, 0, 0, 0x1FFF, 0x2000, 4},
    {"D,X", {0x8B}, RX, 0x2000, 0x12, 0x34, 0, 0x3234, 0x2000, 4},
    {"D,U wraps", {0xCB}, RU, 0x4000, 0xF0, 0x00, 0, 0x3000, 0x4000, 4},
    {"8-bit n,PCR 0x00 is the next byte", {0x8C, 0x00}, NONE, 0, 0, 0, 0, 0x1002, 0, 1},
    {"8-bit n,PCR 0xFE is the post-byte", {0x8C, 0xFE}, NONE, 0, 0, 0, 0, 0x1000, 0, 1},
    {"8-bit n,PCR ignores the register bits", {0xEC, 0x10}, NONE, 0, 0, 0, 0, 0x1012, 0, 1},
    {"16-bit n,PCR", {0x8D, 0x01, 0x00}, NONE, 0, 0, 0, 0, 0x1103, 0, 5},
    {"16-bit n,PCR backwards, register bits ignored", {0xAD, 0xFF, 0xFD}, NONE, 0, 0, 0, 0, 0x1000, 0, 5},
    {"[,X+] reads at the old X", {0x90}, RX, 0x2000, 0, 0, 0x2000, 0xABCD, 0x2001, 5},
    {"[,X++] reads at the old X", {0x91}, RX, 0x2000, 0, 0, 0x2000, 0xABCD, 0x2002, 6},
    {"[,-Y] decrements first", {0xB2}, RY, 0x3000, 0, 0, 0x2FFF, 0x1357, 0x2FFF, 5},
    {"[,--X] decrements first", {0x93}, RX, 0x2000, 0, 0, 0x1FFE, 0x2468, 0x1FFE, 6},
    {"[,X]", {0x94}, RX, 0x2000, 0, 0, 0x2000, 0xC8A0, 0x2000, 3},
    {"[,X] at 0xFFFF reads 0xFFFF then 0x0000", {0x94}, RX, 0xFFFF, 0, 0, 0xFFFF, 0x1234, 0xFFFF, 3},
    {"[B,Y]", {0xB5}, RY, 0x3000, 0x00, 0xFF, 0x2FFF, 0x4321, 0x3000, 4},
    {"[A,U]", {0xD6}, RU, 0x4000, 0x10, 0x00, 0x4010, 0x8765, 0x4000, 4},
    {"[8-bit n,S]", {0xF8, 0xF0}, RS, 0x5000, 0, 0, 0x4FF0, 0x0102, 0x5000, 4},
    {"[16-bit n,X]", {0x99, 0x01, 0x00}, RX, 0x2000, 0, 0, 0x2100, 0x0304, 0x2000, 7},
    {"[D,X]", {0x9B}, RX, 0x2000, 0x00, 0x40, 0x2040, 0x0506, 0x2000, 7},
    {"[8-bit n,PCR]", {0x9C, 0x10}, NONE, 0, 0, 0, 0x1012, 0x0708, 0, 4},
    {"[16-bit n,PCR]", {0xFD, 0x02, 0x00}, NONE, 0, 0, 0, 0x1203, 0x090A, 0, 8},
    {"[n] extended indirect: stream first, then the pointer", {0x9F, 0x12, 0x34}, NONE, 0, 0, 0, 0x1234, 0xFEDC, 0, 5},
};

// Each row is laid out in memory, decoded once by ea_indexed and compared in five ways: address,
// cycles, registers, bus reads in order, and silence on stdout.
TEST(Indexed, EveryFormAddressRegisterChangeCyclesAndReads) {
    for (const IndexedCase &c : kIndexed) {
        test_bus_install();
        CpuState start = indexed_start();
        start.a = c.a;
        start.b = c.b;
        if (c.reg != NONE) index_reg(start, c.reg) = c.reg_in;
        cpu = start;
        std::vector<BusAccess> expected;
        for (std::size_t i = 0; i < c.stream.size(); ++i) {
            // The same loop stores the stream and records the reads expected from it, so the trace
            // must show the bytes in stream order and each one once.
            test_memory[uint16_t(STREAM + i)] = c.stream[i];
            expected.push_back(test_read(uint16_t(STREAM + i), c.stream[i]));
        }
        // Indirect needs bit 7 and bit 4 together. 0x10 has bit 4 alone and is the 5-bit offset
        // -16, while 0x90 is [,X+].
        bool indirect = (c.stream[0] & 0x90) == 0x90;
        if (indirect) {
            test_memory[c.pointer_at] = uint8_t(c.ea >> 8);
            // The pointer is big-endian, and its second byte wraps with the address: a pointer at
            // 0xFFFF has its low byte at 0x0000.
            test_memory[uint16_t(c.pointer_at + 1)] = uint8_t(c.ea);
            expected.push_back(test_read(c.pointer_at, uint8_t(c.ea >> 8)));
            expected.push_back(test_read(uint16_t(c.pointer_at + 1), uint8_t(c.ea)));
        }
        // Copied from the start state, so any register or flag changed beyond the index register
        // and PC fails the comparison.
        CpuState want = start;
        if (c.reg != NONE) index_reg(want, c.reg) = c.reg_out;
        want.pc = uint16_t(STREAM + c.stream.size());
        // Starting at 10 rather than 0 tells adding to the counter apart from overwriting it.
        int cycles = 10;

        CaptureStdout();
        uint16_t ea = ea_indexed(cycles);
        std::string out = GetCapturedStdout();

        EXPECT_EQ(c.ea, ea) << c.what;
        EXPECT_EQ(10 + c.cycles, cycles) << c.what;
        EXPECT_EQ(test_regs(want), test_regs(cpu)) << c.what;
        EXPECT_EQ(test_trace(expected), test_trace(test_accesses)) << c.what;
        EXPECT_EQ("", out) << c.what;
    }
}

// Where the bytes lie in the page map the decoder reads them there: every post-byte
// gives the same address, cycles, registers and report as through the hooks, with
// the post-byte or the pointer of an indirect form on a page the map lacks, or none.
TEST(Indexed, ThroughThePageMapAsThroughTheHooks) {
    struct Result {
        uint16_t ea;
        int cycles;
        std::string regs;
        std::string out;
    };
    const uint16_t pointer_page = 0x12;  // where the operand word 0x1234 points
    // The unmapped_page argument picks the route: -1 adds no pages, so reads go through the hooks;
    // 256 matches no page number, so the whole memory is mapped; 0 to 255 leaves just that page
    // out.
    auto decode = [](uint8_t post, int unmapped_page) {
        test_bus_install();
        cpu = indexed_start();
        // As signed offsets A is -127 and B is +127, so with X at 0x2000 the forms A,X and B,X
        // land at 0x1F81 and 0x207F, on both sides of the page boundary.
        cpu.a = 0x81;
        cpu.b = 0x7F;
        // Pointers where every indirect form of these registers and offsets lands.
        for (int i = 0; i < 65536; i += 2) test_poke(uint16_t(i), {uint8_t(i >> 9), uint8_t(i >> 1)});
        // Poked after the pointer fill, which covers all of memory and would otherwise overwrite
        // the post-byte and its operands. The fill stores i / 2 at each even address i, so the
        // word at 0x2000 is 0x1000.
        test_poke(STREAM, {post, 0x12, 0x34});
        if (unmapped_page >= 0) {
            for (int page = 0; page < 256; page++) {
                if (page == unmapped_page) continue;
                cpu_pages.read[page] = test_memory + page * 256;
            }
        }
        int cycles = 0;
        CaptureStdout();
        const uint16_t ea = ea_indexed(cycles);
        const std::string out = GetCapturedStdout();
        return Result{ea, cycles, test_regs(cpu), out};
    };
    for (unsigned post = 0; post < 256; ++post) {
        const Result hooks = decode(uint8_t(post), -1);
        // The pages left out in turn: none, the post-byte's page 0x10, page 0x12 with the pointer
        // at 0x1234, X's own page 0x20, and 0x1F, where forms that go below X land, such as [,--X]
        // at 0x1FFE.
        for (int unmapped : {256, STREAM >> 8, int(pointer_page), 0x20, 0x1F}) {
            const Result map = decode(uint8_t(post), unmapped);
            const std::string what = "post-byte " + std::to_string(post) + ", page " + std::to_string(unmapped) +
                                     " unmapped";
            EXPECT_EQ(hooks.ea, map.ea) << what;
            EXPECT_EQ(hooks.cycles, map.cycles) << what;
            EXPECT_EQ(hooks.regs, map.regs) << what;
            EXPECT_EQ(hooks.out, map.out) << what;
        }
    }
}

// Bits 6-5 choose the register in every form that has one.
TEST(Indexed, RegisterBitsSelectXYUS) {
    const struct {
        const char *what;
        uint8_t post;
        int reg;
    } rows[] = {{",X+", 0x80, RX}, {",Y+", 0xA0, RY}, {",U+", 0xC0, RU}, {",S+", 0xE0, RS},
                {"5-bit X", 0x01, RX}, {"5-bit Y", 0x21, RY}, {"5-bit U", 0x41, RU}, {"5-bit S", 0x61, RS}};
    for (const auto &row : rows) {
        test_bus_install();
        cpu = indexed_start();
        test_poke(STREAM, {row.post});
        uint16_t before = index_reg(cpu, row.reg);
        int cycles = 0;
        uint16_t ea = ea_indexed(cycles);
        // Bit 7 separates the two groups of rows. With 0xA0 the address is the old Y, 0x3000, and
        // Y becomes 0x3001; with 0x21 the address is 0x3001 and Y stays.
        bool post_increment = row.post & 0x80;
        EXPECT_EQ(uint16_t(before + (post_increment ? 0 : 1)), ea) << row.what;
        EXPECT_EQ(uint16_t(before + (post_increment ? 1 : 0)), index_reg(cpu, row.reg)) << row.what;
    }
}

// The undefined post-bytes: bit 7 set with low five bits 0x07, 0x0A, 0x0E, 0x0F,
// 0x17, 0x1A, 0x1E, and 0x1F with any register but X.
bool undefined_post_byte(unsigned post) {
    // With bit 7 clear the byte is a 5-bit offset, and all 128 of those are defined.
    if (!(post & 0x80)) return false;
    unsigned low = post & 0x1F;
    // 0x9F is the extended indirect form; 0xBF, 0xDF and 0xFF share its low five bits but are
    // undefined.
    if (low == 0x1F) return post != 0x9F;
    return low == 0x07 || low == 0x0A || low == 0x0E || low == 0x0F || low == 0x17 || low == 0x1A || low == 0x1E;
}

// All 256 post-bytes are tried. Defined ones only have to print nothing; an undefined one must
// print its message, return EA_UNDEFINED and add no cycles, with the post-byte as the single read.
TEST(Indexed, UndefinedPostBytesReportAndTouchNothing) {
    int undefined = 0;
    for (unsigned post = 0; post < 256; ++post) {
        test_bus_install();
        cpu = indexed_start();
        cpu.a = 0x01;
        cpu.b = 0x02;
        CpuState start = cpu;
        test_poke(STREAM, {uint8_t(post), 0x12, 0x34});
        int cycles = 0;

        CaptureStdout();
        uint16_t ea = ea_indexed(cycles);
        std::string out = GetCapturedStdout();

        if (!undefined_post_byte(post)) {
            EXPECT_EQ("", out) << "post-byte " << post << " is defined";
            continue;
        }
        ++undefined;
        CpuState want = start;
        // PC still moves past the post-byte, but the 0x12 and 0x34 behind it are not consumed.
        want.pc = STREAM + 1;
        EXPECT_EQ("undefined post-byte\n", out) << "post-byte " << post;
        EXPECT_EQ(0, cycles) << "post-byte " << post;
        EXPECT_EQ(EA_UNDEFINED, ea) << "post-byte " << post;
        EXPECT_EQ(test_regs(want), test_regs(cpu)) << "post-byte " << post;
        EXPECT_EQ(test_trace({test_read(STREAM, uint8_t(post))}), test_trace(test_accesses)) << "post-byte " << post;
    }
    // Seven low patterns for each of the four registers make 28, and 0x1F with Y, U or S adds 3.
    // The count guards against undefined_post_byte quietly matching too few or too many.
    EXPECT_EQ(7 * 4 + 3, undefined);
}

// LEAX ,X+: the form steps X, then the instruction loads X with the address it
// returned, the old X.
TEST(Indexed, LeaxPostIncrementLeavesXUnchanged) {
    test_bus_install();
    cpu = indexed_start();
    test_poke(STREAM, {0x30, 0x80});
    cpu_step(0, 0);
    // If the step were written after the load, X would end at 0x2001.
    EXPECT_EQ(0x2000, cpu.x);
    EXPECT_EQ(STREAM + 2, cpu.pc);
}

// ---- Relative branches -----------------------------------------------------

struct BranchCase {
    const char *what;
    bool is_long;
    uint8_t opcode;
    // Even opcodes branch on 0 and odd ones on 1, so a pair such as BNE 0x26 and BEQ 0x27 can
    // share one flag test.
    int condition;
    uint16_t pc;  // at the offset bytes
    std::vector<uint8_t> offset;
    uint16_t pc_after;
    int cycles;
};

// Targets count from the address after the offset. One byte at 0x1000 gives base 0x1001: 0x10
// leads to 0x1011, 0xFE (-2) to 0x0FFF. Sums wrap at 16 bits, as with 0xFFF1 + 0x7F = 0x0070. A
// short branch adds 3 cycles either way, while a long one adds 5, or 6 when taken.
const BranchCase kBranch[] = {
    {"short even, condition 0: taken", false, 0x20, 0, 0x1000, {0x10}, 0x1011, 3},
    {"short even, condition 1: not taken", false, 0x26, 1, 0x1000, {0x10}, 0x1001, 3},
    {"short odd, condition 1: taken backwards", false, 0x27, 1, 0x1000, {0xFE}, 0x0FFF, 3},
    {"short odd, condition 0: not taken", false, 0x25, 0, 0x1000, {0xFE}, 0x1001, 3},
    {"BRN fetches its offset and falls through", false, 0x21, 0, 0x1000, {0x10}, 0x1001, 3},
    {"short offset 0x80 is -128", false, 0x20, 0, 0x1000, {0x80}, 0x0F81, 3},
    {"short target wraps past 0xFFFF", false, 0x20, 0, 0xFFF0, {0x7F}, 0x0070, 3},
    {"long even, condition 0: taken", true, 0x20, 0, 0x1000, {0x01, 0x00}, 0x1102, 6},
    {"long even, condition 1: not taken", true, 0x2C, 1, 0x1000, {0x01, 0x00}, 0x1002, 5},
    {"long odd, condition 1: taken backwards", true, 0x2F, 1, 0x1000, {0xFF, 0xFE}, 0x1000, 6},
    {"LBRN fetches two bytes and falls through", true, 0x21, 0, 0x1000, {0x7F, 0xFF}, 0x1002, 5},
    {"long target wraps past 0xFFFF", true, 0x22, 0, 0xF000, {0x20, 0x00}, 0x1002, 6},
};

TEST(Branch, TakenWhenConditionEqualsOpcodeBit0) {
    for (const BranchCase &c : kBranch) {
        test_bus_install();
        cpu.pc = c.pc;
        // All flags stay set in every row, so the decision has to come from the condition argument
        // alone, and any write to CC that clears a flag shows.
        cpu.cc = 0xFF;
        std::vector<BusAccess> expected;
        for (std::size_t i = 0; i < c.offset.size(); ++i) {
            test_memory[uint16_t(c.pc + i)] = c.offset[i];
            // The offset is expected to be read in full even when the branch is not taken; PC has
            // to pass over it.
            expected.push_back(test_read(uint16_t(c.pc + i), c.offset[i]));
        }
        int cycles = 1;
        if (c.is_long) {
            branch_long(c.condition, c.opcode, cycles);
        } else {
            branch_short(c.condition, c.opcode, cycles);
        }
        EXPECT_EQ(c.pc_after, cpu.pc) << c.what;
        EXPECT_EQ(1 + c.cycles, cycles) << c.what;
        EXPECT_EQ(0xFF, cpu.cc) << c.what;
        EXPECT_EQ(test_trace(expected), test_trace(test_accesses)) << c.what;
    }
}

// The sixteen conditions as whole instructions, each short (3 cycles) and long
// after the 0x10 prefix (5 not taken, 6 taken).
struct ConditionCase {
    const char *what;
    uint8_t opcode;
    uint8_t cc;
    bool taken;
};

// Rows set flags a condition should ignore, and isolate those it should use. BHI is tried with N
// and V set, and the BLE row for Z sets N and V alike, so that only Z can make it branch.
const ConditionCase kConditions[] = {
    {"BRA with no flags", 0x20, 0, true},
    {"BRA with every flag", 0x20, 0xFF, true},
    {"BRN with no flags", 0x21, 0, false},
    {"BRN with every flag", 0x21, 0xFF, false},
    {"BHI when C and Z are clear", 0x22, N | V, true},
    {"BHI not when C", 0x22, C, false},
    {"BHI not when Z", 0x22, Z, false},
    {"BLS when C", 0x23, C, true},
    {"BLS when Z", 0x23, Z, true},
    {"BLS not when C and Z are clear", 0x23, N | V, false},
    {"BCC when C clear", 0x24, Z | N | V, true},
    {"BCC not when C", 0x24, C, false},
    {"BCS when C", 0x25, C, true},
    {"BCS not when C clear", 0x25, Z | N | V, false},
    {"BNE when Z clear", 0x26, C | N | V, true},
    {"BNE not when Z", 0x26, Z, false},
    {"BEQ when Z", 0x27, Z, true},
    {"BEQ not when Z clear", 0x27, C | N | V, false},
    {"BVC when V clear", 0x28, C | Z | N, true},
    {"BVC not when V", 0x28, V, false},
    {"BVS when V", 0x29, V, true},
    {"BVS not when V clear", 0x29, C | Z | N, false},
    {"BPL when N clear", 0x2A, C | Z | V, true},
    {"BPL not when N", 0x2A, N, false},
    {"BMI when N", 0x2B, N, true},
    {"BMI not when N clear", 0x2B, C | Z | V, false},
    {"BGE when N and V clear", 0x2C, 0, true},
    {"BGE when N and V set", 0x2C, N | V, true},
    {"BGE not when N alone", 0x2C, N, false},
    {"BGE not when V alone", 0x2C, V, false},
    {"BLT when N alone", 0x2D, N, true},
    {"BLT when V alone", 0x2D, V, true},
    {"BLT not when N and V clear", 0x2D, 0, false},
    {"BLT not when N and V set", 0x2D, N | V, false},
    {"BGT when Z clear and N equals V", 0x2E, N | V, true},
    {"BGT with no flags", 0x2E, 0, true},
    {"BGT not when Z", 0x2E, Z, false},
    {"BGT not when N differs from V", 0x2E, V, false},
    {"BLE when Z", 0x2F, Z | N | V, true},
    {"BLE when N differs from V", 0x2F, N, true},
    {"BLE not when Z clear and N equals V", 0x2F, 0, false},
};

TEST(Branch, SixteenConditionsShortAndLong) {
    for (const ConditionCase &c : kConditions) {
        for (bool is_long : {false, true}) {
            test_bus_install();
            cpu.pc = 0x1000;
            cpu.cc = c.cc;
            if (is_long) {
                // The long offset is big-endian, so 0x00, 0x20 is the same +0x20 as the short
                // form's single byte.
                test_poke(0x1000, {0x10, c.opcode, 0x00, 0x20});
            } else {
                test_poke(0x1000, {c.opcode, 0x20});
            }
            // Address of the following instruction and base of the target: taken branches end at
            // 0x1022 (short) or 0x1024 (long).
            uint16_t next = is_long ? 0x1004 : 0x1002;
            int expected_cycles = is_long ? (c.taken ? 6 : 5) : 3;

            // cpu_step fetches and runs the whole instruction, prefix included, so its return
            // value is the full cycle count.
            int cycles = cpu_step(0, 0);

            const char *form = is_long ? " (long)" : " (short)";
            EXPECT_EQ(uint16_t(c.taken ? next + 0x20 : next), cpu.pc) << c.what << form;
            EXPECT_EQ(expected_cycles, cycles) << c.what << form;
            EXPECT_EQ(c.cc, cpu.cc) << c.what << form;
        }
    }
}

// ---- Block push and pull ---------------------------------------------------

// a, b, x, y, u, s, pc, dp, cc
const CpuState kStackStart{0xA1, 0xB2, 0x1122, 0x3344, 0x8000, 0x9000, 0x5566, 0xD3, 0xC4};

struct PushCase {
    const char *what;
    uint8_t mask;
    bool on_u;  // PSHU (S is the other pointer) rather than PSHS
    std::vector<BusAccess> writes;
    uint16_t sp_after;
    int cycles;
};

// Mask bits run from 7 for PC through the other pointer, Y, X, DP, B and A down to 0 for CC, and
// push from the top. Each byte is written one below the last and costs one cycle: 0xFF stores four
// words and four single bytes, 12 in all, taking S from 0x9000 to 0x8FF4.
const PushCase kPush[] = {
    {"PSHS nothing", 0x00, false, {}, 0x9000, 0},
    {"PSHS everything: PC, U, Y, X, DP, B, A, CC, low bytes first", 0xFF, false,
     {test_write(0x8FFF, 0x66), test_write(0x8FFE, 0x55), test_write(0x8FFD, 0x00), test_write(0x8FFC, 0x80),
      test_write(0x8FFB, 0x44), test_write(0x8FFA, 0x33), test_write(0x8FF9, 0x22), test_write(0x8FF8, 0x11),
      test_write(0x8FF7, 0xD3), test_write(0x8FF6, 0xB2), test_write(0x8FF5, 0xA1), test_write(0x8FF4, 0xC4)},
     0x8FF4, 12},
    {"PSHS A and CC: A first", 0x03, false, {test_write(0x8FFF, 0xA1), test_write(0x8FFE, 0xC4)}, 0x8FFE, 2},
    {"PSHS PC only", 0x80, false, {test_write(0x8FFF, 0x66), test_write(0x8FFE, 0x55)}, 0x8FFE, 2},
    {"PSHU the other pointer is S", 0x40, true, {test_write(0x7FFF, 0x00), test_write(0x7FFE, 0x90)}, 0x7FFE, 2},
    {"PSHU X, DP, B", 0x1C, true,
     {test_write(0x7FFF, 0x22), test_write(0x7FFE, 0x11), test_write(0x7FFD, 0xD3), test_write(0x7FFC, 0xB2)},
     0x7FFC, 4},
};

TEST(Stack, PushWritesDescendingInMaskOrder) {
    for (const PushCase &c : kPush) {
        test_bus_install();
        cpu = kStackStart;
        int cycles = 5;
        // The first register is the stack pointer that moves; the second is the one mask bit 6
        // stores. PSHU swaps them, so 0x40 then pushes S.
        if (c.on_u) {
            push_regs(c.mask, cpu.u, cpu.s, cycles);
        } else {
            push_regs(c.mask, cpu.s, cpu.u, cycles);
        }
        CpuState want = kStackStart;
        (c.on_u ? want.u : want.s) = c.sp_after;
        EXPECT_EQ(5 + c.cycles, cycles) << c.what;
        EXPECT_EQ(test_trace(c.writes), test_trace(test_accesses)) << c.what;
        EXPECT_EQ(test_regs(want), test_regs(cpu)) << c.what;
    }
}

struct PullCase {
    const char *what;
    uint8_t mask;
    bool on_u;
    std::vector<uint8_t> stacked;  // the bytes from the stack pointer upwards
    CpuState after;
    int cycles;
};

// Pulling runs the mask from bit 0 up, the reverse of pushing, and reads words high byte first.
// For 0xFF the bytes 0x8F, 0x01, 0x02, 0x03 fill CC, A, B and DP, then 0x10, 0x11 make X 0x1011,
// and so on to PC 0x4041, leaving S at 0x900C.
const PullCase kPull[] = {
    {"PULS nothing", 0x00, false, {}, kStackStart, 0},
    {"PULS everything: CC, A, B, DP, X, Y, U, PC ascending", 0xFF, false,
     {0x8F, 0x01, 0x02, 0x03, 0x10, 0x11, 0x20, 0x21, 0x30, 0x31, 0x40, 0x41},
     {0x01, 0x02, 0x1011, 0x2021, 0x3031, 0x900C, 0x4041, 0x03, 0x8F}, 12},
    {"PULS CC replaces E, F and I too", 0x01, false, {0x00},
     {0xA1, 0xB2, 0x1122, 0x3344, 0x8000, 0x9001, 0x5566, 0xD3, 0x00}, 1},
    {"PULS A then B", 0x06, false, {0x0A, 0x0B},
     {0x0A, 0x0B, 0x1122, 0x3344, 0x8000, 0x9002, 0x5566, 0xD3, 0xC4}, 2},
    {"PULS the other pointer restores U", 0x40, false, {0x12, 0x34},
     {0xA1, 0xB2, 0x1122, 0x3344, 0x1234, 0x9002, 0x5566, 0xD3, 0xC4}, 2},
    {"PULU the other pointer restores S", 0x40, true, {0x56, 0x78},
     {0xA1, 0xB2, 0x1122, 0x3344, 0x8002, 0x5678, 0x5566, 0xD3, 0xC4}, 2},
    {"PULU PC is a jump", 0x80, true, {0xF0, 0x00},
     {0xA1, 0xB2, 0x1122, 0x3344, 0x8002, 0x9000, 0xF000, 0xD3, 0xC4}, 2},
};

TEST(Stack, PullReadsAscendingInMaskOrder) {
    for (const PullCase &c : kPull) {
        test_bus_install();
        cpu = kStackStart;
        // A copy of the starting value, used to lay out the bytes; the register itself moves
        // during the pull.
        uint16_t sp = c.on_u ? cpu.u : cpu.s;
        std::vector<BusAccess> expected;
        for (std::size_t i = 0; i < c.stacked.size(); ++i) {
            test_memory[uint16_t(sp + i)] = c.stacked[i];
            expected.push_back(test_read(uint16_t(sp + i), c.stacked[i]));
        }
        int cycles = 5;
        if (c.on_u) {
            pull_regs(c.mask, cpu.u, cpu.s, cycles);
        } else {
            pull_regs(c.mask, cpu.s, cpu.u, cycles);
        }
        EXPECT_EQ(5 + c.cycles, cycles) << c.what;
        EXPECT_EQ(test_trace(expected), test_trace(test_accesses)) << c.what;
        EXPECT_EQ(test_regs(c.after), test_regs(cpu)) << c.what;
    }
}

TEST(Stack, FullPushThenPullRestoresEveryRegister) {
    test_bus_install();
    cpu = kStackStart;
    int cycles = 0;
    push_regs(0xFF, cpu.s, cpu.u, cycles);
    // Everything but S is wiped, so the final values can only come from the stacked bytes.
    cpu = CpuState{0, 0, 0, 0, 0, cpu.s, 0, 0, 0};
    pull_regs(0xFF, cpu.s, cpu.u, cycles);
    EXPECT_EQ(test_regs(kStackStart), test_regs(cpu));
    // Twelve bytes pushed and twelve pulled, at one cycle each.
    EXPECT_EQ(24, cycles);
}

// ---- TFR and EXG -----------------------------------------------------------

// a, b, x, y, u, s, pc, dp, cc; the post-byte is at PC.
const CpuState kTransferStart{0x12, 0x34, 0x1122, 0x3344, 0x5566, 0x7788, 0x1000, 0x9A, 0xBC};

struct TransferCase {
    const char *what;
    bool exg;
    // For TFR the source code is in the high nibble and the destination in the low one: 0x81 is
    // from 8 (A) to 1 (X).
    uint8_t post;
    CpuState after;
    // Exact text on stdout, one line for each illegal read or write; empty when both codes are
    // legal.
    const char *output;
};

// Values travel as 16 bits. An 8-bit source fills the high byte with 0xFF, so A at 0x12 reaches X
// as 0xFF12, and an 8-bit destination keeps the low byte, so X at 0x1122 gives A 0x22. An exchange
// reads both registers before writing either. An illegal code reads as 0xFFFF, and a write to it
// is dropped.
const TransferCase kTransfer[] = {
    {"TFR A,X widens with 0xFF", false, 0x81, {0x12, 0x34, 0xFF12, 0x3344, 0x5566, 0x7788, 0x1001, 0x9A, 0xBC}, ""},
    {"TFR X,A takes the low byte", false, 0x18, {0x22, 0x34, 0x1122, 0x3344, 0x5566, 0x7788, 0x1001, 0x9A, 0xBC}, ""},
    {"TFR A,D gives A 0xFF and B the old A", false, 0x80, {0xFF, 0x12, 0x1122, 0x3344, 0x5566, 0x7788, 0x1001, 0x9A, 0xBC}, ""},
    {"TFR D,A copies B into A", false, 0x08, {0x34, 0x34, 0x1122, 0x3344, 0x5566, 0x7788, 0x1001, 0x9A, 0xBC}, ""},
    {"TFR D,X", false, 0x01, {0x12, 0x34, 0x1234, 0x3344, 0x5566, 0x7788, 0x1001, 0x9A, 0xBC}, ""},
    {"TFR X,Y", false, 0x12, {0x12, 0x34, 0x1122, 0x1122, 0x5566, 0x7788, 0x1001, 0x9A, 0xBC}, ""},
    {"TFR U,S", false, 0x34, {0x12, 0x34, 0x1122, 0x3344, 0x5566, 0x5566, 0x1001, 0x9A, 0xBC}, ""},
    {"TFR PC,X reads the address after the TFR", false, 0x51, {0x12, 0x34, 0x1001, 0x3344, 0x5566, 0x7788, 0x1001, 0x9A, 0xBC}, ""},
    {"TFR X,PC jumps", false, 0x15, {0x12, 0x34, 0x1122, 0x3344, 0x5566, 0x7788, 0x1122, 0x9A, 0xBC}, ""},
    {"TFR B,CC replaces every flag", false, 0x9A, {0x12, 0x34, 0x1122, 0x3344, 0x5566, 0x7788, 0x1001, 0x9A, 0x34}, ""},
    {"TFR CC,DP", false, 0xAB, {0x12, 0x34, 0x1122, 0x3344, 0x5566, 0x7788, 0x1001, 0xBC, 0xBC}, ""},
    {"TFR from code 6 into A", false, 0x68, {0xFF, 0x34, 0x1122, 0x3344, 0x5566, 0x7788, 0x1001, 0x9A, 0xBC},
     "illegal exgtfr reg 6\n"},
    {"TFR from code 7 into X", false, 0x71, {0x12, 0x34, 0xFFFF, 0x3344, 0x5566, 0x7788, 0x1001, 0x9A, 0xBC},
     "illegal exgtfr reg 7\n"},
    {"TFR into code 6 changes nothing", false, 0x16, {0x12, 0x34, 0x1122, 0x3344, 0x5566, 0x7788, 0x1001, 0x9A, 0xBC},
     "illegal exgtfr reg 6\n"},
    {"TFR between two illegal codes reports both", false, 0xFC, {0x12, 0x34, 0x1122, 0x3344, 0x5566, 0x7788, 0x1001, 0x9A, 0xBC},
     "illegal exgtfr reg f\nillegal exgtfr reg c\n"},
    {"EXG A,B", true, 0x89, {0x34, 0x12, 0x1122, 0x3344, 0x5566, 0x7788, 0x1001, 0x9A, 0xBC}, ""},
    {"EXG X,Y", true, 0x12, {0x12, 0x34, 0x3344, 0x1122, 0x5566, 0x7788, 0x1001, 0x9A, 0xBC}, ""},
    {"EXG D,X", true, 0x01, {0x11, 0x22, 0x1234, 0x3344, 0x5566, 0x7788, 0x1001, 0x9A, 0xBC}, ""},
    {"EXG A,X mixes widths", true, 0x81, {0x22, 0x34, 0xFF12, 0x3344, 0x5566, 0x7788, 0x1001, 0x9A, 0xBC}, ""},
    {"EXG X,A mixes widths the same way", true, 0x18, {0x22, 0x34, 0xFF12, 0x3344, 0x5566, 0x7788, 0x1001, 0x9A, 0xBC}, ""},
    {"EXG PC,U jumps and keeps the return address", true, 0x53, {0x12, 0x34, 0x1122, 0x3344, 0x1001, 0x7788, 0x5566, 0x9A, 0xBC}, ""},
    {"EXG CC,DP", true, 0xAB, {0x12, 0x34, 0x1122, 0x3344, 0x5566, 0x7788, 0x1001, 0xBC, 0x9A}, ""},
    {"EXG A with code 6 reports twice and leaves A 0xFF", true, 0x86, {0xFF, 0x34, 0x1122, 0x3344, 0x5566, 0x7788, 0x1001, 0x9A, 0xBC},
     "illegal exgtfr reg 6\nillegal exgtfr reg 6\n"},
    {"EXG of two illegal codes reads and writes the second first", true, 0x67,
     {0x12, 0x34, 0x1122, 0x3344, 0x5566, 0x7788, 0x1001, 0x9A, 0xBC},
     "illegal exgtfr reg 7\nillegal exgtfr reg 6\nillegal exgtfr reg 7\nillegal exgtfr reg 6\n"},
};

TEST(Transfer, TfrAndExgByRegisterCode) {
    for (const TransferCase &c : kTransfer) {
        test_bus_install();
        cpu = kTransferStart;
        test_poke(0x1000, {c.post});

        CaptureStdout();
        // The handlers are called directly, so no opcode is fetched and the post-byte is the
        // single expected bus access. PC has moved past it before any register is read: TFR PC,X
        // yields 0x1001.
        if (c.exg) {
            op_exg();
        } else {
            op_tfr();
        }
        std::string out = GetCapturedStdout();

        EXPECT_EQ(test_regs(c.after), test_regs(cpu)) << c.what;
        EXPECT_EQ(c.output, out) << c.what;
        EXPECT_EQ(test_trace({test_read(0x1000, c.post)}), test_trace(test_accesses)) << c.what;
    }
}

TEST(Transfer, RegGetAndSetByCode) {
    const struct {
        int code;
        uint16_t value;  // what reg_get reads from kTransferStart
    } rows[] = {{0x0, 0x1234}, {0x1, 0x1122}, {0x2, 0x3344}, {0x3, 0x5566}, {0x4, 0x7788}, {0x5, 0x1000},
                {0x6, 0xFFFF}, {0x7, 0xFFFF}, {0x8, 0xFF12}, {0x9, 0xFF34}, {0xA, 0xFFBC}, {0xB, 0xFF9A},
                {0xC, 0xFFFF}, {0xD, 0xFFFF}, {0xE, 0xFFFF}, {0xF, 0xFFFF}};
    for (const auto &row : rows) {
        // Codes 0 to 5 are the 16-bit registers and 8 to 0xB the 8-bit ones; the remaining six are
        // illegal.
        bool legal = row.code <= 5 || (row.code >= 8 && row.code <= 0xB);
        std::string message = legal ? "" : "illegal exgtfr reg " + std::string(1, "0123456789abcdef"[row.code]) + "\n";
        cpu = kTransferStart;
        cpu_fault_reset();
        CaptureStdout();
        uint16_t got = reg_get(row.code);
        std::string out = GetCapturedStdout();
        EXPECT_EQ(row.value, got) << "reg_get code " << row.code;
        EXPECT_EQ(message, out) << "reg_get code " << row.code;

        // Writing back what was read leaves every register as it was.
        CaptureStdout();
        // An 8-bit code writes back only the low byte, so 0xFF12 restores A as 0x12. An illegal
        // code prints its message a second time, now for the write, and changes nothing.
        reg_set(row.code, got);
        out = GetCapturedStdout();
        EXPECT_EQ(test_regs(kTransferStart), test_regs(cpu)) << "reg_set code " << row.code;
        EXPECT_EQ(message, out) << "reg_set code " << row.code;
    }
}

}  // namespace
