// Sources stitched together from assembler tokens at random (fixed seed): whatever
// comes in, the assembler ends with either a full image or file:line errors, and the
// same text always gives the same result. Under the sanitizer builds this is also
// the check for out-of-bounds reads and undefined arithmetic on odd input.
#include <gtest/gtest.h>

#include <random>

#include "tests/asm/asm_fixture.h"

namespace {

// "f.asm:N: message" or "f.asm: message".
bool well_formed_error(const std::string &e) {
    const std::string file = "f.asm";
    if (e.compare(0, file.size(), file) != 0) return false;
    size_t i = file.size();
    if (i < e.size() && e[i] == ':') ++i;
    size_t digits = i;
    while (i < e.size() && e[i] >= '0' && e[i] <= '9') ++i;
    if (i > digits) {
        if (i >= e.size() || e[i] != ':') return false;
        ++i;
    }
    return i + 1 < e.size() && e[i] == ' ';
}

const char *const kPieces[] = {
    "LDA", "#", "$", "0x", "%", "'", "\"", ",", "X", "Y", "PCR", "[", "]", "(", ")", "+", "-", "--", "++", "*",
    "/", "<", ">", "<<", ">>", "~", "&", "|", "^", ";", " ", "\t", "\n", "lab", ".l", "@m", ":", "=", "EQU",
    "ORG", "FCC", "FCB", "FDB", "FILL", "RMB", "ALIGN", "SETDP", "END", "PSHS", "TFR", "A", "B", "D", "PC",
    "BRA", "LBRA", "1", "0", "65535", "99999999999", "128", "-129", "LEAX", "JMP", "NOP", "\n        ",
    "\nlab", "\n.l", "S", "U", "CC", "DP", "'a'", "\r\n", "INCLUDE",
    "\n        IF ", "\n        ELSE", "\n        ENDIF", "IFDEF", "ELSIF", "\nm       MACRO", "\n        ENDM",
    "\n        m ", "\\1", "\\@", "\\x", "SET", "FCS", "FCN", "FQB", "RZB", "1B", "1F", "\n1", "==", "&&", "!",
    "@7", "ERROR", "\"a\\\"\"", "'\\n'",
};

TEST(AsmRobustness, RandomSourcesEndInAnImageOrErrors) {
    std::mt19937 rng(6809);
    AsmOptions o = test_asm_options(0, 0x800, 0x5A);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        int pieces = static_cast<int>(rng() % 60);
        for (int i = 0; i < pieces; ++i) text += kPieces[rng() % (sizeof kPieces / sizeof kPieces[0])];
        if (!text.empty() && rng() % 3 == 0) text[rng() % text.size()] = static_cast<char>(rng());
        AsmResult first = asm_assemble_text("f.asm", text, o);
        AsmResult again = asm_assemble_text("f.asm", text, o);
        ASSERT_EQ(first.errors, again.errors) << "round " << round << ": " << text;
        ASSERT_EQ(first.image, again.image) << "round " << round << ": " << text;
        if (first.errors.empty()) {
            ASSERT_EQ(first.image.size(), o.size) << "round " << round << ": " << text;
        }
        for (const std::string &e : first.errors)
            ASSERT_TRUE(well_formed_error(e)) << "round " << round << ": " << e;
    }
}

}  // namespace
