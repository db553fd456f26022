// The assembler's driver: assembles the list of source lines pass after pass until
// every symbol keeps its value, and keeps the image, listing and errors of that last
// pass. Within a pass each line goes through the conditionals, then macro definitions
// and calls, then the directives and instructions.
#include <cctype>

#include "tools/asm/asm_internal.h"

// Turns assembly source text into a memory image, a listing, a symbol table and a list of errors,
// and can print an image as a C++ array. The code here shares one global state: an entry point
// resets it, loads the source into it, then repeats passes over the loaded lines. A pass parses a
// line, runs it as a statement, places its bytes and lists it, and macro calls feed their expanded
// lines back through the same statement code. The order reset, load, assemble matters, and because
// the state is global only one assembly can be in progress at a time.
AsmState asm_state;

namespace {

// Ends the search when sizes and addresses keep chasing each other; reaching this pass without a
// stable result becomes an error.
constexpr int kMaxPasses = 64;
// One past the last address, $FFFF. The program counter may rest on this value after a byte at
// $FFFF, but no byte may be placed there.
constexpr int32_t kAddressLimit = 0x10000;

// Mnemonics that take no operand: whatever follows them is a comment.
const char *const kNoOperand[] = {"ELSE", "ENDIF", "ENDC", "ENDM", "LIST", "NOLIST", "PAGE", "EJECT"};
// Mnemonics whose operand is free text up to a ';'.
const char *const kTextOperand[] = {"ERROR", "ERR", "OPT", "NAM", "TTL", "TITLE", "SPC"};
// Strings with values after them: the delimiter is any character.
bool is_string_directive(const std::string &m) { return m == "FCC" || m == "FCS" || m == "FCN"; }

// The comparison is case sensitive and the tables are in capitals, so the caller must pass a
// mnemonic already in capitals, as asm_parse_line does.
bool listed(const char *const *names, size_t count, const std::string &m) {
    for (size_t i = 0; i < count; ++i)
        if (m == names[i]) return true;
    return false;
}

// Separates the operand from the comment after it. Where a comment begins depends on the mnemonic,
// so the special cases are tried first and the general rule of asm_comment_start comes last. A
// string opened by a double quote also takes the general rule.
std::string operand_of(const std::string &mnemonic, std::string_view rest) {
    const AsmOp *op = asm_find_op(mnemonic);
    if ((op && op->kind == ASM_INHERENT) || listed(kNoOperand, std::size(kNoOperand), mnemonic)) return "";
    rest = asm_trim(rest);
    if (listed(kTextOperand, std::size(kTextOperand), mnemonic)) {
        size_t i = 0;
        while (i < rest.size() && rest[i] != ';') i = rest[i] == '"' ? asm_skip_quoted(rest, i) : i + 1;
        return std::string(asm_trim(rest.substr(0, i)));
    }
    if (is_string_directive(mnemonic) && !rest.empty() && rest[0] != '"') {
        // /text/: the string ends at the same character; values after a comma, or a
        // comment, may follow.
        size_t close = rest.find(rest[0], 1);
        // With no closing delimiter there is no telling where a comment would start, so the whole
        // text is kept as the operand.
        if (close == std::string_view::npos) return std::string(rest);
        std::string_view tail = rest.substr(close + 1);
        // For "/AB/ note" the tail starts with a space, so end is 0 and the operand is "/AB/". For
        // "/AB/,13" the tail starts with a comma, so the values are kept up to where
        // asm_comment_start finds a comment.
        bool comment = tail.empty() || std::isspace(static_cast<unsigned char>(tail[0])) || tail[0] == ';';
        size_t end = comment ? 0 : asm_comment_start(tail);
        return std::string(rest.substr(0, close + 1)) + std::string(asm_trim(tail.substr(0, end)));
    }
    return std::string(asm_trim(rest.substr(0, asm_comment_start(rest))));
}

// What one pass produces. The flags in written run parallel to image, because a byte equal to the
// fill value cannot otherwise be told from an untouched one; overlap detection and cut_image both
// depend on them.
struct PassOutput {
    std::vector<uint8_t> image;
    std::vector<bool> written;
    std::string listing;
};

// Points at the output owned by assemble_loaded and is set at the start of a pass. list_statement
// and place_bytes use it without a check, so they may only be called during a pass.
PassOutput *pass_out;

// Appends a statement to the listing, eight bytes to a row. The loop tests at its end so that a
// statement without bytes still gets one row.
void list_statement(const std::string &source, bool show_address, int64_t address, const std::string &value_column) {
    const std::vector<uint8_t> &bytes = asm_state.out;
    size_t i = 0;
    do {
        std::string text = show_address ? asm_hex(address + static_cast<int64_t>(i), 4) : "    ";
        text += "  ";
        std::string column = value_column;
        for (size_t k = 0; k < 8 && i < bytes.size(); ++k, ++i) column += asm_hex(bytes[i], 2) + " ";
        // Eight bytes of two digits and a space fill exactly 24 columns, which keeps the cycles
        // and source aligned; a longer column is cut here.
        column.resize(24, ' ');
        text += column;
        // True only on the first row. With 10 bytes, i is 8 after the first row and 10 after the
        // second, so the continuation row shows just its address and bytes.
        if (i <= 8) {
            std::string cycles = asm_state.cycles;
            cycles.resize(5, ' ');
            text += cycles + " " + source;
        }
        while (!text.empty() && text.back() == ' ') text.pop_back();
        pass_out->listing += text + "\n";
    } while (i < bytes.size());
}

// The offset in the pass's image of an address. Without a size the image holds the
// whole address space and is cut to what was written at the end.
int64_t image_offset(int64_t address) {
    // The result is negative for an address below the base; place_bytes tests for that before it
    // indexes the image.
    const AsmOptions &o = asm_state.options;
    return o.size == 0 && o.base_from_org ? address : address - o.base;
}

// Puts the statement's bytes into the image: each must land inside it, on a byte no
// earlier statement wrote.
void place_bytes() {
    const AsmOptions &o = asm_state.options;
    PassOutput &out = *pass_out;
    bool outside = false, overlap = false;
    // Code can start below the lowest ORG so far, or with no ORG at all. Lowering the mark here
    // keeps cut_image from dropping those bytes.
    if (!asm_state.out.empty() && asm_state.lowest_org > asm_state.pc) asm_state.lowest_org = asm_state.pc;
    for (size_t i = 0; i < asm_state.out.size(); ++i) {
        int64_t address = asm_state.pc + static_cast<int64_t>(i);
        int64_t offset = image_offset(address);
        if (address >= kAddressLimit || offset < 0 || offset >= static_cast<int64_t>(out.image.size())) {
            // One message per statement is enough, however many of its bytes fall outside. Those
            // bytes are skipped, while the ones that fit are still stored.
            if (!outside) {
                std::string last = o.size ? "$" + asm_hex(static_cast<int64_t>(o.base) + o.size - 1, 4) : "";
                asm_error("code at $" + asm_hex(address, 4) + " outside the image $" + asm_hex(o.base, 4) + "-" +
                          (o.size ? last : "$FFFF"));
            }
            outside = true;
            continue;
        }
        if (out.written[offset]) {
            // An overlap is reported but the later byte still replaces the earlier one.
            if (!overlap) asm_error("code at $" + asm_hex(address, 4) + " overlaps earlier code");
            overlap = true;
        }
        out.written[offset] = true;
        out.image[offset] = asm_state.out[i];
    }
}

// A macro's name: a label that no instruction or directive already has.
void define_macro(const AsmParsed &p, int index, int end) {
    // Macro names are stored in capitals because run_statement looks them up by the mnemonic,
    // which the parser has put in capitals.
    std::string name = asm_upper(p.label);
    if (name.empty()) {
        asm_error("MACRO needs a name in the label field");
        return;
    }
    if (asm_find_op(name) || asm_find_directive(name)) {
        asm_error("'" + name + "' is an instruction or directive, not a macro name");
        return;
    }
    if (asm_state.macros.count(name)) {
        asm_error("macro '" + p.label + "' already defined");
        return;
    }
    // Only line indexes are kept, not the text: the body starts on the line after MACRO and ends
    // before the ENDM line. The macro is registered last, so a bad parameter leaves it undefined.
    AsmMacro macro{{}, index + 1, end};
    if (!p.operand.empty()) {
        for (std::string_view param : asm_split_commas(p.operand)) {
            if (param.empty() || !asm_is_symbol_start(param[0])) {
                asm_error("bad macro parameter '" + std::string(param) + "'");
                return;
            }
            macro.params.push_back(std::string(param));
        }
    }
    asm_state.macros[name] = macro;
}

// MACRO ... ENDM: recorded when assembled, skipped otherwise; returns the ENDM's index.
size_t macro_definition(const AsmParsed &p, size_t index) {
    // Finds the ENDM by parsing ahead without running the body, so IFs and labels inside it have
    // no effect until a call. Without an ENDM, end becomes the number of lines and the caller's
    // loop stops there.
    size_t end = index + 1;
    bool nested = false;
    for (; end < asm_state.lines.size(); ++end) {
        AsmParsed q = asm_parse_line(asm_state.lines[end].text);
        if (q.mnemonic == "ENDM") break;
        if (q.mnemonic == "MACRO" && !nested && asm_assembling()) {
            // Moves the current line to the inner MACRO so that the error is reported there, and
            // clears the failure flag, since asm_error accepts only one message until it is
            // cleared.
            asm_state.line = static_cast<int>(end);
            asm_state.line_failed = false;
            asm_error("MACRO inside a macro definition");
            nested = true;
        }
    }
    // Goes back to the MACRO line, so errors from define_macro point at the definition.
    asm_state.line = static_cast<int>(index);
    asm_state.line_failed = false;
    if (asm_assembling()) {
        if (end == asm_state.lines.size()) asm_error("MACRO without ENDM");
        else define_macro(p, static_cast<int>(index), static_cast<int>(end));
    }
    // The previous statement's bytes and cycles would otherwise appear beside the definition in
    // the listing.
    asm_state.out.clear();
    asm_state.cycles.clear();
    for (size_t i = index; i <= end && i < asm_state.lines.size(); ++i) list_statement(asm_state.lines[i].text, false, 0, "");
    return end;
}

// Declared ahead because run_statement hands it to asm_expand, and it calls run_statement in turn.
void run_text(const std::string &text);

// One statement; true at END.
bool run_statement(const std::string &source, const AsmParsed &p) {
    // Runs a source line or a line of a macro expansion: clear the last results, check conditions,
    // define the label, run the operation, place the bytes, list them, then advance the program
    // counter.
    asm_state.line_failed = false;
    asm_state.out.clear();
    asm_state.cycles.clear();
    // asm_condition must stay on the left: it has to see lines in a skipped region too, or the
    // ENDIF that closes the region would be missed.
    if (asm_condition(p) || !asm_assembling()) {
        list_statement(source, false, 0, "");
        return false;
    }
    // Numbers the statements actually assembled, expanded macro lines included. The numbering
    // restarts with a pass while levels keeps its contents, so a statement finds the entry it had
    // in the pass before as long as the numbering stays the same.
    int statement = asm_state.statement++;
    if (static_cast<size_t>(statement) >= asm_state.levels.size()) asm_state.levels.resize(statement + 1, 0);
    if (static_cast<size_t>(statement) >= asm_state.statement_lines.size()) asm_state.statement_lines.resize(statement + 1);
    // An expanded line is recorded under the line of the macro call, which is the place in the
    // source an error can point to.
    asm_state.statement_lines[statement] = asm_state.call_line >= 0 ? asm_state.call_line : asm_state.line;

    AsmStatement st{p.label, p.operand, asm_state.pc, false, ""};
    const AsmDirective *directive = asm_find_directive(p.mnemonic);
    const AsmOp *op = directive ? nullptr : asm_find_op(p.mnemonic);
    auto macro = directive || op ? asm_state.macros.end() : asm_state.macros.find(p.mnemonic);
    AsmLabelUse use = directive ? directive->label : LABEL_BEFORE;
    // Defined before the operation runs, so the label stands for the address at which the
    // statement starts.
    if (!p.label.empty() && use == LABEL_BEFORE) asm_define_label(p.label, asm_state.pc);
    if (directive) {
        directive->run(st);
    } else if (op) {
        asm_encode(*op, p.operand);
        if (!asm_state.out.empty()) asm_state.cycles = asm_cycles(asm_state.out);
    } else if (macro != asm_state.macros.end()) {
        // The call is listed before its expansion so that the listing reads in order. The nested
        // run_statement calls overwrite the shared bytes and cycles and move the program counter
        // themselves, hence the return without placing anything.
        list_statement(source, !p.label.empty(), asm_state.pc, "");
        asm_expand(macro->second, macro->first, p.operand, run_text);
        return false;
    } else if (p.mnemonic == "ENDM") {
        asm_error("ENDM without MACRO");
    } else if (p.mnemonic == "MACRO") {
        asm_error("MACRO inside a macro");
    } else if (!p.mnemonic.empty()) {
        asm_error("unknown instruction '" + p.mnemonic + "'");
    }
    // Here the label takes the address the directive has set. The program counter moves first, so
    // bytes the statement produced are placed from that address too.
    if (!p.label.empty() && use == LABEL_AFTER) {
        asm_state.pc = static_cast<int32_t>(st.next_pc);
        asm_define_label(p.label, st.next_pc);
    }
    bool show_address = (!p.label.empty() || !p.mnemonic.empty()) && st.value_column.empty();
    int64_t next_pc = st.next_pc;
    place_bytes();
    // Emitted bytes decide the next address: three bytes at $0100 lead to $0103. Only a statement
    // without bytes keeps the next_pc left by its directive.
    if (asm_state.out.size()) next_pc = asm_state.pc + static_cast<int64_t>(asm_state.out.size());
    list_statement(source, show_address, use == LABEL_AFTER ? next_pc : asm_state.pc, st.value_column);
    // Exactly $10000 is allowed, as it just means that $FFFF has been used. Anything beyond is
    // reported and held at the limit.
    if (next_pc > kAddressLimit) {
        asm_error("address beyond $FFFF");
        next_pc = kAddressLimit;
    }
    asm_state.pc = static_cast<int32_t>(next_pc);
    return st.end;
}

// A line of a macro's expansion, marked in the listing.
void run_text(const std::string &text) { run_statement("+" + text, asm_parse_line(text)); }

// Reports each IF that a pass left open, at its line.
void unclosed_conditions() {
    // The position is set by hand because the pass is over: a call_line of -1 makes asm_error use
    // the IF's own line, and clearing line_failed lets several open IFs be reported.
    for (const AsmCondition &c : asm_state.conditions) {
        asm_state.line = c.line;
        asm_state.call_line = -1;
        asm_state.line_failed = false;
        asm_error("IF without ENDIF");
    }
    asm_state.conditions.clear();
}

// One pass over every line up to END.
void assemble_pass(PassOutput &out) {
    // Starts a pass from a clean position but leaves symbols, levels and statement_lines alone:
    // what the previous pass learned is how references to later lines come to be resolved. Errors
    // are dropped, so complaints that a later pass settles disappear.
    pass_out = &out;
    asm_state.pc = 0;
    asm_state.dp = -1;
    asm_state.scope.clear();
    asm_state.errors.clear();
    asm_state.too_many = false;
    asm_state.conditions.clear();
    asm_state.macros.clear();
    // Keeps the previous pass's numeric labels for comparison. The clear that follows is needed
    // because a moved-from container has no guaranteed contents.
    asm_state.numeric_before = std::move(asm_state.numeric);
    asm_state.numeric.clear();
    asm_state.statement = 0;
    asm_state.expansions = 0;
    asm_state.expanded_lines = 0;
    asm_state.macro_depth = 0;
    asm_state.call_line = -1;
    asm_state.lowest_org = kAddressLimit;
    const AsmOptions &o = asm_state.options;
    // Without a size the image reaches to the end of the address space: a base of $C000 gives
    // $4000 bytes, and a base taken from ORG gives all $10000.
    size_t size = o.size ? o.size : static_cast<size_t>(kAddressLimit - (o.base_from_org ? 0 : o.base));
    out.image.assign(size, o.fill);
    out.written.assign(size, false);
    out.listing.clear();
    for (size_t index = 0; index < asm_state.lines.size(); ++index) {
        // The first pass goes on even after too many errors, so that symbols defined further down
        // still become known.
        if (asm_state.too_many && asm_state.pass >= 2) return;
        asm_state.line = static_cast<int>(index);
        const std::string &text = asm_state.lines[index].text;
        AsmParsed p = asm_parse_line(text);
        if (p.mnemonic == "MACRO") {
            // The returned index is that of the ENDM, and the loop's increment then steps past it.
            index = macro_definition(p, index);
            continue;
        }
        if (run_statement(text, p)) break;
    }
    unclosed_conditions();
}

// Both maps are sorted by name, so walking them side by side is enough. The defining line is not
// compared, as it does not affect the generated code.
bool same_symbols(const std::map<std::string, AsmSymbol> &a, const std::map<std::string, AsmSymbol> &b) {
    if (a.size() != b.size()) return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        if (ia->first != ib->first || ia->second.value != ib->second.value || ia->second.known != ib->second.known)
            return false;
    }
    return true;
}

// Numeric labels can occur many times under one key, so position in the list matters as well as
// address and statement number.
bool same_numeric_labels() {
    const auto &a = asm_state.numeric, &b = asm_state.numeric_before;
    if (a.size() != b.size()) return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        if (ia->first != ib->first || ia->second.size() != ib->second.size()) return false;
        for (size_t i = 0; i < ia->second.size(); ++i)
            if (ia->second[i].address != ib->second[i].address || ia->second[i].statement != ib->second[i].statement)
                return false;
    }
    return true;
}

// Names the first symbol (or, failing that, the first statement) that still changed
// in the last pass, at the line that defines it.
std::string unsettled_error(const std::map<std::string, AsmSymbol> &previous, const std::vector<int> &previous_levels) {
    // Among the changed symbols the one defined on the earliest line is chosen, whatever the map's
    // order by name. The statement search runs only while no line has been found; if only numeric
    // labels changed, the error falls back to the first line.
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
        if ((i >= previous_levels.size() || previous_levels[i] != asm_state.levels[i]) &&
            i < asm_state.statement_lines.size())
            line = asm_state.statement_lines[i];
    if (line < 0) line = 0;
    // With no source lines there is nothing to index, so the message carries just the file name.
    if (asm_state.lines.empty()) return asm_state.files[0] + ": " + what;
    const AsmLine &at = asm_state.lines[line];
    return asm_state.files[at.file] + ":" + std::to_string(at.number) + ": " + what;
}

// Local labels of macro expansions (MACRO#3.loop) are left out: no source can name them.
std::string symbol_table() {
    // Values within 0 to $FFFF print with four digits, others with eight: $1234 takes four, while
    // $12345 or a negative value takes eight.
    std::string s;
    for (const auto &[name, sym] : asm_state.symbols)
        if (name.find('#') == std::string::npos)
            s += name + " $" + asm_hex(sym.value, sym.value > 0xFFFF || sym.value < 0 ? 8 : 4) + "\n";
    return s;
}

// Without a size: the image from the lowest ORG (or the given base) to the last byte
// written.
void cut_image(AsmResult &result, const PassOutput &out) {
    // With three bytes at ORG $1000 and no base, start is $1000 and end shrinks to $1003, giving a
    // three-byte image with base $1000. Gaps between written bytes keep the fill value. If nothing
    // was written, end stops at start and the image is empty; the base is 0 if there was no ORG
    // either.
    const AsmOptions &o = asm_state.options;
    int64_t first = o.base_from_org ? (asm_state.lowest_org < kAddressLimit ? asm_state.lowest_org : 0) : o.base;
    int64_t start = image_offset(first);
    int64_t end = static_cast<int64_t>(out.written.size());
    while (end > start && !out.written[end - 1]) --end;
    result.base = static_cast<uint32_t>(first);
    result.image.assign(out.image.begin() + start, out.image.begin() + end);
}

// Runs the passes and collects the result. At least two are needed, since the first has nothing to
// compare with; a third follows only if the second changed a symbol, an operand level or a numeric
// label.
AsmResult assemble_loaded() {
    AsmResult result;
    const AsmOptions &o = asm_state.options;
    result.base = o.base;
    // Added in 64 bits so that a huge base or size cannot wrap round and pass the test.
    if (static_cast<uint64_t>(o.base) + o.size > static_cast<uint64_t>(kAddressLimit)) {
        result.errors.push_back(asm_state.files[0] + ": image $" + asm_hex(o.base, 4) + " + " + std::to_string(o.size) +
                                " bytes goes beyond $FFFF");
        return result;
    }
    PassOutput out;
    std::map<std::string, AsmSymbol> previous;
    std::vector<int> previous_levels;
    std::string unsettled;
    for (asm_state.pass = 1; asm_state.pass <= kMaxPasses; ++asm_state.pass) {
        assemble_pass(out);
        // Such a pass stopped early, so its symbols are not worth comparing and its errors are the
        // result.
        if (asm_state.too_many && asm_state.pass >= 2) break;
        if (asm_state.pass >= 2 && same_symbols(previous, asm_state.symbols) && previous_levels == asm_state.levels &&
            same_numeric_labels())
            break;
        // Must come before previous is overwritten, or no difference would be left to name.
        if (asm_state.pass == kMaxPasses) unsettled = unsettled_error(previous, previous_levels);
        previous = asm_state.symbols;
        previous_levels = asm_state.levels;
    }
    result.errors = asm_state.errors;
    if (!unsettled.empty()) result.errors.push_back(unsettled);
    result.files = asm_state.files;
    // With a fixed size the whole image is returned, unwritten bytes holding the fill value, and
    // the base stays as given.
    if (o.size == 0) cut_image(result, out);
    else result.image = std::move(out.image);
    result.listing = std::move(out.listing);
    result.symbols = symbol_table();
    return result;
}

// Replaces the whole state, so symbols, macros and levels of an earlier assembly cannot leak into
// the next. It must run before asm_load, whose lines it would otherwise wipe.
void reset_state(const AsmOptions &options) {
    asm_state = AsmState{};
    asm_state.options = options;
}

}  // namespace

// Splits a line into label, mnemonic and operand; a blank or comment line leaves all three empty.
// A name in the first column is a label with or without a colon, while an indented one needs the
// colon. The label keeps its case; the mnemonic is put in capitals.
AsmParsed asm_parse_line(const std::string &text) {
    AsmParsed p;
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
    // The cast matters because isspace is undefined for negative values, which a plain char can
    // hold for bytes above 127.
    if (!std::isspace(static_cast<unsigned char>(t[0]))) {
        i = name_end(0);
        p.label = std::string(t.substr(0, i));
        if (i < t.size() && t[i] == ':') ++i;
    }
    while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
    if (i >= t.size() || t[i] == ';') return p;
    size_t start = i;
    // The sign is a mnemonic of its own and needs no spaces: "X=5" gives the label X, the mnemonic
    // "=" and the operand 5.
    if (t[i] == '=') {
        i = i + 1;
    } else {
        i = name_end(i);
        // An indented name turned out to be a label, so the mnemonic is read again from the text
        // after the colon.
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
    p.operand = operand_of(p.mnemonic, t.substr(i));
    return p;
}

// Records at most one message per statement, so a first mistake does not bring a string of others;
// line_failed must be cleared before the next statement. Errors in an expansion are placed at the
// macro call, with the macro's name added.
void asm_error(const std::string &message) {
    if (asm_state.line_failed) return;
    asm_state.line_failed = true;
    if (asm_state.too_many) return;
    bool in_macro = asm_state.call_line >= 0;
    const AsmLine &line = asm_state.lines[in_macro ? asm_state.call_line : asm_state.line];
    std::string at = asm_state.files[line.file] + ":" + std::to_string(line.number) + ": ";
    // The error that exceeds the limit is replaced by a closing notice, so the list holds at most
    // kMaxErrors + 1 entries, and later ones are dropped.
    if (asm_state.errors.size() >= kMaxErrors) {
        asm_state.errors.push_back(at + "too many errors");
        asm_state.too_many = true;
        return;
    }
    asm_state.errors.push_back(at + message + (in_macro ? " (in macro " + asm_state.macro_name + ")" : ""));
}

AsmResult asm_assemble_text(const std::string &name, const std::string &text, const AsmOptions &options) {
    reset_state(options);
    asm_load(name, text);
    return assemble_loaded();
}

AsmResult asm_assemble_file(const std::string &path, const AsmOptions &options) {
    reset_state(options);
    std::string text, error;
    // Passes a limit of 16 << 20, or 16,777,216. If reading fails, the result holds only this
    // error and no pass is run.
    if (!asm_read_file(path, 16 << 20, text, error)) {
        AsmResult result;
        result.errors.push_back(path + ": cannot read the source file" + (error.empty() ? "" : ": " + error));
        return result;
    }
    asm_load(path, text);
    return assemble_loaded();
}

// Writes the image as C++ source, with the name used as it stands, so it must be a valid
// identifier. A const array at namespace scope is local to its file by default, so a declaration
// has to come first; for builtin_rom the included header is there instead.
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
    // Sixteen bytes go on a row and the last may be shorter: 20 bytes make rows of 16 and 4. The
    // comma after the final value is legal in an initializer.
    for (size_t i = 0; i < image.size(); i += 16) {
        s += "   ";
        for (size_t k = i; k < i + 16 && k < image.size(); ++k) s += " 0x" + asm_hex(image[k], 2) + ",";
        s += "\n";
    }
    s += "};\n";
    return s;
}
