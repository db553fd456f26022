// The assembler's state during one run and the pieces its files share: the source
// lines, the symbol table, expression evaluation, the opcode tables and the encoder.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/asm/asm.h"

struct AsmLine {
    int file;          // index into asm.files
    int number;        // 1-based line number in that file
    std::string text;  // without the line end
};

struct AsmSymbol {
    int32_t value;
    bool known;  // false while its expression waits on a symbol without a value
    int pass;    // the pass that last defined it
    int line;    // index into asm.lines of its definition
    bool set;    // defined by SET: later SETs may change it
};

// A numeric local label ("1" ... referred to as 1B or 1F): each definition in the
// order of the statements.
struct AsmNumericLabel {
    int statement;  // the statement that defines it
    int32_t address;
};

// A macro: its body is the lines between MACRO and ENDM.
struct AsmMacro {
    std::vector<std::string> params;  // named parameters, \name in the body
    int first;                        // index into asm.lines of the first body line
    int end;                          // index of the ENDM line
};

// One IF ... ENDIF being assembled.
struct AsmCondition {
    bool parent;     // the lines around it are assembled
    bool active;     // the lines of the current branch are assembled
    bool taken;      // some branch has been taken
    bool else_seen;  // ELSE has been met
    int line;        // the IF line, for an IF without ENDIF
};

// A value as an expression yields it: unknown while a forward reference has no value yet.
struct AsmValue {
    int64_t v;
    bool known;
};

// How an instruction takes its operand.
enum AsmKind {
    ASM_INHERENT,  // no operand; op[0] is the whole opcode
    ASM_GENERAL,   // op[] = immediate, direct, indexed, extended (-1 where absent)
    ASM_SHORT,     // 8-bit relative branch
    ASM_LONG,      // 16-bit relative branch
    ASM_IMM8,      // immediate byte only (ORCC, ANDCC, CWAI)
    ASM_STACK_S,   // register list pushed to or pulled from S
    ASM_STACK_U,   // register list pushed to or pulled from U
    ASM_PAIR,      // two register codes (TFR, EXG)
};

enum AsmMode { MODE_IMM, MODE_DIR, MODE_IDX, MODE_EXT };

struct AsmOp {
    const char *name;
    AsmKind kind;
    int imm_bytes;  // width of the immediate operand: 1 or 2 (0 when there is none)
    int32_t op[4];  // opcodes per mode; above 0xFF the high byte is the page prefix
};

struct AsmState {
    AsmOptions options;
    std::vector<std::string> files;
    std::vector<AsmLine> lines;
    std::map<int, std::string> include_errors;  // per INCLUDE or INCLUDEBIN line that could not be read
    std::map<int, std::string> binaries;        // per INCLUDEBIN line: the file's bytes
    std::map<std::string, AsmSymbol> symbols;
    std::map<int, std::vector<AsmNumericLabel>> numeric, numeric_before;  // this pass, the pass before
    std::map<std::string, AsmMacro> macros;     // by upper-case name, defined in this pass
    std::vector<AsmCondition> conditions;
    std::vector<int> levels;           // per statement: the operand size chosen, only grows after pass 2
    std::vector<int> statement_lines;  // per statement: its line
    int statement;      // number of the statement being assembled in this pass
    int expansions;     // macro expansions so far in this pass (\@ is the count)
    int expanded_lines; // lines those expansions gave
    bool expansion_failed;  // a limit ended the current outermost expansion
    int macro_depth;    // macros being expanded inside each other
    int call_line;      // the outermost macro call being expanded, -1 outside macros
    std::string macro_name;  // the macro of call_line
    int32_t lowest_org; // the lowest address an ORG gave (0 when bytes come before any ORG)
    int pass;
    int line;           // index of the line being assembled (in a macro, of its body)
    int32_t pc;         // address of the statement being assembled
    int dp;             // the page declared by SETDP, -1 before any
    std::string scope;  // the last address label: local labels hang under it
    bool line_failed;   // one error per statement is enough
    bool too_many;      // the error limit was reached
    std::vector<std::string> errors;
    std::vector<uint8_t> out;  // bytes of the current statement
    std::string cycles;        // the current instruction's cycle count, for the listing
};

// Errors kept per pass; more end the pass with "too many errors".
constexpr size_t kMaxErrors = 100;

extern AsmState asm_state;

// Reports an error at the current statement (only its first error is kept).
void asm_error(const std::string &message);
std::string asm_hex(int64_t value, int digits);
std::string asm_upper(std::string_view text);
std::string_view asm_trim(std::string_view text);
// Splits at commas outside parentheses, brackets, quotes and character constants.
std::vector<std::string_view> asm_split_commas(std::string_view text);
// Where a comment starts in an operand field (text.size() when there is none): at a
// ';', or at spaces after a complete operand that the next word does not continue.
size_t asm_comment_start(std::string_view text);
// The index after a "string" (with \ escapes) or a 'c character constant at i.
size_t asm_skip_quoted(std::string_view text, size_t i);
// The bytes of a double-quoted string without its quotes, \ escapes as in C;
// false (with an error) on a bad escape.
bool asm_string_bytes(std::string_view quoted, std::vector<uint8_t> &bytes);

// One source line split into its fields.
struct AsmParsed {
    std::string label;     // as written, without a colon
    std::string mnemonic;  // upper case
    std::string operand;   // comment removed
};
AsmParsed asm_parse_line(const std::string &text);

bool asm_is_symbol_start(char c);
bool asm_is_symbol_char(char c);
// The full name of a symbol as written: local names get their scope in front.
std::string asm_symbol_name(std::string_view written);
// The address of the numeric local label before (or after) the current statement.
AsmValue asm_numeric_label(int number, bool forward);
// Evaluates a whole expression; false (with an error reported) on a syntax error.
// A symbol without a value yields an unknown result and an error of its own.
bool asm_eval(std::string_view text, AsmValue &value);

const AsmOp *asm_find_op(const std::string &upper_name);
// The cycles of the instruction whose bytes are given, as the listing shows them:
// "5", or "5/6" for a long branch taken or not, "6/15" for RTI.
std::string asm_cycles(const std::vector<uint8_t> &bytes);
// The whole table, in its order (the disassembler's reverse index reads it).
const AsmOp *asm_op_table(int *count);
// Register codes of TFR and EXG, -1 for an unknown name.
int asm_pair_code(const std::string &upper_name);

// Appends the instruction's bytes to asm_state.out.
void asm_encode(const AsmOp &op, std::string_view operand);

// One directive line while it is assembled.
struct AsmStatement {
    std::string label;         // as written, empty when there is none
    std::string operand;
    int64_t next_pc;           // the address after the statement when it moves the counter
    bool end;                  // END: the rest of the source is ignored
    std::string value_column;  // the value an EQU shows in the listing
};

// Which address a label on a directive's line gets.
enum AsmLabelUse {
    LABEL_BEFORE,  // the address before the statement
    LABEL_AFTER,   // the address the directive moves to (ORG, ALIGN)
    LABEL_OWN,     // the directive defines the label itself (EQU, =)
};

struct AsmDirective {
    const char *name;
    void (*run)(AsmStatement &statement);
    AsmLabelUse label;
};

const AsmDirective *asm_find_directive(const std::string &upper_name);
// Defines a label at an address; an ordinary one opens a new scope for local labels,
// a number is a numeric local label.
void asm_define_label(const std::string &label, int64_t address);
// Reads the source text and every file it INCLUDEs into asm_state.lines.
void asm_load(const std::string &name, const std::string &text);
// Reads a whole regular file of at most limit bytes; false with the reason in error.
bool asm_read_file(const std::string &path, size_t limit, std::string &text, std::string &error);

// Conditional assembly: true when the line was an IF-family line (handled here).
bool asm_condition(const AsmParsed &p);
// Whether the current line is assembled (every open IF on its taken branch).
bool asm_assembling();
// Expands a macro call: each body line with its arguments in place, assembled by run.
void asm_expand(const AsmMacro &macro, const std::string &name, std::string_view arguments,
                void (*run)(const std::string &text));
