// The directives: what each does to the address counter, the symbol table and the
// bytes of its statement, in one table.
#include "tools/asm/asm_internal.h"

namespace {

constexpr int64_t kAddressLimit = 0x10000;

void define_symbol(const std::string &written, AsmValue value) {
    if (!asm_is_symbol_start(written[0])) {
        asm_error("bad symbol name '" + written + "'");
        return;
    }
    for (char c : written) {
        if (!asm_is_symbol_char(c)) {
            asm_error("bad symbol name '" + written + "'");
            return;
        }
    }
    std::string name = asm_symbol_name(written);
    auto it = asm_state.symbols.find(name);
    if (it != asm_state.symbols.end() && it->second.pass == asm_state.pass) {
        const AsmLine &first = asm_state.lines[it->second.line];
        asm_error("symbol '" + written + "' already defined at " + asm_state.files[first.file] + ":" +
                  std::to_string(first.number));
        return;
    }
    asm_state.symbols[name] = {static_cast<int32_t>(value.v), value.known, asm_state.pass, asm_state.line};
}


// Evaluates an expression that must have a value now (ORG, RMB and the like).
bool known_value(std::string_view text, int64_t low, int64_t high, int64_t &out) {
    AsmValue v;
    if (!asm_eval(text, v) || !v.known) return false;
    if (v.v < low || v.v > high) {
        asm_error("value " + std::to_string(v.v) + " out of range " + std::to_string(low) + " to " +
                  std::to_string(high));
        return false;
    }
    out = v.v;
    return true;
}

void data_bytes(std::string_view operand, int width) {
    if (operand.empty()) {
        asm_error("missing operand");
        return;
    }
    for (std::string_view item : asm_split_commas(operand)) {
        if (width == 1 && item.size() >= 2 && item[0] == '"' && item.back() == '"') {
            for (char c : item.substr(1, item.size() - 2)) asm_state.out.push_back(static_cast<uint8_t>(c));
            continue;
        }
        AsmValue v;
        asm_eval(item, v);
        int64_t low = width == 1 ? -128 : -32768, high = width == 1 ? 255 : 65535;
        if (v.known && (v.v < low || v.v > high)) {
            asm_error("value " + std::to_string(v.v) + " does not fit in " + std::to_string(width * 8) + " bits");
        }
        if (width == 2) asm_state.out.push_back(static_cast<uint8_t>((v.v >> 8) & 0xFF));
        asm_state.out.push_back(static_cast<uint8_t>(v.v & 0xFF));
    }
}

void fcc(std::string_view operand) {
    if (operand.empty()) {
        asm_error("missing string");
        return;
    }
    char delimiter = operand[0];
    size_t end = operand.find(delimiter, 1);
    if (end == std::string_view::npos) {
        asm_error("missing closing " + std::string(1, delimiter) + " in FCC");
        return;
    }
    std::string_view rest = asm_trim(operand.substr(end + 1));
    if (!rest.empty() && rest[0] != ';') {
        asm_error("unexpected '" + std::string(rest) + "' after FCC string");
        return;
    }
    for (char c : operand.substr(1, end - 1)) asm_state.out.push_back(static_cast<uint8_t>(c));
}

void directive_equ(AsmStatement &s) {
    if (s.label.empty()) {
        asm_error("EQU needs a label");
        return;
    }
    AsmValue v;
    asm_eval(s.operand, v);
    define_symbol(s.label, v);
    s.value_column = "= " + asm_hex(v.v, 4) + "  ";
}

void directive_org(AsmStatement &s) {
    int64_t v;
    if (known_value(s.operand, 0, 0xFFFF, v)) s.next_pc = v;
}

// The page number, or an address on the page's first byte ($D000 for $D0).
void directive_setdp(AsmStatement &s) {
    int64_t v;
    asm_state.dp = -1;
    if (!known_value(s.operand, 0, 0xFFFF, v)) return;
    if (v <= 0xFF) asm_state.dp = static_cast<int>(v);
    else if ((v & 0xFF) == 0) asm_state.dp = static_cast<int>(v >> 8);
    else asm_error("SETDP takes a page (0 to 255) or the address of its first byte");
}

void directive_fcb(AsmStatement &s) { data_bytes(s.operand, 1); }
void directive_fdb(AsmStatement &s) { data_bytes(s.operand, 2); }
void directive_fcc(AsmStatement &s) { fcc(s.operand); }

void directive_fill(AsmStatement &s) {
    std::vector<std::string_view> parts = asm_split_commas(s.operand);
    int64_t value, count;
    if (parts.size() != 2) {
        asm_error("FILL needs a value and a count");
        return;
    }
    if (known_value(parts[0], -128, 255, value) && known_value(parts[1], 0, kAddressLimit, count))
        asm_state.out.assign(static_cast<size_t>(count), static_cast<uint8_t>(value & 0xFF));
}

void directive_rmb(AsmStatement &s) {
    int64_t v;
    if (known_value(s.operand, 0, kAddressLimit, v)) s.next_pc = asm_state.pc + v;
}

void directive_align(AsmStatement &s) {
    int64_t v;
    if (known_value(s.operand, 1, kAddressLimit, v)) s.next_pc = (asm_state.pc + v - 1) / v * v;
}

// The file was read with the source; all that is left is its reading error, if any.
void directive_include(AsmStatement &) {
    auto failed = asm_state.include_errors.find(asm_state.line);
    if (failed != asm_state.include_errors.end()) asm_error(failed->second);
}

// The operand (a start address in some sources) is not needed for a raw image.
void directive_end(AsmStatement &s) { s.end = true; }

const AsmDirective kDirectives[] = {
    {"ORG", directive_org, LABEL_AFTER},
    {"EQU", directive_equ, LABEL_OWN},
    {"=", directive_equ, LABEL_OWN},
    {"SETDP", directive_setdp, LABEL_BEFORE},
    {"FCB", directive_fcb, LABEL_BEFORE},
    {"FDB", directive_fdb, LABEL_BEFORE},
    {"FCC", directive_fcc, LABEL_BEFORE},
    {"FILL", directive_fill, LABEL_BEFORE},
    {"RMB", directive_rmb, LABEL_BEFORE},
    {"ALIGN", directive_align, LABEL_AFTER},
    {"INCLUDE", directive_include, LABEL_BEFORE},
    {"END", directive_end, LABEL_BEFORE},
};

}  // namespace

const AsmDirective *asm_find_directive(const std::string &upper_name) {
    for (const AsmDirective &d : kDirectives)
        if (upper_name == d.name) return &d;
    return nullptr;
}

void asm_define_label(const std::string &label, int64_t address) {
    define_symbol(label, {address, true});
    // An ordinary label naming an address starts the scope of the local labels after it.
    if (label[0] != '.' && label[0] != '@') asm_state.scope = label;
}
