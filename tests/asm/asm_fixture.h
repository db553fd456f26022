// Small helpers for the assembler's tests: assemble a few lines held in a string,
// look symbols up, read the bytes a statement produced.
#pragma once
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "tools/asm/asm.h"

inline AsmOptions test_asm_options(uint32_t base, uint32_t size, uint8_t fill = 0) {
    AsmOptions o;
    o.base = base;
    o.size = size;
    o.fill = fill;
    return o;
}

// The value of a symbol in a result's symbol table, or -1 when it is not there.
inline int64_t test_asm_symbol(const AsmResult &r, const std::string &name) {
    std::istringstream in(r.symbols);
    std::string n, v;
    while (in >> n >> v)
        if (n == name) return std::stoll(v.substr(1), nullptr, 16);
    return -1;
}

inline std::string test_asm_errors(const AsmResult &r) {
    std::string s;
    for (const std::string &e : r.errors) s += e + "\n";
    return s;
}

inline std::string test_hex(const std::vector<uint8_t> &bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string s;
    for (uint8_t b : bytes) {
        if (!s.empty()) s += ' ';
        s += kDigits[b >> 4];
        s += kDigits[b & 15];
    }
    return s;
}

// Assembles one statement at 0x4000 (with the given lines before it) and returns the
// bytes it produced; errors go to *errors.
inline std::vector<uint8_t> test_asm_line(const std::string &line, std::string *errors,
                                          const std::string &before = "") {
    std::string text = "        ORG $4000\n" + before + line + "\nasm_test_end\n";
    AsmResult r = asm_assemble_text("line.asm", text, test_asm_options(0x4000, 0x100));
    *errors = test_asm_errors(r);
    int64_t end = test_asm_symbol(r, "asm_test_end");
    if (!r.errors.empty() || end < 0x4000) return {};
    return std::vector<uint8_t>(r.image.begin(), r.image.begin() + (end - 0x4000));
}
