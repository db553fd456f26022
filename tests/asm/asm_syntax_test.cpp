// The forms that sources written for other 6809 assemblers use: comments after the
// operand without ';', conditionals, macros, more data directives, more operators,
// numeric local labels, and the listing's cycle column. One table per feature, each
// row a source and the bytes (or the errors) it must give.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/asm/asm_fixture.h"

namespace {

// A source assembled at $4000 into 256 bytes; the bytes up to the label asm_test_end.
struct SourceCase {
    // Printed after the table's name when a check fails, so it is the only way to tell which row
    // broke.
    const char *what;
    // Written without an ORG and without a final newline, since check_cases supplies both. Labels
    // stand in the first column and statements are indented by eight spaces.
    std::string source;
    // Read only when errors is empty. A row that expects errors leaves it as {}.
    std::vector<uint8_t> bytes;
    // An empty list does not skip the error check: it demands that the source give no error at
    // all.
    std::vector<std::string> errors = {};  // "line: message", the line counted in the case's source
};

// Wraps each row's source between an ORG and an end label, assembles it, and compares first the
// complete error text and then, for rows without errors, the bytes. The options must keep $4000 as
// the base, because both the ORG line and the length calculation below are fixed to it.
void check_cases(const char *table, const SourceCase *cases, size_t count, AsmOptions o = test_asm_options(0x4000, 0x100)) {
    for (size_t i = 0; i < count; ++i) {
        const SourceCase &c = cases[i];
        // The newline before asm_test_end puts the label in the first column even though the row's
        // source ends without one. It also completes the row of Windows line ends, whose last
        // character is a lone \r.
        std::string text = "        ORG $4000\n" + c.source + "\nasm_test_end\n";
        AsmResult r = asm_assemble_text("t.asm", text, o);
        std::string want;
        // The case's line n is line n + 1 of the text.
        for (const std::string &e : c.errors) {
            size_t colon = e.find(':');
            want += "t.asm:" + std::to_string(std::stoi(e.substr(0, colon)) + 1) + e.substr(colon) + "\n";
        }
        // All errors are compared as one string, so an extra error, a missing one or a different
        // order fails the row.
        EXPECT_EQ(test_asm_errors(r), want) << table << ": " << c.what;
        // A source with errors has no bytes worth comparing, and its end label may not have a
        // usable value.
        if (!c.errors.empty()) continue;
        // With fold_case the symbol table holds names in capitals, so the end label has to be
        // looked up that way too.
        int64_t end = test_asm_symbol(r, o.fold_case ? "ASM_TEST_END" : "asm_test_end");
        // An end below $4000 would make the length in the next line negative. The ASSERT returns
        // from check_cases, so the rows after such a failure are not run.
        ASSERT_GE(end, 0x4000) << table << ": " << c.what;
        // The image starts at $4000, so its first byte is index 0. After three bytes the label is
        // $4003 and the first three bytes are taken; the unused rest of the 256 is ignored.
        std::vector<uint8_t> got(r.image.begin(), r.image.begin() + (end - 0x4000));
        EXPECT_EQ(test_hex(got), test_hex(c.bytes)) << table << ": " << c.what;
    }
}

// Each row shows where the operand ends and the comment begins. A space ends it unless an operator
// or a comma continues the expression: "#1 + 2  sum" gives 3, while in "BRA *  forever" the star
// is the current address, so the offset is from $4002 back to $4000, or $FE. "LDD #2 * 3" has a
// value before the star, so there it multiplies and gives 6. An instruction without an operand
// ignores the rest of its line, even a number.
const SourceCase kComments[] = {
    {"after an EQU", "NAME    EQU $C800   text\n        FDB NAME", {0xC8, 0x00}},
    {"after an immediate", "        LDA #1  load it", {0x86, 0x01}},
    {"spaces around an operator stay in the operand", "        LDA #1 + 2  sum", {0x86, 0x03}},
    {"spaces after commas stay", "        FCB 1, 2, 3  three", {0x01, 0x02, 0x03}},
    {"after ,X+", "        LDA ,X+  next", {0xA6, 0x80}},
    {"after ,X++", "        LDA ,X++ two", {0xA6, 0x81}},
    {"a * after a value multiplies", "        LDD #2 * 3  product", {0xCC, 0x00, 0x06}},
    {"* alone is the address", "        BRA *  forever", {0x20, 0xFE}},
    {"after *+2", "        LDX #*+2 here", {0x8E, 0x40, 0x02}},
    {"after a register list", "        PSHS A, B  save", {0x34, 0x06}},
    {"everything after an inherent instruction", "        RTS    back to the caller", {0x39}},
    {"even a number after an inherent instruction", "        NOP 1", {0x12}},
    {"after a character constant", "        FCB 'a  letter", {0x61}},
    {"a space character", "        FCB ' ', 1  space", {0x20, 0x01}},
    {"spaces inside a string", "        FCB \"a b\" text", {0x61, 0x20, 0x62}},
    {"after brackets", "        LDA [,X]  indirect", {0xA6, 0x94}},
    {"spaces inside parentheses", "        LDA (1 + 2),X  offset", {0xA6, 0x03}},
    {"after an FCC with any delimiter", "        FCC /a b/ text", {0x61, 0x20, 0x62}},
    {"after FCC values", "        FCC \"x\",13  return", {0x78, 0x0D}},
    {"the ; comment as before", "        LDA #1 ; old style", {0x86, 0x01}},
    {"after tabs", "        LDA #1\t\ttab", {0x86, 0x01}},
    {"Windows line ends", "        LDA #1  load\r\n        NOP\r", {0x86, 0x01, 0x12}},
    {"after a macro's arguments", "m       MACRO\n        FCB \\1\n        ENDM\n        m 7  seven", {0x07}},
};

TEST(AsmSyntax, CommentsWithoutSemicolon) { check_cases("comments", kComments, std::size(kComments)); }

TEST(AsmSyntax, ByteOrderMark) {
    // The mark's three bytes must be dropped, or they would become part of the label's name. In
    // this literal the escape \xBF ends only because s is not a hex digit; a label starting with a
    // to f would be swallowed by it.
    AsmResult r = asm_assemble_text("bom.asm", "\xEF\xBB\xBFstart   NOP\n        BRA start\n", test_asm_options(0, 3));
    EXPECT_EQ(test_asm_errors(r), "");
    EXPECT_EQ(test_hex(r.image), "12 20 FD");
    // Looking the label up by its plain name shows that no byte of the mark stuck to it.
    EXPECT_EQ(test_asm_symbol(r, "start"), 0);
}

// In the row of four comparisons, 0 fails IFGT but passes IFGE, -1 passes IFLT and 1 fails IFLE,
// which leaves 02 03. An ELSIF chain takes only its first true branch, so the second x==2 adds
// nothing. IFDEF sees only definitions above it, in contrast to "IF fwd", which may use a value
// defined below. ENDC closes an IF just as ENDIF does, and an IF left open is reported at the line
// of the IF, not at the end of the source.
const SourceCase kConditionals[] = {
    {"IF true", "        IF 1\n        FCB 1\n        ELSE\n        FCB 2\n        ENDIF", {0x01}},
    {"IF false", "        IF 0\n        FCB 1\n        ELSE\n        FCB 2\n        ENDIF", {0x02}},
    {"IFEQ", "        IFEQ 0\n        FCB 1\n        ENDIF\n        IFEQ 3\n        FCB 2\n        ENDIF", {0x01}},
    {"IFNE", "        IFNE 0\n        FCB 1\n        ENDIF\n        IFNE 3\n        FCB 2\n        ENDIF", {0x02}},
    {"IFGT IFGE IFLT IFLE",
     "        IFGT 0\n        FCB 1\n        ENDIF\n        IFGE 0\n        FCB 2\n        ENDIF\n"
     "        IFLT -1\n        FCB 3\n        ENDIF\n        IFLE 1\n        FCB 4\n        ENDIF",
     {0x02, 0x03}},
    {"IFDEF and IFNDEF", "k       EQU 1\n        IFDEF k\n        FCB 1\n        ENDIF\n        IFNDEF k\n        FCB 2\n"
                         "        ENDIF\n        IFNDEF nothing\n        FCB 3\n        ENDC",
     {0x01, 0x03}},
    {"IFDEF of a symbol defined further down is false in every pass",
     "        IFDEF later\n        FCB 1\n        ELSE\n        FCB 2\n        ENDIF\nlater   EQU 5", {0x02}},
    {"nested", "        IF 1\n        IF 0\n        FCB 1\n        ELSE\n        FCB 2\n        ENDIF\n        ELSE\n"
               "        FCB 3\n        ENDIF",
     {0x02}},
    {"ELSIF chain", "x       EQU 2\n        IF x==1\n        FCB 1\n        ELSIF x==2\n        FCB 2\n        ELSIF x==2\n"
                    "        FCB 3\n        ELSE\n        FCB 4\n        ENDIF",
     {0x02}},
    {"a branch not taken is not assembled at all",
     "        IF 0\n        bogus junk\nlab     NOP\n        ERROR never\n        ENDIF\n        FCB 9", {0x09}},
    {"inside a branch not taken, nested IFs are only counted",
     "        IF 0\n        IF 1\n        FCB 1\n        ELSE\n        FCB 2\n        ENDIF\n        ENDIF\n        FCB 3", {0x03}},
    {"comparison and logic in the condition", "        IF 3>2&&!(1==2)\n        FCB 1\n        ENDIF", {0x01}},
    {"a forward value settles", "        IF fwd\n        FCB 1\n        ENDIF\nfwd     EQU 1", {0x01}},
    {"ENDIF without IF", "        ENDIF", {}, {"1: ENDIF without IF"}},
    {"ELSE without IF", "        ELSE", {}, {"1: ELSE without IF"}},
    {"IF without ENDIF", "        NOP\n        IF 1\n        NOP", {}, {"2: IF without ENDIF"}},
    {"ELSE after ELSE", "        IF 1\n        ELSE\n        ELSE\n        ENDIF", {}, {"3: ELSE after ELSE"}},
    {"ERROR in the branch taken", "        IF 1\n        ERROR \"table too long\"\n        ENDIF", {},
     {"2: table too long"}},
    {"ERR", "        ERR stop here", {}, {"1: stop here"}},
    {"a ; inside the quoted message", "        ERROR \"a;b\" ; why", {}, {"1: a;b"}},
};

TEST(AsmSyntax, Conditionals) { check_cases("conditionals", kConditionals, std::size(kConditionals)); }

// The two expansions of wait both branch with $FD, back three bytes to their own .l; a shared
// label would need $FA in the second. In the row with a definition in a branch not taken, the body
// holds an IF that is never closed: the definition is passed over whole, so that IF is not counted
// and the single ENDIF closes IF 0. Errors inside an expansion carry the line of the outermost
// call and the macro's name in capitals. Each "\\1" in these literals is \1 in the source.
const SourceCase kMacros[] = {
    {"positional parameters", "ld2     MACRO\n        LDA \\1\n        LDB \\2\n        ENDM\n        ld2 #1,#2",
     {0x86, 0x01, 0xC6, 0x02}},
    {"named parameters", "put     MACRO reg,val\n        LD\\reg #\\val\n        ENDM\n        put A,5\n        PUT b,6",
     {0x86, 0x05, 0xC6, 0x06}},
    {"a missing argument is empty", "m       MACRO\n        FCB 1\\2\n        ENDM\n        m 5", {0x01}},
    {"local labels belong to each expansion",
     "wait    MACRO\n.l      DECA\n        BNE .l\n        ENDM\n        wait\n        wait",
     {0x4A, 0x26, 0xFD, 0x4A, 0x26, 0xFD}},
    {"\\@ is a number of each expansion's own", "m       MACRO\nl\\@     BRA l\\@\n        ENDM\n        m\n        m",
     {0x20, 0xFE, 0x20, 0xFE}},
    {"local labels of the caller's scope stay its own after a call",
     "main\n.x      NOP\nm       MACRO\n.x      FCB 1\n        ENDM\n        m\n        FDB .x", {0x12, 0x01, 0x40, 0x00}},
    {"a macro calling a macro", "inner   MACRO\n        FCB \\1\n        ENDM\nouter   MACRO\n        inner \\1+1\n"
                                "        ENDM\n        outer 4",
     {0x05}},
    {"conditionals inside a macro",
     "m       MACRO\n        IF \\1\n        FCB 1\n        ELSE\n        FCB 2\n        ENDIF\n        ENDM\n        m 0\n"
     "        m 1",
     {0x02, 0x01}},
    {"a label on the call names the address", "m       MACRO\n        NOP\n        ENDM\nhere    m\n        FDB here",
     {0x12, 0x40, 0x00}},
    {"a definition in a branch not taken defines nothing",
     "        IF 0\nm       MACRO\n        IF 1\n        ENDM\n        ENDIF\nm       MACRO\n        FCB 3\n        ENDM\n"
     "        m",
     {0x03}},
    {"an error inside names the call and the macro", "m       MACRO\n        LDA #\\1\n        ENDM\n        m 300",
     {}, {"4: value 300 does not fit in 8 bits (in macro M)"}},
    {"calls nested without end", "r       MACRO\n        r\n        ENDM\n        r", {},
     {"4: macro calls nested too deeply (in macro R)"}},
    {"MACRO without ENDM", "m       MACRO\n        NOP", {}, {"1: MACRO without ENDM"}},
    {"ENDM without MACRO", "        ENDM", {}, {"1: ENDM without MACRO"}},
    {"an instruction's name", "lda     MACRO\n        ENDM", {}, {"1: 'LDA' is an instruction or directive, not a macro name"}},
    {"defined twice", "m       MACRO\n        ENDM\nm       MACRO\n        ENDM", {}, {"3: macro 'm' already defined"}},
    {"a MACRO inside a definition", "m       MACRO\nn       MACRO\n        ENDM", {},
     {"2: MACRO inside a macro definition"}},
};

TEST(AsmSyntax, Macros) { check_cases("macros", kMacros, std::size(kMacros)); }

TEST(AsmSyntax, MacroLocalLabelsStayOutOfTheSymbolTable) {
    // The label main stands on the call itself and takes the address where the expansion starts,
    // here 0. The image of two bytes is just the size of the one BRA.
    AsmResult r = asm_assemble_text("m.asm", "        ORG 0\nm       MACRO\n.l      BRA .l\n        ENDM\nmain    m\n",
                                    test_asm_options(0, 2));
    ASSERT_EQ(test_asm_errors(r), "");
    // The whole table is compared, so a .l from the expansion, under whatever name, would fail the
    // test.
    EXPECT_EQ(r.symbols, "main $0000\n");
}

TEST(AsmSyntax, MacroExpansionInTheListing) {
    AsmResult r = asm_assemble_text(
        "l.asm", "        ORG $10\nld2     MACRO\n        LDA \\1\n        LDB \\2\n        ENDM\nstart   ld2 #1,#2\n",
        test_asm_options(0x10, 4));
    ASSERT_EQ(test_asm_errors(r), "");
    // The line with the call shows its address but no bytes or cycles. Each generated line follows
    // with its own address, bytes and cycle count, a + and the text with its arguments filled in.
    // The spacing is part of the expected text, so a change of column widths has to be made here
    // as well.
    EXPECT_NE(r.listing.find("0010                                start   ld2 #1,#2\n"
                             "0010  86 01                   2     +        LDA #1\n"
                             "0012  C6 02                   2     +        LDB #2\n"),
              std::string::npos)
        << r.listing;
}

// FCS sets bit 7 on the last character of the string only: B is $42 and becomes $C2, while the
// value after /OK/ stays 01. A SET symbol has the value of the nearest SET above, so v+1 reads the
// old 1 and gives 2. A symbol made by SET cannot be redefined by EQU, nor the reverse. Backslashes
// are doubled for C++, so the unfinished FCC row is really "ab\" in the source, where the escaped
// quote does not close the string.
const SourceCase kData[] = {
    {"FCC with values after the string", "EOT     EQU 4\n        FCC \"MUL\",EOT", {0x4D, 0x55, 0x4C, 0x04}},
    {"FCC with values and another string", "        FCC /AB/,0,\"C\"", {0x41, 0x42, 0x00, 0x43}},
    {"FCS sets bit 7 of the last character", "        FCS \"AB\"", {0x41, 0xC2}},
    {"FCS with a value after the string", "        FCS /OK/,1", {0x4F, 0xCB, 0x01}},
    {"FCN ends with a zero", "        FCN \"hi\"", {0x68, 0x69, 0x00}},
    {"FQB", "        FQB $12345678,-1", {0x12, 0x34, 0x56, 0x78, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"RZB ZMB BSZ", "        RZB 3\n        RZB 2,$FF\n        ZMB 2\n        BSZ 1",
     {0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00}},
    {"SET may be defined again", "v       SET 1\n        FCB v\nv       SET v+1\n        FCB v", {0x01, 0x02}},
    {"C escapes in strings", "        FCB \"a\\n\\t\\x41\\\"\\\\\\0\"", {0x61, 0x0A, 0x09, 0x41, 0x22, 0x5C, 0x00}},
    {"C escapes in FCC and characters", "        FCC \"\\r\\e\"\n        FCB '\\n','\\'',''',\"'\"",
     {0x0D, 0x1B, 0x0A, 0x27, 0x27, 0x27}},
    {"a string with a quote and a comma", "        FCB \"a\\\",b\",0", {0x61, 0x22, 0x2C, 0x62, 0x00}},
    {"EQU after SET", "v       SET 1\nv       EQU 2", {}, {"2: symbol 'v' already defined at t.asm:2"}},
    {"SET after EQU", "v       EQU 1\nv       SET 2", {}, {"2: symbol 'v' already defined at t.asm:2"}},
    {"FCS of nothing", "        FCS //", {}, {"1: FCS needs at least one character"}},
    {"a bad escape", "        FCB \"\\q\"", {}, {"1: bad escape in string"}},
    {"a string that does not end", "        FCC \"ab\\\"", {}, {"1: missing closing \" in FCC"}},
    {"junk after an FCC string", "        FCC /ab/x", {}, {"1: unexpected 'x' after FCC string"}},
    {"RZB with three operands", "        RZB 1,2,3", {}, {"1: RZB takes a count and an optional value"}},
};

TEST(AsmSyntax, Data) { check_cases("data", kData, std::size(kData)); }

struct ValueCase {
    const char *what;
    // Placed after FDB unchanged, so it may contain spaces but no top-level comma, which would add
    // a second word to the bytes.
    const char *expr;
    uint16_t value;  // as FDB stores it
};

// The rows on precedence use numbers for which the wrong grouping gives another result. 1<<2<3 is
// 4<3, or 0, where 1<<(2<3) would be 2. 4|2==2 is 4|1, or 5, where (4|2)==2 would be 0. 1||0&&0 is
// 1, where (1||0)&&0 would be 0. Comparisons and logic yield exactly 0 or 1, so 0||7 is 1 and not
// 7.
const ValueCase kOperators[] = {
    {"equal", "3==3", 1},          {"equal as some sources write it", "3 = 4", 0},          {"not equal", "3!=3", 0},          {"not equal <>", "2<>3", 1},
    {"less", "2<3", 1},            {"less or equal", "3<=2", 0},      {"greater", "3>2", 1},
    {"greater or equal", "2>=3", 0}, {"logical and", "1&&0", 0},      {"logical or", "0||7", 1},
    {"logical not", "!0", 1},      {"logical not of a value", "!5", 0},
    {"shift binds tighter than <", "1<<2<3", 0}, {"+ binds tighter than ==", "2+1==3", 1},
    {"== binds tighter than |", "4|2==2", 5},  {"&& binds tighter than ||", "1||0&&0", 1},
    {"octal", "@17", 15},          {"octal 777", "@777", 511},        {"character escape", "'\\n'", 10},
    {"character with quotes", "'A'+1", 0x42},
};

TEST(AsmSyntax, Operators) {
    for (const ValueCase &c : kOperators) {
        std::string errors;
        std::vector<uint8_t> got = test_asm_line(std::string("        FDB ") + c.expr, &errors);
        // FDB stores the high byte first: @777 is 511, so the bytes are 01 FF.
        std::vector<uint8_t> want = {static_cast<uint8_t>(c.value >> 8), static_cast<uint8_t>(c.value)};
        EXPECT_EQ(errors, "") << c.what;
        EXPECT_EQ(test_hex(got), test_hex(want)) << c.what << ": " << c.expr;
    }
}

// A number may be defined many times; B takes the nearest definition above and F the nearest
// below, in either case of the letter. In the second row the FDB fills $4003 to $400A, so 1b is
// $4002, the later of the two, 2b is $4001, and 1f and 2f are both $400B. The row with main shows
// that a numeric label between .x and its use does not hide .x. The last row separates @7a, a
// label, from the octal numbers such as @17.
const SourceCase kNumericLabels[] = {
    // 1B at $4001 is $4000 (offset -3); 1F at $4003 is $4005 (offset 0).
    {"backward and forward", "1       NOP\n        BRA 1B\n        BRA 1F\n1       NOP\n        FDB 1B",
     {0x12, 0x20, 0xFD, 0x20, 0x00, 0x12, 0x40, 0x05}},
    {"the nearest of each name", "1       FCB 1\n2       FCB 2\n1       FCB 3\n        FDB 1b,2b,1f,2f\n1\n2",
     {0x01, 0x02, 0x03, 0x40, 0x02, 0x40, 0x01, 0x40, 0x0B, 0x40, 0x0B}},
    {"they open no scope for local labels", "main\n.x      NOP\n1       NOP\n        FDB .x", {0x12, 0x12, 0x40, 0x00}},
    {"a backward one before any", "        BRA 1B", {}, {"1: no local label 1 before 1B"}},
    {"a forward one after the last", "1       NOP\n        BRA 1F", {}, {"2: no local label 1 after 1F"}},
    {"@ followed by letters is still a local label", "main\n@7a     NOP\n        FDB @7a", {0x12, 0x40, 0x00}},
};

TEST(AsmSyntax, NumericLocalLabels) { check_cases("numeric labels", kNumericLabels, std::size(kNumericLabels)); }

// Both branches in the first row must reach $4000: the one at $4001 needs -3, or $FD, and the one
// at $4003 needs -5, or $FB.
const SourceCase kFoldedCase[] = {
    {"labels of any case are one", "Loop    NOP\n        BRA LOOP\n        BRA loop", {0x12, 0x20, 0xFD, 0x20, 0xFB}},
    {"local labels too", "main\n.Back   NOP\n        BRA .BACK", {0x12, 0x20, 0xFD}},
    {"and definitions twice", "a       NOP\nA       NOP", {}, {"2: symbol 'A' already defined at t.asm:2"}},
};

TEST(AsmSyntax, SymbolsWithoutCase) {
    AsmOptions o = test_asm_options(0x4000, 0x100);
    o.fold_case = true;
    check_cases("-i", kFoldedCase, std::size(kFoldedCase), o);
}

struct CycleCase {
    const char *line;
    // Text and not a number, because some instructions have two counts. LBEQ is "5/6", not taken
    // and taken; RTI is "6/15", depending on whether all the registers were stacked. Sums behind
    // other rows: PSHS A,B is 5 plus 2 bytes, or 7; PULS of everything is 5 plus 12 bytes, or 17;
    // LDA 1000,X is 4 plus 4 for the 16-bit offset, or 8.
    const char *cycles;
};

// Base cycles from the processor's tables, plus the indexed forms' extra cycles, one
// per byte a stack move carries, and the branches' share.
const CycleCase kCycles[] = {
    {"NOP", "2"},          {"LDA #1", "2"},          {"LDA <$12", "4"},        {"LDA $1234", "5"},
    {"LDA ,X", "4"},       {"LDA 5,X", "5"},         {"LDA 100,X", "5"},       {"LDA 1000,X", "8"},
    {"LDA A,X", "5"},      {"LDA D,X", "8"},         {"LDA ,X++", "7"},        {"LDA [,X]", "7"},
    {"LDA [$1234]", "9"},  {"LDA *,PCR", "5"},       {"LEAX 1,X", "5"},        {"JSR [,X]", "10"},
    {"BRA *", "3"},        {"BSR *", "7"},           {"LBRA *", "5"},          {"LBSR *", "9"},
    {"LBEQ *", "5/6"},     {"LBRN *", "5"},          {"PSHS A,B", "7"},        {"PULS PC,U,Y,X,DP,B,A,CC", "17"},
    {"PSHU S", "7"},       {"SWI", "19"},            {"SWI2", "20"},           {"RTI", "6/15"},
    {"MUL", "11"},         {"CMPY #1", "5"},         {"LDY [2,S]", "10"},      {"STS ,U", "6"},
};

TEST(AsmSyntax, CycleColumn) {
    for (const CycleCase &c : kCycles) {
        std::string source = "        ORG $4000\n        " + std::string(c.line) + "\n";
        AsmResult r = asm_assemble_text("c.asm", source, test_asm_options(0x4000, 0x10));
        ASSERT_EQ(test_asm_errors(r), "") << c.line;
        // The indentation is the same eight spaces the source line has, so the search lands on the
        // listing's copy of that line.
        size_t at = r.listing.find("        " + std::string(c.line));
        ASSERT_NE(at, std::string::npos) << r.listing;
        // Steps back to the start of that listing line. If it is the first line, rfind returns
        // npos, and adding 1 wraps to 0, which is still the right start.
        size_t start = r.listing.rfind('\n', at) + 1;
        // The cycle column starts 30 characters into the line. Five characters hold the longest
        // entry, such as "6/15", with its padding.
        std::string column = r.listing.substr(start + 30, 5);
        // Cuts the padding on the right. For a blank column npos + 1 is 0, so all of it is erased
        // and the comparison fails on an empty string.
        column.erase(column.find_last_not_of(' ') + 1);
        EXPECT_EQ(column, c.cycles) << c.line << "\n" << r.listing;
    }
}

TEST(AsmSyntax, ErrorsStopAfterAHundred) {
    std::string source = "        ORG 0\n";
    // Each line gives exactly one error. The 150 instructions need 300 bytes, well within the $800
    // of the image, so no error about space mixes in.
    for (int i = 0; i < 150; ++i) source += "        LDA #999\n";
    AsmResult r = asm_assemble_text("many.asm", source, test_asm_options(0, 0x800));
    // A hundred errors and one closing message. It is an ASSERT because the checks below index up
    // to 100.
    ASSERT_EQ(r.errors.size(), 101u);
    EXPECT_EQ(r.errors[0], "many.asm:2: value 999 does not fit in 8 bits");
    EXPECT_EQ(r.errors[99], "many.asm:101: value 999 does not fit in 8 bits");
    // The closing message stands at the line where error 101 would have been, and the lines after
    // it add nothing.
    EXPECT_EQ(r.errors[100], "many.asm:102: too many errors");
}

// A folder of its own for files that sources read.
struct Folder {
    // The process number keeps test programs that run at the same time apart. Within one process
    // the path is the same each time, so two Folder objects must not be alive together: the first
    // one destroyed would delete the other's files.
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("asm_syntax_" + std::to_string(getpid()));
    Folder() { std::filesystem::create_directories(path); }
    // Runs also when an ASSERT leaves the test early, so failed tests leave no files behind.
    ~Folder() { std::filesystem::remove_all(path); }
    // Binary mode keeps zeros and line ends exactly as given. The stream is a temporary, closed at
    // the end of its statement, so the file is complete before the caller hands the returned path
    // to the assembler.
    std::string write(const std::string &name, const std::string &bytes) const {
        std::ofstream(path / name, std::ios::binary) << bytes;
        return (path / name).string();
    }
};

TEST(AsmSyntax, IncludeBinaryFile) {
    Folder folder;
    // The length is given because the data ends in a zero byte; a string built from the literal
    // alone would stop after three bytes.
    folder.write("logo.bin", std::string("\x01\x02\xFF\x00", 4));
    // The binary is named without a folder and lies beside main.asm. The label on INCLUDEBIN takes
    // the address of the first byte read in, which the FDB at the end makes visible.
    std::string main = folder.write("main.asm", "        ORG 0\n        FCB $AA\nlogo    INCLUDEBIN \"logo.bin\"\n"
                                                "        FCB $BB\n        FDB logo\n");
    AsmResult r = asm_assemble_file(main, test_asm_options(0, 8));
    ASSERT_EQ(test_asm_errors(r), "");
    // AA is at 0, the file fills 1 to 4, BB is at 5, and the last two bytes are logo, $0001.
    EXPECT_EQ(test_hex(r.image), "AA 01 02 FF 00 BB 00 01");
    EXPECT_EQ(r.files.back(), (folder.path / "logo.bin").string()) << "the depfile names the binary";

    // The name is without quotes here, which INCLUDEBIN accepts as well. The message repeats it as
    // written in the source, not as a full path.
    std::string missing = folder.write("missing.asm", "        INCLUDEBIN nothing.bin\n");
    r = asm_assemble_file(missing, test_asm_options(0, 8));
    EXPECT_EQ(test_asm_errors(r), missing + ":1: cannot read binary file 'nothing.bin'\n");
    // A folder exists as a path but has no text to read, so it has to be refused with a message of
    // its own and not taken as an empty source.
    std::string folder_source = folder.write("dir.asm", "        INCLUDE \"" + folder.path.string() + "\"\n");
    r = asm_assemble_file(folder_source, test_asm_options(0, 8));
    EXPECT_EQ(test_asm_errors(r),
              folder_source + ":1: cannot read include file '" + folder.path.string() + "': it is a directory\n");
}

TEST(AsmSyntax, SizeFromTheProgram) {
    AsmOptions o;
    // The options give no base or size; both come from the ORGs and the bytes written. The higher
    // ORG comes first in the source, so taking the first ORG as the base would fail.
    o.base_from_org = true;
    AsmResult r = asm_assemble_text("s.asm", "        ORG $200\n        FCB 1\n        ORG $100\n        FCB 2\n"
                                             "        RMB 3\n",
                                    o);
    ASSERT_EQ(test_asm_errors(r), "");
    EXPECT_EQ(r.base, 0x100u);
    // $100 to $200 inclusive is $101 bytes. The second ORG goes back down, but the end stays at
    // the byte written at $200.
    EXPECT_EQ(r.image.size(), 0x101u) << "from the lowest ORG to the last byte written";
    EXPECT_EQ(r.image[0], 2);
    // An index is the address less the base: $200 - $100 is $100.
    EXPECT_EQ(r.image[0x100], 1);
}

}  // namespace

// programs/constructs.asm uses each of the forms above once; its comments show the
// bytes of every line, worked out by hand.
TEST(AsmSyntax, ProgramOfEveryConstruct) {
    AsmOptions o;
    o.base_from_org = true;
    // ASM_PROGRAMS_DIR must be a string literal from the build, because the compiler joins it to
    // the file name as adjacent literals.
    AsmResult r = asm_assemble_file(ASM_PROGRAMS_DIR "/constructs.asm", o);
    ASSERT_EQ(test_asm_errors(r), "");
    // The addresses in the comments run on without gaps from $2000 to $2042, 67 bytes in all.
    // Adding or removing a byte in the program shifts every later row, and also changes stored
    // addresses: the last row holds $2003 and $2019, the places of the first store and of the FCC
    // text.
    const std::vector<uint8_t> want = {
        0x04, 0x03, 0x0F,                          // 2000: IFDEF, IF ... ELSIF, IFEQ with @17
        0x86, 0x01, 0xB7, 0xC8, 0x80,              // 2003: store 1,$C880
        0xC6, 0x05, 0x5A, 0x26, 0xFD,              // 2008: delay 5
        0xC6, 0x06, 0x5A, 0x26, 0xFD,              // 200D: delay 6, its own .wait
        0x12, 0x20, 0xFD, 0x20, 0x01, 0x12, 0x39,  // 2012: 1, BRA 1B, BRA 1F, NOP, 1
        0x4D, 0x55, 0x4C, 0x04,                    // 2019: FCC "MUL",EOT
        0x4F, 0xCB,                                // 201D: FCS "OK"
        0x68, 0x69, 0x00,                          // 201F: FCN "hi"
        0x01, 0x02, 0x03, 0x04,                    // 2022: FQB
        0x00, 0x00, 0xAA, 0xAA,                    // 2026: RZB 2, RZB 2,$AA
        0x61, 0x09, 0x62, 0x5C, 0x0A,              // 202A: escapes
        0x01, 0x00, 0x01, 0x0F,                    // 202F: comparisons, !, ~
        0x86, 0x42, 0xCC, 0x00, 0x06, 0x34, 0x06, 0x39,  // 2033: comments without ';'
        0x20, 0x3B,                                // 203B: INCLUDE with a UTF-8 mark and CRLF
        0x51, 0x58,                                // 203D: INCLUDEBIN
        0x20, 0x03, 0x20, 0x19,                    // 203F: FDB start,text
    };
    EXPECT_EQ(r.base, 0x2000u);
    // Comparing the hex text also catches a wrong length, and a failure prints both byte sequences
    // in readable form.
    EXPECT_EQ(test_hex(r.image), test_hex(want));
}
