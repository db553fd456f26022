// The assembler's choices and directives: operand sizes, forward references that
// change sizes, expressions, every directive, and bad sources with their error lines.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/asm/asm_fixture.h"

namespace {

// One statement and every byte it must produce. The lines in before come between ORG $4000 and the
// statement, so they may declare things but must not emit bytes: that would move the statement off
// 0x4000 and add to the bytes compared.
struct LineCase {
    const char *what;
    const char *before;  // lines ahead of the statement (SETDP, EQU)
    const char *line;
    std::vector<uint8_t> bytes;
};

// The LDA sits at 0x4000.
const LineCase kSizes[] = {
    {"zero offset becomes ,R", "", "        LDA 0,X", {0xA6, 0x84}},
    {"largest 5-bit offset", "", "        LDA 15,X", {0xA6, 0x0F}},
    {"smallest 5-bit offset", "", "        LDA -16,X", {0xA6, 0x10}},
    {"16 needs 8 bits", "", "        LDA 16,X", {0xA6, 0x88, 0x10}},
    {"-17 needs 8 bits", "", "        LDA -17,X", {0xA6, 0x88, 0xEF}},
    {"largest 8-bit offset", "", "        LDA 127,X", {0xA6, 0x88, 0x7F}},
    {"smallest 8-bit offset", "", "        LDA -128,X", {0xA6, 0x88, 0x80}},
    {"128 needs 16 bits", "", "        LDA 128,X", {0xA6, 0x89, 0x00, 0x80}},
    {"-129 needs 16 bits", "", "        LDA -129,X", {0xA6, 0x89, 0xFF, 0x7F}},
    {"< forces 8 bits", "", "        LDA <5,X", {0xA6, 0x88, 0x05}},
    {"< forces 8 bits for zero", "", "        LDA <0,Y", {0xA6, 0xA8, 0x00}},
    {"> forces 16 bits", "", "        LDA >5,X", {0xA6, 0x89, 0x00, 0x05}},
    {"indirect zero offset", "", "        LDA [0,X]", {0xA6, 0x94}},
    {"indirect small offset takes 8 bits", "", "        LDA [-3,U]", {0xA6, 0xD8, 0xFD}},
    {"offset from an EQU", "OFS     EQU 12\n", "        LDA OFS,S", {0xA6, 0x6C}},
    {"PCR: +127 fits 8 bits", "", "        LDA $4082,PCR", {0xA6, 0x8C, 0x7F}},
    {"PCR: +128 takes 16 bits", "", "        LDA $4083,PCR", {0xA6, 0x8D, 0x00, 0x7F}},
    {"PCR: -128 fits 8 bits", "", "        LDA $3F83,PCR", {0xA6, 0x8C, 0x80}},
    {"PCR: -129 takes 16 bits", "", "        LDA $3F82,PCR", {0xA6, 0x8D, 0xFF, 0x7E}},
    {"PCR forced 16 bits", "", "        LDA >$4003,PCR", {0xA6, 0x8D, 0xFF, 0xFF}},
    {"no SETDP: extended", "", "        LDA $0012", {0xB6, 0x00, 0x12}},
    {"SETDP 0: direct", "        SETDP 0\n", "        LDA $0012", {0x96, 0x12}},
    {"address in the declared page: direct", "        SETDP $D0\n", "        LDA $D012", {0x96, 0x12}},
    {"address outside the page: extended", "        SETDP $D0\n", "        LDA $C012", {0xB6, 0xC0, 0x12}},
    {"page-0 address outside page $D0: extended", "        SETDP $D0\n", "        LDA $12", {0xB6, 0x00, 0x12}},
    {"SETDP with the page's first address", "        SETDP $D000\n", "        LDA $D012", {0x96, 0x12}},
    {"> forces extended", "        SETDP $D0\n", "        LDA >$D012", {0xB6, 0xD0, 0x12}},
    {"< forces direct without SETDP", "", "        STA <$12", {0x97, 0x12}},
    {"< with a full address in the page", "        SETDP $C8\n", "        JSR <$C880", {0x9D, 0x80}},
    {"page-1 direct", "        SETDP $C8\n", "        LDY $C8F0", {0x10, 0x9E, 0xF0}},
    {"short branch backwards to its limit", "", "        BRA $3F82", {0x20, 0x80}},
    {"short branch forwards to its limit", "", "        BRA $4081", {0x20, 0x7F}},
    {"long branch wraps around memory", "", "        LBRA $0000", {0x16, 0xBF, 0xFD}},
};

// PC-relative offsets count from the end of the instruction, so the chosen size changes the offset
// itself. LDA $4082,PCR takes 3 bytes and reaches 0x4082 - 0x4003 = 127. For $4083 that form would
// need 128, so the 4-byte form is used, and measured from 0x4004 its offset is 127 again, stored
// as 00 7F. LBRA $0000 wraps the same way: 0x0000 - 0x4003 is 0xBFFD in 16 bits.
TEST(AsmSource, OperandSizeSelection) {
    for (const LineCase &c : kSizes) {
        std::string errors;
        std::vector<uint8_t> got = test_asm_line(c.line, &errors, c.before);
        // test_asm_line returns no bytes when there are errors, so checking the error text as well
        // tells a rejected statement from one that was encoded differently.
        EXPECT_EQ(errors, "") << c.what;
        EXPECT_EQ(test_hex(got), test_hex(c.bytes)) << c.what << ": " << c.line;
    }
}

// A program checked in two ways: the value of one symbol shows that the layout settled, and the
// leading bytes show which encodings were picked.
struct ProgramCase {
    const char *what;
    const char *source;  // assembled at 0x4000 with ORG $4000 in front
    const char *symbol;  // checked symbol
    int64_t value;       // its expected value
    // Only as many bytes as are listed get compared, so a case can stop after the instruction that
    // matters.
    std::vector<uint8_t> bytes;  // expected start of the image
};

// In these programs a size or value depends on something defined further down. In the branch case
// BRA ends at 0x4002 and FILL takes 125 bytes, which puts LDA var at 0x407F. As a 2-byte direct
// load it leaves target at 0x4081, an offset of 127; the 3-byte extended form would make it 128,
// out of reach. The backwards EQU chain gives c = 3, b = 6 and a = 7.
const ProgramCase kForward[] = {
    {"forward EQU in the direct page shrinks to direct",
     "        SETDP $C8\n        LDA var\nnext\nvar     EQU $C880\n", "next", 0x4002, {0x96, 0x80}},
    {"forward offset shrinks to 5 bits",
     "start   LDA end-start,X\n        NOP\nend\n", "end", 0x4003, {0xA6, 0x03, 0x12}},
    {"forward PCR target shrinks to 8 bits",
     "        LDA tab,PCR\n        NOP\ntab     FCB 7\n", "tab", 0x4004, {0xA6, 0x8C, 0x01, 0x12, 0x07}},
    {"a shrinking instruction brings a branch into range",
     "        BRA target\n        FILL 0,125\n        SETDP 0\n        LDA var\ntarget  NOP\nvar     EQU $40\n",
     "target", 0x4081, {0x20, 0x7F}},
    {"EQU chain defined backwards",
     "        FDB a\na       EQU b+1\nb       EQU c*2\nc       EQU 3\n", "a", 7, {0x00, 0x07}},
    {"local labels belong to the label before them",
     "one\n.x     NOP\n        BRA .x\ntwo\n.x     NOP\n        BRA .x\n        FDB one.x,two.x\n", "two.x", 0x4003,
     {0x12, 0x20, 0xFD, 0x12, 0x20, 0xFD, 0x40, 0x00, 0x40, 0x03}},
    {"@ local labels and forward local references",
     "main    BRA @end\n        NOP\n@end    RTS\n", "main@end", 0x4003, {0x20, 0x01, 0x12, 0x39}},
};

TEST(AsmSource, ForwardReferencesSettle) {
    for (const ProgramCase &c : kForward) {
        // ORG and the image base are the same address, so image byte 0 is the first byte of the
        // program and the expected bytes can be compared from the beginning.
        AsmResult r = asm_assemble_text("fwd.asm", std::string("        ORG $4000\n") + c.source,
                                        test_asm_options(0x4000, 0x100));
        EXPECT_EQ(test_asm_errors(r), "") << c.what;
        EXPECT_EQ(test_asm_symbol(r, c.symbol), c.value) << c.what;
        std::vector<uint8_t> got(r.image.begin(), r.image.begin() + static_cast<long>(c.bytes.size()));
        EXPECT_EQ(test_hex(got), test_hex(c.bytes)) << c.what;
    }
}

// One expression and the word FDB must store for it. Negative results are given in two's
// complement, so -(3+4) is 0xFFF9.
struct ExprCase {
    const char *what;
    const char *expr;
    uint16_t value;  // as FDB stores it
};

// The operands are chosen so that a wrong precedence or grouping gives another number. 1+2<<3 is
// 24, but would be 17 if the shift came first; 10-2-3 is 5, but 11 if grouped from the right.
// 6&3^1|8 goes 2, then 3, then 11. In **2 the first star is the current address and the second
// multiplies: 0x4000 * 2 = 0x8000.
const ExprCase kExpressions[] = {
    {"decimal", "1234", 1234},
    {"dollar hex", "$BEEF", 0xBEEF},
    {"0x hex", "0xbeef", 0xBEEF},
    {"binary", "%1010", 10},
    {"character", "'A'", 0x41},
    {"character without closing quote", "'A", 0x41},
    {"multiplication before addition", "2+3*4", 14},
    {"parentheses", "(2+3)*4", 20},
    {"subtraction is left-associative", "10-2-3", 5},
    {"division truncates", "7/2", 3},
    {"remainder", "7%3", 1},
    {"addition before shift", "1+2<<3", 24},
    {"shift before and", "1<<4&$30", 0x10},
    {"and before xor before or", "6&3^1|8", 11},
    {"shift right", "$100>>4", 0x10},
    {"unary minus", "-(3+4)", 0xFFF9},
    {"complement", "~0&$FF", 0xFF},
    {"minus a complement", "8-~1", 10},
    {"current address", "*", 0x4000},
    {"current address plus", "*+2", 0x4002},
    {"current address times", "**2", 0x8000},
    {"backward symbol", "back+1", 0x0011},
    {"forward symbol", "fwd*2", 0x0040},
    {"high byte", "$1234>>8", 0x12},
    {"low byte", "$1234&$FF", 0x34},
};

TEST(AsmSource, Expressions) {
    for (const ExprCase &c : kExpressions) {
        std::string errors;
        // One symbol is defined ahead of the FDB and one after it, so both backward and forward
        // references work in each expression. Neither EQU emits a byte, which keeps the FDB at
        // 0x4000, where * is evaluated, and the result at two bytes.
        std::vector<uint8_t> got = test_asm_line(std::string("        FDB ") + c.expr + "\nfwd     EQU 32", &errors,
                                                 "back    EQU 16\n");
        // FDB stores the high byte first.
        std::vector<uint8_t> want = {static_cast<uint8_t>(c.value >> 8), static_cast<uint8_t>(c.value)};
        EXPECT_EQ(errors, "") << c.what;
        EXPECT_EQ(test_hex(got), test_hex(want)) << c.what << ": " << c.expr;
    }
}

// A folder of its own for sources that INCLUDE others.
struct TempFolder {
    // Root of the folder. It stays valid only as long as the object lives, so the assembler has to
    // run before the object goes out of scope.
    std::filesystem::path path;
    TempFolder() {
        // The process id keeps test programs running at the same time out of each other's files.
        // Within one process the name is always the same, so two of these must not be alive
        // together: the first one destroyed would delete the files of the other.
        path = std::filesystem::temp_directory_path() / ("asm_test_" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
    }
    // Runs when an ASSERT leaves the test early too, so a failed test does not leave its sources
    // behind.
    ~TempFolder() { std::filesystem::remove_all(path); }
    // Writes one source and returns its full path, which can be handed to asm_assemble_file or
    // compared with the file name in an error message.
    std::string write(const std::string &name, const std::string &text) const {
        std::filesystem::path p = path / name;
        // The name may contain a folder, as sub/vars.inc does, and opening a file for writing does
        // not create it.
        std::filesystem::create_directories(p.parent_path());
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the assembler opens the file.
        std::ofstream(p) << text;
        return p.string();
    }
};

// One program goes through the directives in sequence, and its image, symbols and listing are then
// checked against addresses worked out by hand. Adding or resizing a statement shifts everything
// up to the ORG $1040, so the bytes, the symbol values and the listing lines must be changed
// together.
TEST(AsmSource, EveryDirective) {
    TempFolder folder;
    // This file is in sub, not beside main.asm or parts.inc, so the INCLUDE "vars.inc" inside
    // parts.inc depends on the include folder added to the options below.
    folder.write("sub/vars.inc", "K3      EQU 3\n        FCB K3\n");
    folder.write("parts.inc", "        INCLUDE \"vars.inc\"\n        FCB $77\n");
    // Covers spelling variants along the way: a lowercase fcc, = in place of EQU, an INCLUDE name
    // without quotes, and a semicolon inside an FCC string that must not start a comment. The
    // final FCB after END is there to show that it leaves no trace.
    std::string main = folder.write("main.asm",
                                    "* directives\n"
                                    "        ORG $1000\n"
                                    "start   FCB 1,$FF,-1,'A',\"BC\"\n"
                                    "        FDB $1234,start,-2\n"
                                    "        fcc /x;y/   ; FCC takes any delimiter\n"
                                    "        FCC \"q\"\n"
                                    "        FILL $AA,3\n"
                                    "buf     RMB 4\n"
                                    "after   NOP\n"
                                    "al      ALIGN 8\n"
                                    "        NOP\n"
                                    "K       EQU 5\n"
                                    "K2      = K*2\n"
                                    "        SETDP $10\n"
                                    "        LDA $1000+K\n"
                                    "        INCLUDE parts.inc\n"
                                    "high    ORG $1040\n"
                                    "        FCB K2\n"
                                    "        END\n"
                                    "        FCB $99\n");
    // The fill 0xEE differs from every byte the program emits, so skipped space can be told from
    // written data. The size of 0x48 leaves a few bytes after the last FCB to look at.
    AsmOptions o = test_asm_options(0x1000, 0x48, 0xEE);
    o.include_dirs.push_back((folder.path / "sub").string());
    AsmResult r = asm_assemble_file(main, o);
    ASSERT_EQ(test_asm_errors(r), "");
    // Offsets in this list are addresses minus 0x1000. FCB and FDB take 6 bytes each, FCC 4, FILL
    // 3 and RMB 4, which puts the NOP at offset 23, or 0x1017.
    std::vector<uint8_t> want = {
        0x01, 0xFF, 0xFF, 0x41, 0x42, 0x43,  // FCB
        0x12, 0x34, 0x10, 0x00, 0xFF, 0xFE,  // FDB
        0x78, 0x3B, 0x79, 0x71,              // FCC x;y and q
        0xAA, 0xAA, 0xAA,                    // FILL
        0xEE, 0xEE, 0xEE, 0xEE,              // RMB 4 leaves the fill
        0x12,                                // after: NOP at 0x1017
    };
    // The list already holds 24 (0x18) bytes, and 0x1018 is a multiple of 8, so no padding is
    // added at this point.
    want.resize(0x18, 0xEE);                 // ALIGN 8 skips to 0x1018
    // NOP, then LDA $1000+K, which is address $1005 and lies in the page declared by SETDP $10, so
    // it becomes the direct form 96 05. The 03 comes from vars.inc and the 77 from parts.inc, in
    // that order because the nested INCLUDE stands first.
    std::vector<uint8_t> tail = {0x12, 0x96, 0x05, 0x03, 0x77};
    want.insert(want.end(), tail.begin(), tail.end());
    // The code ends at 0x101C, and the gap up to ORG $1040 keeps the fill.
    want.resize(0x40, 0xEE);
    want.push_back(0x0A);                    // ORG $1040: FCB K2
    want.resize(0x48, 0xEE);                 // END: the last FCB is never assembled
    EXPECT_EQ(test_hex(r.image), test_hex(want));
    struct SymbolCase {
        const char *name;
        int64_t value;
    };
    // A label on ORG or ALIGN takes the address after the directive has acted, so high is 0x1040.
    // K3 is defined two includes deep and still appears in the one symbol table.
    const SymbolCase kSymbols[] = {
        {"start", 0x1000}, {"buf", 0x1013}, {"after", 0x1017}, {"al", 0x1018},
        {"K", 5},          {"K2", 10},      {"K3", 3},         {"high", 0x1040},
    };
    for (const SymbolCase &s : kSymbols) EXPECT_EQ(test_asm_symbol(r, s.name), s.value) << s.name;
    // Address, bytes (24 columns), cycles (5 columns), source.
    EXPECT_NE(r.listing.find("1013" + std::string(32, ' ') + "buf     RMB 4"), std::string::npos) << r.listing;
    // The source text starts 32 characters after the address in all three checked lines. Here that
    // is 2 spaces, 17 characters of hex and 13 spaces; a change to a column width must be carried
    // into each of them.
    EXPECT_NE(r.listing.find("1000  01 FF FF 41 42 43" + std::string(13, ' ') + "start   FCB"), std::string::npos)
        << r.listing;
    // An instruction also shows its cycle count, 2 for NOP, in the column that stays blank for RMB
    // and FCB.
    EXPECT_NE(r.listing.find("1017  12                      2     after   NOP"), std::string::npos) << r.listing;
}

// One faulty source and the complete list of messages it must give. The source is a std::string,
// not a plain literal, because one case builds 5000 opening parentheses at run time.
struct BadCase {
    const char *what;
    std::string source;
    std::vector<std::string> errors;
};

// The numbers in the messages follow from the layout. BNE ends at address 2 and far is at 130, so
// the offset is 128, one past the limit. LDX #1 at $80FE has two bytes inside the image, and its
// third, at $8100, is the one reported. In the case that never settles, n is the address after RMB
// 10-n, so 0 leads to 10 and 10 leads back to 0.
const BadCase kBad[] = {
    {"undefined symbol", "        ORG 0\n        LDA missing\n", {"bad.asm:2: undefined symbol 'missing'"}},
    {"symbol defined twice", "        ORG 0\ntwice   NOP\ntwice   NOP\n",
     {"bad.asm:3: symbol 'twice' already defined at bad.asm:2"}},
    {"EQU defined twice", "v EQU 1\nv = 2\n", {"bad.asm:2: symbol 'v' already defined at bad.asm:1"}},
    {"short branch out of range", "        ORG 0\n        BNE far\n        FILL 0,128\nfar     NOP\n",
     {"bad.asm:2: branch out of range (offset 128)"}},
    {"immediate byte too large", "        ORG 0\n        LDA #256\n", {"bad.asm:2: value 256 does not fit in 8 bits"}},
    {"immediate byte too negative", "        ORG 0\n        ADDB #-129\n",
     {"bad.asm:2: value -129 does not fit in 8 bits"}},
    {"immediate word too large", "        ORG 0\n        LDX #$10000\n",
     {"bad.asm:2: value 65536 does not fit in 16 bits"}},
    {"FCB value too large", "        ORG 0\n        FCB 1,$100\n", {"bad.asm:2: value 256 does not fit in 8 bits"}},
    {"FDB value too large", "        ORG 0\n        FDB $10000\n", {"bad.asm:2: value 65536 does not fit in 16 bits"}},
    {"forced 8-bit offset too large", "        ORG 0\n        LDA <200,X\n",
     {"bad.asm:2: offset 200 does not fit in 8 bits"}},
    {"forced direct outside the page", "        ORG 0\n        LDA <$1234\n",
     {"bad.asm:2: address $1234 is not in the direct page"}},
    {"code before the image", "        ORG $7FFF\n        NOP\n",
     {"bad.asm:2: code at $7FFF outside the image $8000-$80FF"}},
    {"code running off the image's end", "        ORG $80FE\n        LDX #1\n",
     {"bad.asm:2: code at $8100 outside the image $8000-$80FF"}},
    {"overlapping ORG regions", "        ORG $8000\n        FDB 1,2\n        ORG $8002\n        NOP\n",
     {"bad.asm:4: code at $8002 overlaps earlier code"}},
    {"unknown instruction", "        ORG 0\n        LDQ #1\n", {"bad.asm:2: unknown instruction 'LDQ'"}},
    {"store immediate", "        ORG 0\n        STA #1\n", {"bad.asm:2: STA has no immediate mode"}},
    {"LEA needs an index", "        ORG 0\n        LEAX $1234\n", {"bad.asm:2: LEAX needs an indexed operand"}},
    {"unknown TFR register", "        ORG 0\n        TFR A,Q\n", {"bad.asm:2: unknown register 'Q'"}},
    {"PSHS cannot push S", "        ORG 0\n        PSHS A,S\n", {"bad.asm:2: register 'S' cannot be used with PSHS"}},
    {"offset with auto increment", "        ORG 0\n        LDA 1,X+\n",
     {"bad.asm:2: no offset allowed with auto increment or decrement"}},
    {"bad index register", "        ORG 0\n        LDA 1,Q\n", {"bad.asm:2: bad index register 'Q'"}},
    {"division by zero", "        ORG 0\n        FCB 1/0\n", {"bad.asm:2: division by zero"}},
    {"broken expression", "        ORG 0\n        FCB (1+2\n", {"bad.asm:2: missing ')' in expression"}},
    {"circular EQU", "a EQU b\nb EQU a\n",
     {"bad.asm:1: symbol 'b' has no value (circular definition?)",
      "bad.asm:2: symbol 'a' has no value (circular definition?)"}},
    {"FCC without closing delimiter", "        ORG 0\n        FCC /abc\n",
     {"bad.asm:2: missing closing / in FCC"}},
    {"SETDP with an address inside a page", "        SETDP $D012\n",
     {"bad.asm:1: SETDP takes a page (0 to 255) or the address of its first byte"}},
    {"EQU without a label", "        EQU 5\n", {"bad.asm:1: EQU needs a label"}},
    {"ORG beyond memory", "        ORG $10000\n", {"bad.asm:1: value 65536 out of range 0 to 65535"}},
    {"address running beyond $FFFF", "        ORG $FFFF\n        RMB 2\n", {"bad.asm:2: address beyond $FFFF"}},
    {"missing include file", "        INCLUDE \"nowhere.inc\"\n",
     {"bad.asm:1: cannot read include file 'nowhere.inc'"}},
    {"number too large", "        ORG 0\n        FDB 99999999999\n", {"bad.asm:2: bad number in expression"}},
    {"expression nested too deeply", "        ORG 0\n        FDB " + std::string(5000, '(') + "1\n",
     {"bad.asm:2: expression nested too deeply"}},
    {"sizes that never settle", "        ORG 0\n        RMB 10-n\nn       EQU *\n",
     {"bad.asm:3: value of 'n' does not settle"}},
    {"every error is reported, in order",
     "        ORG 0\n        LDA #1\n        LDA #999\n        NOP\n        JMP nowhere\n        BRA *+200\n",
     {"bad.asm:3: value 999 does not fit in 8 bits", "bad.asm:5: undefined symbol 'nowhere'",
      "bad.asm:6: branch out of range (offset 198)"}},
};

TEST(AsmSource, BadSourcesReportTheirLines) {
    for (const BadCase &c : kBad) {
        const std::string &source = c.source;
        // The image base is picked from the text of the source: any $80 or $7FFF in it moves the
        // image to 0x8000, which the messages about $8000-$80FF rely on. A new case with ORG 0
        // must avoid those spellings even in operands, or its code falls outside the image.
        uint32_t base = source.find("$80") != std::string::npos || source.find("$7FFF") != std::string::npos ? 0x8000 : 0;
        AsmResult r = asm_assemble_text("bad.asm", source, test_asm_options(base, 0x100));
        std::string want;
        // Joined just as test_asm_errors joins the real messages, so a single comparison covers
        // their wording, number and order. An extra follow-on error fails the case as well.
        for (const std::string &e : c.errors) want += e + "\n";
        EXPECT_EQ(test_asm_errors(r), want) << c.what;
    }
}

// A file that includes itself has to end at a nesting limit instead of recursing without end.
TEST(AsmSource, IncludeThatIncludesItself) {
    TempFolder folder;
    std::string loop = folder.write("loop.inc", "        NOP\n        INCLUDE loop.inc\n");
    std::string main = folder.write("main.asm", "        ORG 0\n        INCLUDE \"loop.inc\"\n");
    AsmResult r = asm_assemble_file(main, test_asm_options(0, 0x100));
    // The message names the included file by its full path and the line of the inner INCLUDE, not
    // the line in main.asm. It is expected once, so the enclosing levels must not add errors of
    // their own.
    EXPECT_EQ(test_asm_errors(r), loop + ":2: INCLUDE nested too deeply\n");
}

// A carriage return left on a line would become part of the operand 1 or the name start, so both
// are placed at the end of a line here. The label also has a colon, which is not part of the name
// BRA uses.
TEST(AsmSource, WindowsLineEndings) {
    AsmResult r = asm_assemble_text("crlf.asm", "        ORG 0\r\nstart:  LDA #1\r\n        BRA start\r\n",
                                    test_asm_options(0, 4));
    EXPECT_EQ(test_asm_errors(r), "");
    // The image is 4 bytes, exactly the size of the program, so no fill follows. BRA ends at
    // address 4 and start is 0, giving the offset -4, or FC.
    EXPECT_EQ(test_hex(r.image), "86 01 20 FC");
}

}  // namespace
