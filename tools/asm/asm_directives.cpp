// The directives: what each does to the address counter, the symbol table and the
// bytes of its statement, in one table.
#include <climits>
#include <cstdint>

#include "tools/asm/asm_internal.h"

namespace {

constexpr int64_t kAddressLimit = 0x10000;

void define_symbol(const std::string &written, AsmValue value, bool set = false) {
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
    if (it != asm_state.symbols.end() && it->second.pass == asm_state.pass && !(set && it->second.set)) {
        const AsmLine &first = asm_state.lines[it->second.line];
        asm_error("symbol '" + written + "' already defined at " + asm_state.files[first.file] + ":" +
                  std::to_string(first.number));
        return;
    }
    asm_state.symbols[name] = {static_cast<int32_t>(value.v), value.known, asm_state.pass, asm_state.line, set};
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

// Values of width bytes each (1, 2 or 4), big-endian; bytes also take "strings".
void data_bytes(std::string_view operand, int width) {
    if (operand.empty()) {
        asm_error("missing operand");
        return;
    }
    for (std::string_view item : asm_split_commas(operand)) {
        if (width == 1 && item.size() >= 2 && item[0] == '"' && item.back() == '"') {
            asm_string_bytes(item, asm_state.out);
            continue;
        }
        AsmValue v;
        asm_eval(item, v);
        int64_t low = width == 1 ? -128 : width == 2 ? -32768 : INT32_MIN;
        int64_t high = width == 1 ? 255 : width == 2 ? 65535 : UINT32_MAX;
        if (v.known && (v.v < low || v.v > high)) {
            asm_error("value " + std::to_string(v.v) + " does not fit in " + std::to_string(width * 8) + " bits");
        }
        for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
            asm_state.out.push_back(static_cast<uint8_t>((v.v >> shift) & 0xFF));
    }
}

// The index after a "string" that starts at 0, or npos when it does not end.
size_t quoted_end(std::string_view text) {
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] == '\\') ++i;
        else if (text[i] == '"') return i + 1;
    }
    return std::string_view::npos;
}

// FCC, FCS and FCN: a string between two equal delimiters ("..." with escapes), then
// any values after a comma. FCS sets bit 7 of the string's last character, FCN ends
// the whole with a zero byte.
void string_data(std::string_view operand, const char *name) {
    if (operand.empty()) {
        asm_error("missing string");
        return;
    }
    char delimiter = operand[0];
    size_t end = delimiter == '"' ? quoted_end(operand) : operand.find(delimiter, 1);
    if (end == std::string_view::npos) {
        asm_error("missing closing " + std::string(1, delimiter) + " in " + name);
        return;
    }
    if (delimiter == '"') {
        if (!asm_string_bytes(operand.substr(0, end), asm_state.out)) return;
    } else {
        for (char c : operand.substr(1, end - 1)) asm_state.out.push_back(static_cast<uint8_t>(c));
        ++end;
    }
    size_t characters = asm_state.out.size();
    std::string_view rest = asm_trim(operand.substr(end));
    if (!rest.empty() && rest[0] != ',') {
        asm_error("unexpected '" + std::string(rest) + "' after " + name + " string");
        return;
    }
    if (!rest.empty()) data_bytes(asm_trim(rest.substr(1)), 1);
    if (std::string_view(name) == "FCS") {
        if (characters == 0) asm_error("FCS needs at least one character");
        else asm_state.out[characters - 1] |= 0x80;
    }
    if (std::string_view(name) == "FCN") asm_state.out.push_back(0);
}

void equate(AsmStatement &s, bool set) {
    if (s.label.empty()) {
        asm_error(std::string(set ? "SET" : "EQU") + " needs a label");
        return;
    }
    AsmValue v;
    asm_eval(s.operand, v);
    define_symbol(s.label, v, set);
    s.value_column = "= " + asm_hex(v.v, 4) + "  ";
}

void directive_equ(AsmStatement &s) { equate(s, false); }
void directive_set(AsmStatement &s) { equate(s, true); }

void directive_org(AsmStatement &s) {
    int64_t v;
    if (!known_value(s.operand, 0, 0xFFFF, v)) return;
    s.next_pc = v;
    if (v < asm_state.lowest_org) asm_state.lowest_org = static_cast<int32_t>(v);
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
void directive_fqb(AsmStatement &s) { data_bytes(s.operand, 4); }
void directive_fcc(AsmStatement &s) { string_data(s.operand, "FCC"); }
void directive_fcs(AsmStatement &s) { string_data(s.operand, "FCS"); }
void directive_fcn(AsmStatement &s) { string_data(s.operand, "FCN"); }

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

// RZB count[,value]: count bytes of zero (or of the value).
void directive_rzb(AsmStatement &s) {
    std::vector<std::string_view> parts = asm_split_commas(s.operand);
    int64_t count, value = 0;
    if (parts.size() > 2) {
        asm_error("RZB takes a count and an optional value");
        return;
    }
    if (known_value(parts[0], 0, kAddressLimit, count) && (parts.size() < 2 || known_value(parts[1], -128, 255, value)))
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

void directive_includebin(AsmStatement &s) {
    directive_include(s);
    auto bytes = asm_state.binaries.find(asm_state.line);
    if (bytes != asm_state.binaries.end()) asm_state.out.assign(bytes->second.begin(), bytes->second.end());
}

// ERROR "message": the source itself says it cannot be assembled as it stands.
void directive_error(AsmStatement &s) {
    std::string_view message = s.operand;
    if (message.size() >= 2 && (message[0] == '"' || message[0] == '\'') && message.back() == message[0])
        message = message.substr(1, message.size() - 2);
    asm_error(message.empty() ? "ERROR" : std::string(message));
}

// Listing control and titles of other assemblers: nothing to do for a raw image.
void directive_ignored(AsmStatement &) {}

// The operand (a start address in some sources) is not needed for a raw image.
void directive_end(AsmStatement &s) { s.end = true; }

const AsmDirective kDirectives[] = {
    {"ORG", directive_org, LABEL_AFTER},
    {"EQU", directive_equ, LABEL_OWN},
    {"=", directive_equ, LABEL_OWN},
    {"SETDP", directive_setdp, LABEL_BEFORE},
    {"FCB", directive_fcb, LABEL_BEFORE},
    {"FDB", directive_fdb, LABEL_BEFORE},
    {"FQB", directive_fqb, LABEL_BEFORE},
    {"FCC", directive_fcc, LABEL_BEFORE},
    {"FCS", directive_fcs, LABEL_BEFORE},
    {"FCN", directive_fcn, LABEL_BEFORE},
    {"FILL", directive_fill, LABEL_BEFORE},
    {"RZB", directive_rzb, LABEL_BEFORE},
    {"ZMB", directive_rzb, LABEL_BEFORE},
    {"BSZ", directive_rzb, LABEL_BEFORE},
    {"RMB", directive_rmb, LABEL_BEFORE},
    {"SET", directive_set, LABEL_OWN},
    {"ALIGN", directive_align, LABEL_AFTER},
    {"INCLUDE", directive_include, LABEL_BEFORE},
    {"INCLUDEBIN", directive_includebin, LABEL_BEFORE},
    {"ERROR", directive_error, LABEL_BEFORE},
    {"ERR", directive_error, LABEL_BEFORE},
    {"END", directive_end, LABEL_BEFORE},
    {"OPT", directive_ignored, LABEL_BEFORE},
    {"NAM", directive_ignored, LABEL_BEFORE},
    {"TTL", directive_ignored, LABEL_BEFORE},
    {"TITLE", directive_ignored, LABEL_BEFORE},
    {"PAGE", directive_ignored, LABEL_BEFORE},
    {"EJECT", directive_ignored, LABEL_BEFORE},
    {"SPC", directive_ignored, LABEL_BEFORE},
    {"LIST", directive_ignored, LABEL_BEFORE},
    {"NOLIST", directive_ignored, LABEL_BEFORE},
};

}  // namespace

const AsmDirective *asm_find_directive(const std::string &upper_name) {
    for (const AsmDirective &d : kDirectives)
        if (upper_name == d.name) return &d;
    return nullptr;
}

void asm_define_label(const std::string &label, int64_t address) {
    if (label.find_first_not_of("0123456789") == std::string::npos && label.size() <= 9) {
        asm_state.numeric[std::stoi(label)].push_back({asm_state.statement - 1, static_cast<int32_t>(address)});
        return;
    }
    define_symbol(label, {address, true});
    // An ordinary label naming an address starts the scope of the local labels after it.
    if (label[0] != '.' && label[0] != '@') asm_state.scope = label;
}

AsmValue asm_numeric_label(int number, bool forward) {
    int current = asm_state.statement - 1;
    if (!forward) {
        auto it = asm_state.numeric.find(number);
        if (it != asm_state.numeric.end() && !it->second.empty()) return {it->second.back().address, true};
        asm_error("no local label " + std::to_string(number) + " before " + std::to_string(number) + "B");
        return {0, false};
    }
    // Ahead of this statement: where the pass before placed it.
    auto it = asm_state.numeric_before.find(number);
    if (it != asm_state.numeric_before.end())
        for (const AsmNumericLabel &l : it->second)
            if (l.statement > current) return {l.address, true};
    asm_error("no local label " + std::to_string(number) + " after " + std::to_string(number) + "F");
    return {0, false};
}
