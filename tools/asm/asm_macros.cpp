// Macro expansion: each body line with the call's arguments in place of \1 to \9 and
// of the named parameters (\name), and \@ replaced by a number of its own for every
// expansion. Local labels (.name, @name) inside an expansion belong to it alone, so a
// macro can be called many times.
#include <cctype>

#include "tools/asm/asm_internal.h"

namespace {

constexpr int kMaxMacroDepth = 16;
// Lines all expansions of one pass may give: calls nested 16 deep can otherwise
// multiply without bound.
constexpr int kMaxExpandedLines = 1000000;

std::string substitute(const std::string &text, const std::vector<std::string_view> &args,
                       const std::vector<std::string> &params, int expansion) {
    std::string s;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            s += text[i];
            continue;
        }
        char c = text[i + 1];
        if (c >= '1' && c <= '9') {
            size_t n = static_cast<size_t>(c - '1');
            if (n < args.size()) s += args[n];
            ++i;
            continue;
        }
        if (c == '@') {
            s += std::to_string(expansion);
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < text.size() && asm_is_symbol_char(text[end])) ++end;
        std::string name = asm_upper(std::string_view(text).substr(i + 1, end - i - 1));
        bool found = false;
        for (size_t k = 0; k < params.size() && !found; ++k) {
            if (asm_upper(params[k]) != name || name.empty()) continue;
            if (k < args.size()) s += args[k];
            found = true;
        }
        if (found) {
            i = end - 1;
        } else {
            s += text[i];
        }
    }
    return s;
}

}  // namespace

void asm_expand(const AsmMacro &macro, const std::string &name, std::string_view arguments,
                void (*run)(const std::string &text)) {
    // Either limit ends the whole outermost expansion, with one error.
    if (asm_state.macro_depth >= kMaxMacroDepth || asm_state.expanded_lines > kMaxExpandedLines) {
        asm_error(asm_state.macro_depth >= kMaxMacroDepth ? "macro calls nested too deeply" : "macro expansions too long");
        asm_state.expansion_failed = true;
        return;
    }
    std::vector<std::string_view> args;
    if (!asm_trim(arguments).empty()) args = asm_split_commas(arguments);
    int expansion = ++asm_state.expansions;
    int call = asm_state.line;
    bool outermost = asm_state.call_line < 0;
    if (outermost) {
        asm_state.call_line = call;
        asm_state.macro_name = name;
    }
    std::string scope = asm_state.scope;
    // '#' cannot be written in a symbol, so these names clash with no label.
    asm_state.scope = name + "#" + std::to_string(expansion);
    size_t conditions = asm_state.conditions.size();
    ++asm_state.macro_depth;
    for (int line = macro.first; line < macro.end && !asm_state.expansion_failed; ++line) {
        if (asm_state.too_many && asm_state.pass >= 2) break;
        if (++asm_state.expanded_lines > kMaxExpandedLines) {
            asm_state.line = call;
            asm_error("macro expansions too long");
            asm_state.expansion_failed = true;
            break;
        }
        asm_state.line = line;
        run(substitute(asm_state.lines[line].text, args, macro.params, expansion));
    }
    --asm_state.macro_depth;
    asm_state.line = call;
    if (asm_state.conditions.size() > conditions) {
        asm_state.line_failed = false;
        asm_error("IF without ENDIF");
        asm_state.conditions.resize(conditions);
    }
    asm_state.scope = scope;
    if (outermost) {
        asm_state.call_line = -1;
        asm_state.expansion_failed = false;
    }
}
