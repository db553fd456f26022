// Programs assembled and then run on the processor through its bus hooks: the
// assembler and the CPU must agree on what each instruction means.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "tests/asm/asm_fixture.h"
#include "tests/cpu/bus_fixture.h"

// Assembled by the build from programs/fibonacci.asm.
extern const uint8_t asm_fibonacci[4096];

namespace {

// Must agree with ORG $1000 in the text put ahead of each program: the image is copied to this
// address and run in place. With a size of 0x1000 it covers 0x1000 to 0x1FFF.
constexpr uint16_t kBase = 0x1000;
// The same address as res EQU $0200. It lies below the image, as does the stack growing down from
// $0F00, so stores to either leave the code alone.
constexpr uint16_t kResults = 0x0200;

// Runs from start until PC reaches done; false when it never gets there.
bool run_until(uint16_t start, uint16_t done) {
    cpu.pc = start;
    // PC is compared before each step, so the instruction at done is not run. The limit turns a
    // program that has gone astray into a failed test instead of an endless loop.
    for (int i = 0; i < 100000; ++i) {
        if (cpu.pc == done) return true;
        cpu_step(0, 0);
    }
    return false;
}

// One program and the memory it must leave behind. The length of results also sets how many bytes
// are read back, so anything stored past them goes unchecked.
struct RunCase {
    const char *what;
    const char *source;            // "res" names the result area, "done" ends the run
    std::vector<uint8_t> results;  // expected bytes from res on
};

// Some results carry an address or a count as well as data. After copying four bytes Y is 0x0204,
// hence the trailing 02 04 of the copy case; two [,X++] steps move X by 4, so LEAX -ptrs,X leaves
// 00 04. PSHU Y,X puts X at the lower address, so PULU D,X gets the old X in D and the old Y in X.
const RunCase kPrograms[] = {
    {"counted loop with a local label",
     "        CLRA\n        LDB #10\n.loop   PSHS B\n        ADDA ,S+\n        DECB\n        BNE .loop\n"
     "        STA res\ndone    BRA done\n",
     {55}},
    {"BSR, JSR, LBSR and RTS",
     "        LDA #1\n        BSR double\n        JSR double\n        LBSR double\n        STA res\n"
     "done    BRA done\ndouble  ASLA\n        RTS\n",
     {8}},
    {"post-increment copy",
     "        LDX #src\n        LDY #res\n        LDB #4\n.copy   LDA ,X+\n        STA ,Y+\n        DECB\n"
     "        BNE .copy\n        STY res+4\ndone    BRA done\nsrc     FCB 9,8,7,6\n",
     {9, 8, 7, 6, 0x02, 0x04}},
    {"PC-relative table, 5-bit and forced 16-bit offsets",
     "        LEAX table,PCR\n        LDA 2,X\n        LDB >3,X\n        STD res\n        LDA table+1,PCR\n"
     "        STA res+2\ndone    BRA done\ntable   FCB $10,$20,$30,$40\n",
     {0x30, 0x40, 0x20}},
    {"indirect jump through a table",
     "        LDX #jumps\n        JMP [2,X]\none     LDA #1\n        BRA store\ntwo     LDA #2\n"
     "store   STA res\ndone    BRA done\njumps   FDB one,two\n",
     {2}},
    {"extended indirect, [,X++] and a 16-bit negative offset",
     "        LDA [ptr]\n        STA res\n        LDX #ptrs\n        LDA [,X++]\n        LDB [,X++]\n"
     "        STD res+1\n        LEAX -ptrs,X\n        STX res+3\ndone    BRA done\nptr     FDB val\n"
     "ptrs    FDB val+1,val+2\nval     FCB $55,$66,$77\n",
     {0x55, 0x66, 0x77, 0x00, 0x04}},
    {"direct page declared with SETDP",
     "        LDA #$02\n        TFR A,DP\n        SETDP $02\n        LDA #$AB\n        STA res+1\n"
     "        LDB res+1\n        INCB\n        STB <res+2\ndone    BRA done\n",
     {0x00, 0xAB, 0xAC}},
    {"register lists on both stacks",
     "        LDA #$12\n        LDB #$34\n        PSHS A,B\n        PULS X\n        STX res\n        LDU #$0E00\n"
     "        LDY #$5678\n        PSHU Y,X\n        PULU D,X\n        STD res+2\n        STX res+4\n"
     "done    BRA done\n",
     {0x12, 0x34, 0x12, 0x34, 0x56, 0x78}},
    {"TFR and EXG",
     "        LDD #$1234\n        EXG A,B\n        STD res\n        LDX #$ABCD\n        TFR X,Y\n"
     "        EXG X,D\n        STY res+2\n        STX res+4\ndone    BRA done\n",
     {0x34, 0x12, 0xAB, 0xCD, 0x34, 0x12}},
    {"long branches over large gaps",
     "        LDA #0\n        LBEQ over\n        LDA #$EE\n        FILL $12,300\nover    STA res\n"
     "        LBRA far\n        FILL $12,300\nfar     INCA\n        STA res+1\ndone    BRA done\n",
     {0x00, 0x01}},
    {"16-bit arithmetic and compare",
     "        LDD #1000\n        ADDD #234\n        STD res\n        LDX #$0300\n        CMPX #$0300\n"
     "        BNE .skip\n        LDA #1\n        STA res+2\n.skip\ndone    BRA done\n",
     {0x04, 0xD2, 0x01}},
    {"MUL of a character constant",
     "        LDA #'A'\n        LDB #2\n        MUL\n        STD res\ndone    BRA done\n",
     {0x00, 0x82}},
    {"negative 8-bit and 5-bit offsets",
     "        LDX #res+20\n        LDA #7\n        STA -20,X\n        STA -16,X\ndone    BRA done\n",
     {7, 0, 0, 0, 7}},
    {"expressions and forward EQU in operands",
     "        LDA #HI\n        LDB #LO\n        STD res\ndone    BRA done\nHI      EQU (VALUE>>8)&$FF\n"
     "LO      EQU VALUE&$FF\nVALUE   EQU $1200|$34\n",
     {0x12, 0x34}},
};

TEST(AsmRun, ProgramsComputeOnTheProcessor) {
    for (const RunCase &c : kPrograms) {
        // LDS is the first instruction at $1000, so running from kBase sets up the stack before a
        // case pushes or calls anything.
        std::string source = std::string("res     EQU $0200\n        ORG $1000\nstart   LDS #$0F00\n") + c.source;
        AsmResult r = asm_assemble_text("run.asm", source, test_asm_options(kBase, 0x1000));
        ASSERT_EQ(test_asm_errors(r), "") << c.what;
        // Some cases expect 00 in bytes their program does not write, such as res in the SETDP
        // case, so the result area has to read as zero before each run.
        test_bus_install();
        std::memcpy(test_memory + kBase, r.image.data(), r.image.size());
        int64_t done = test_asm_symbol(r, "done");
        ASSERT_TRUE(run_until(kBase, static_cast<uint16_t>(done))) << c.what << ": never reached done";
        // Both sides are compared as hex text, so a failure shows the whole result area and not
        // just the first differing byte.
        std::vector<uint8_t> got(test_memory + kResults, test_memory + kResults + c.results.size());
        EXPECT_EQ(test_hex(got), test_hex(c.results)) << c.what;
    }
}

TEST(AsmRun, ImageAssembledByTheBuild) {
    test_bus_install();
    std::memcpy(test_memory + kBase, asm_fibonacci, sizeof asm_fibonacci);
    // The last two bytes of the 4096-byte image, high byte first: 0x10 and 0x00 give the start
    // address 0x1000.
    uint16_t start = static_cast<uint16_t>(test_memory[0x1FFE] << 8 | test_memory[0x1FFF]);
    ASSERT_EQ(start, kBase);
    // The symbol table the build wrote says where the program parks.
    std::ifstream symbols(ASM_FIBONACCI_SYMBOLS);
    // Only the symbols field is filled, because test_asm_symbol reads nothing else of the result.
    AsmResult table;
    table.symbols.assign(std::istreambuf_iterator<char>(symbols), std::istreambuf_iterator<char>());
    int64_t done = test_asm_symbol(table, "done");
    // A missing symbol file leaves the table empty and the lookup returns -1, which fails here
    // before the cast to 16 bits could turn it into an address.
    ASSERT_GT(done, kBase);
    ASSERT_TRUE(run_until(start, static_cast<uint16_t>(done)));
    const uint16_t kFib[10] = {0, 1, 1, 2, 3, 5, 8, 13, 21, 34};
    for (int i = 0; i < 10; ++i) {
        // Each number is a 16-bit word stored high byte first, so number 8 is read from 0x0210 and
        // 0x0211.
        uint16_t got = static_cast<uint16_t>(test_memory[kResults + 2 * i] << 8 | test_memory[kResults + 2 * i + 1]);
        EXPECT_EQ(got, kFib[i]) << "Fibonacci number " << i;
    }
}

}  // namespace
