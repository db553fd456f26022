// The assembler's driver: reads the source and its INCLUDE files into one list of
// lines, then assembles the list pass after pass until every symbol keeps its value,
// and keeps the image, listing and errors of that last pass.
#include <cctype>
#include <fstream>
#include <sstream>

#include "tools/asm/asm_internal.h"

AsmState asm_state;

namespace {

constexpr int kMaxIncludeDepth = 16;
constexpr size_t kMaxLines = 1000000;
constexpr int kMaxPasses = 64;
constexpr int32_t kAddressLimit = 0x10000;

struct ParsedLine {
    std::string label;     // as written, without a colon
    std::string mnemonic;  // upper case
    std::string operand;   // comment removed (FCC keeps the raw rest of the line)
};

// Splits a line into label, mnemonic and operand. A label starts in column 1; a name
// further in that ends with a colon is a label too.
ParsedLine parse_line(const std::string &text) {
    ParsedLine p;
    std::string_view t = text;
    if (t.empty() || t[0] == '*' || t[0] == ';') return p;
    size_t i = 0;
    auto name_end = [&](size_t from) {
        size_t j = from;
        while (j < t.size() && !std::isspace(static_cast<unsigned char>(t[j])) && t[j] != ':' && t[j] != '=' &&
               t[j] != ';')
            ++j;
        return j;
    };
    if (!std::isspace(static_cast<unsigned char>(t[0]))) {
        i = name_end(0);
        p.label = std::string(t.substr(0, i));
        if (i < t.size() && t[i] == ':') ++i;
    }
    while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
    if (i >= t.size() || t[i] == ';') return p;
    size_t start = i;
    if (t[i] == '=') {
        i = i + 1;
    } else {
        i = name_end(i);
        if (p.label.empty() && i < t.size() && t[i] == ':') {
            p.label = std::string(t.substr(start, i - start));
            ++i;
            while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
            if (i >= t.size() || t[i] == ';') return p;
            start = i;
            i = t[i] == '=' ? i + 1 : name_end(i);
        }
    }
    p.mnemonic = asm_upper(t.substr(start, i - start));
    std::string_view rest = t.substr(i);
    if (p.mnemonic == "FCC") {
        p.operand = std::string(asm_trim(rest));
    } else {
        p.operand = std::string(asm_trim(rest.substr(0, asm_comment_start(rest))));
    }
    return p;
}

bool read_file(const std::string &path, std::string &text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return !in.bad();
}

std::string directory_of(const std::string &path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string include_name(std::string_view operand) {
    operand = asm_trim(operand);
    if (operand.size() >= 2 && ((operand[0] == '"' && operand.back() == '"') ||
                                (operand[0] == '<' && operand.back() == '>')))
        return std::string(operand.substr(1, operand.size() - 2));
    return std::string(operand);
}

void load_text(const std::string &name, const std::string &text, int depth);

// Finds and loads an INCLUDE file; errors go to the including line.
void load_include(const std::string &operand, int depth) {
    int index = static_cast<int>(asm_state.lines.size()) - 1;
    const AsmLine at = asm_state.lines[index];
    std::string name = include_name(operand);
    if (name.empty()) {
        asm_state.include_errors[index] = "missing file name after INCLUDE";
        return;
    }
    if (asm_state.lines.size() >= kMaxLines) {
        asm_state.include_errors[index] = "source too large";
        return;
    }
    if (depth >= kMaxIncludeDepth) {
        asm_state.include_errors[index] = "INCLUDE nested too deeply";
        return;
    }
    std::vector<std::string> candidates;
    if (!name.empty() && name[0] == '/') {
        candidates.push_back(name);
    } else {
        candidates.push_back(directory_of(asm_state.files[at.file]) + name);
        for (const std::string &dir : asm_state.options.include_dirs)
            candidates.push_back(dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name);
    }
    for (const std::string &path : candidates) {
        std::string text;
        if (read_file(path, text)) {
            load_text(path, text, depth + 1);
            return;
        }
    }
    asm_state.include_errors[index] = "cannot read include file '" + name + "'";
}

void load_text(const std::string &name, const std::string &text, int depth) {
    int file = static_cast<int>(asm_state.files.size());
    asm_state.files.push_back(name);
    size_t start = 0;
    int number = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        start = end + 1;
        AsmLine l{file, ++number, line};
        asm_state.lines.push_back(l);
        ParsedLine p = parse_line(line);
        if (p.mnemonic == "INCLUDE") load_include(p.operand, depth);
    }
}

struct PassOutput {
    std::vector<uint8_t> image;
    std::vector<bool> written;
    std::string listing;
};

void list_statement(PassOutput &out, const AsmLine &line, bool show_address, int64_t address,
                    const std::string &value_column) {
    const std::vector<uint8_t> &bytes = asm_state.out;
    size_t i = 0;
    do {
        std::string text = show_address ? asm_hex(address + static_cast<int64_t>(i), 4) : "    ";
        text += "  ";
        std::string column = value_column;
        for (size_t k = 0; k < 8 && i < bytes.size(); ++k, ++i) column += asm_hex(bytes[i], 2) + " ";
        column.resize(24, ' ');
        text += column;
        if (i <= 8) text += " " + line.text;
        while (!text.empty() && text.back() == ' ') text.pop_back();
        out.listing += text + "\n";
    } while (i < bytes.size());
}

// Puts the statement's bytes into the image: each must land inside it, on a byte no
// earlier statement wrote.
void place_bytes(PassOutput &out) {
    const AsmOptions &o = asm_state.options;
    bool outside = false, overlap = false;
    for (size_t i = 0; i < asm_state.out.size(); ++i) {
        int64_t address = asm_state.pc + static_cast<int64_t>(i);
        int64_t offset = address - o.base;
        if (address >= kAddressLimit || offset < 0 || offset >= static_cast<int64_t>(o.size)) {
            if (!outside)
                asm_error("code at $" + asm_hex(address, 4) + " outside the image $" + asm_hex(o.base, 4) + "-$" +
                          asm_hex(static_cast<int64_t>(o.base) + o.size - 1, 4));
            outside = true;
            continue;
        }
        if (out.written[offset]) {
            if (!overlap) asm_error("code at $" + asm_hex(address, 4) + " overlaps earlier code");
            overlap = true;
        }
        out.written[offset] = true;
        out.image[offset] = asm_state.out[i];
    }
}

// One pass over every line up to END.
void assemble_pass(PassOutput &out) {
    asm_state.pc = 0;
    asm_state.dp = -1;
    asm_state.scope.clear();
    asm_state.errors.clear();
    out.image.assign(asm_state.options.size, asm_state.options.fill);
    out.written.assign(asm_state.options.size, false);
    out.listing.clear();
    for (size_t index = 0; index < asm_state.lines.size(); ++index) {
        const AsmLine &line = asm_state.lines[index];
        asm_state.line = static_cast<int>(index);
        asm_state.line_failed = false;
        asm_state.out.clear();
        ParsedLine p = parse_line(line.text);
        AsmStatement st{p.label, p.operand, asm_state.pc, false, ""};
        const AsmDirective *directive = asm_find_directive(p.mnemonic);
        AsmLabelUse use = directive ? directive->label : LABEL_BEFORE;
        if (!p.label.empty() && use == LABEL_BEFORE) asm_define_label(p.label, asm_state.pc);
        if (directive) {
            directive->run(st);
        } else if (const AsmOp *op = asm_find_op(p.mnemonic)) {
            asm_encode(*op, p.operand);
        } else if (!p.mnemonic.empty()) {
            asm_error("unknown instruction '" + p.mnemonic + "'");
        }
        if (!p.label.empty() && use == LABEL_AFTER) {
            asm_state.pc = static_cast<int32_t>(st.next_pc);
            asm_define_label(p.label, st.next_pc);
        }
        bool show_address = (!p.label.empty() || !p.mnemonic.empty()) && st.value_column.empty();
        int64_t next_pc = st.next_pc;
        place_bytes(out);
        if (asm_state.out.size()) next_pc = asm_state.pc + static_cast<int64_t>(asm_state.out.size());
        list_statement(out, line, show_address, use == LABEL_AFTER ? next_pc : asm_state.pc, st.value_column);
        if (next_pc > kAddressLimit) {
            asm_error("address beyond $FFFF");
            next_pc = kAddressLimit;
        }
        asm_state.pc = static_cast<int32_t>(next_pc);
        if (st.end) break;
    }
}

bool same_symbols(const std::map<std::string, AsmSymbol> &a, const std::map<std::string, AsmSymbol> &b) {
    if (a.size() != b.size()) return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        if (ia->first != ib->first || ia->second.value != ib->second.value || ia->second.known != ib->second.known)
            return false;
    }
    return true;
}

// Names the first symbol (or, failing that, the first statement) that still changed
// in the last pass, at the line that defines it.
std::string unsettled_error(const std::map<std::string, AsmSymbol> &previous, const std::vector<int> &previous_levels) {
    int line = -1;
    std::string what = "operand size does not settle";
    for (const auto &[name, sym] : asm_state.symbols) {
        auto old = previous.find(name);
        bool changed = old == previous.end() || old->second.value != sym.value || old->second.known != sym.known;
        if (changed && (line < 0 || sym.line < line)) {
            line = sym.line;
            what = "value of '" + name + "' does not settle";
        }
    }
    for (size_t i = 0; line < 0 && i < asm_state.levels.size(); ++i)
        if (i >= previous_levels.size() || previous_levels[i] != asm_state.levels[i]) line = static_cast<int>(i);
    if (line < 0) line = 0;
    if (asm_state.lines.empty()) return asm_state.files[0] + ": " + what;
    const AsmLine &at = asm_state.lines[line];
    return asm_state.files[at.file] + ":" + std::to_string(at.number) + ": " + what;
}

std::string symbol_table() {
    std::string s;
    for (const auto &[name, sym] : asm_state.symbols) s += name + " $" + asm_hex(sym.value, sym.value > 0xFFFF || sym.value < 0 ? 8 : 4) + "\n";
    return s;
}

AsmResult assemble_loaded() {
    AsmResult result;
    const AsmOptions &o = asm_state.options;
    if (static_cast<uint64_t>(o.base) + o.size > static_cast<uint64_t>(kAddressLimit)) {
        result.errors.push_back(asm_state.files[0] + ": image $" + asm_hex(o.base, 4) + " + " + std::to_string(o.size) +
                                " bytes goes beyond $FFFF");
        return result;
    }
    asm_state.levels.assign(asm_state.lines.size(), 0);
    PassOutput out;
    std::map<std::string, AsmSymbol> previous;
    std::vector<int> previous_levels;
    std::string unsettled;
    for (asm_state.pass = 1; asm_state.pass <= kMaxPasses; ++asm_state.pass) {
        assemble_pass(out);
        if (asm_state.pass >= 2 && same_symbols(previous, asm_state.symbols) && previous_levels == asm_state.levels)
            break;
        if (asm_state.pass == kMaxPasses) unsettled = unsettled_error(previous, previous_levels);
        previous = asm_state.symbols;
        previous_levels = asm_state.levels;
    }
    result.errors = asm_state.errors;
    if (!unsettled.empty()) result.errors.push_back(unsettled);
    result.files = asm_state.files;
    result.image = std::move(out.image);
    result.listing = std::move(out.listing);
    result.symbols = symbol_table();
    return result;
}

void reset_state(const AsmOptions &options) {
    asm_state = AsmState{};
    asm_state.options = options;
}

}  // namespace

void asm_error(const std::string &message) {
    if (asm_state.line_failed) return;
    asm_state.line_failed = true;
    const AsmLine &line = asm_state.lines[asm_state.line];
    asm_state.errors.push_back(asm_state.files[line.file] + ":" + std::to_string(line.number) + ": " + message);
}

AsmResult asm_assemble_text(const std::string &name, const std::string &text, const AsmOptions &options) {
    reset_state(options);
    load_text(name, text, 0);
    return assemble_loaded();
}

AsmResult asm_assemble_file(const std::string &path, const AsmOptions &options) {
    reset_state(options);
    std::string text;
    if (!read_file(path, text)) {
        AsmResult result;
        result.errors.push_back(path + ": cannot read the source file");
        return result;
    }
    load_text(path, text, 0);
    return assemble_loaded();
}

std::string asm_cpp_source(const std::vector<uint8_t> &image, const std::string &name,
                           const std::string &source_name) {
    std::string s = "// Generated by quenrix-asm from " + source_name + "; edit the source, not this file.\n";
    std::string size = std::to_string(image.size());
    if (name == "builtin_rom") {
        s += "#include \"data/builtin_rom.h\"\n\n";
    } else {
        // The declaration gives the constant external linkage.
        s += "#include <cstdint>\n\nextern const uint8_t " + name + "[" + size + "];\n";
    }
    s += "const uint8_t " + name + "[" + size + "] = {\n";
    for (size_t i = 0; i < image.size(); i += 16) {
        s += "   ";
        for (size_t k = i; k < i + 16 && k < image.size(); ++k) s += " 0x" + asm_hex(image[k], 2) + ",";
        s += "\n";
    }
    s += "};\n";
    return s;
}
