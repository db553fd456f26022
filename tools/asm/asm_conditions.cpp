// Conditional assembly: IF and its kin choose which lines a pass assembles. Lines of a
// branch not taken are still read for the IFs and ENDIFs nested in them.
#include "tools/asm/asm_internal.h"

namespace {

enum Test { TEST_NONZERO, TEST_ZERO, TEST_POSITIVE, TEST_NOT_NEGATIVE, TEST_NEGATIVE, TEST_NOT_POSITIVE,
            TEST_DEFINED, TEST_UNDEFINED };

struct ConditionalIf {
    const char *name;
    Test test;
};
const ConditionalIf kIfs[] = {
    {"IF", TEST_NONZERO},  {"IFNE", TEST_NONZERO},        {"IFEQ", TEST_ZERO},
    {"IFGT", TEST_POSITIVE}, {"IFGE", TEST_NOT_NEGATIVE}, {"IFLT", TEST_NEGATIVE},
    {"IFLE", TEST_NOT_POSITIVE}, {"IFDEF", TEST_DEFINED}, {"IFNDEF", TEST_UNDEFINED},
};

// A symbol is defined for IFDEF once a line before this one in the same pass defined
// it, so that every pass takes the same branch.
bool defined(std::string_view written) {
    written = asm_trim(written);
    if (written.empty()) {
        asm_error("missing symbol name");
        return false;
    }
    auto it = asm_state.symbols.find(asm_symbol_name(written));
    return (it != asm_state.symbols.end() && it->second.pass == asm_state.pass) ||
           asm_state.macros.count(asm_upper(written));
}

bool holds(Test test, std::string_view operand) {
    if (test == TEST_DEFINED) return defined(operand);
    if (test == TEST_UNDEFINED) return !defined(operand);
    AsmValue v;
    if (!asm_eval(operand, v) || !v.known) return false;
    switch (test) {
    case TEST_ZERO: return v.v == 0;
    case TEST_POSITIVE: return v.v > 0;
    case TEST_NOT_NEGATIVE: return v.v >= 0;
    case TEST_NEGATIVE: return v.v < 0;
    case TEST_NOT_POSITIVE: return v.v <= 0;
    default: return v.v != 0;
    }
}

}  // namespace

bool asm_assembling() { return asm_state.conditions.empty() || asm_state.conditions.back().active; }

bool asm_condition(const AsmParsed &p) {
    std::vector<AsmCondition> &stack = asm_state.conditions;
    for (const ConditionalIf &c : kIfs) {
        if (p.mnemonic != c.name) continue;
        bool parent = asm_assembling();
        bool taken = parent && holds(c.test, p.operand);
        stack.push_back({parent, taken, taken, false, asm_state.line});
        return true;
    }
    bool is_else = p.mnemonic == "ELSE", is_elsif = p.mnemonic == "ELSIF" || p.mnemonic == "ELSEIF";
    if (is_else || is_elsif) {
        if (stack.empty()) {
            asm_error(p.mnemonic + " without IF");
            return true;
        }
        AsmCondition &top = stack.back();
        if (top.else_seen) {
            if (top.parent) asm_error(p.mnemonic + " after ELSE");
            top.active = false;
            return true;
        }
        bool open = top.parent && !top.taken;
        top.active = open && (is_else || holds(TEST_NONZERO, p.operand));
        top.taken = top.taken || top.active;
        top.else_seen = is_else;
        return true;
    }
    if (p.mnemonic == "ENDIF" || p.mnemonic == "ENDC") {
        if (stack.empty()) asm_error(p.mnemonic + " without IF");
        else stack.pop_back();
        return true;
    }
    return false;
}
