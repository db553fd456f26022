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
    std::map<int, std::string> include_errors;  // per INCLUDE line that could not be read
    std::map<std::string, AsmSymbol> symbols;
    std::vector<int> levels;  // per line: the operand size chosen, only grows after pass 2
    int pass;
    int line;           // index of the statement being assembled
    int32_t pc;         // address of the statement being assembled
    int dp;             // the page declared by SETDP, -1 before any
    std::string scope;  // the last address label: local labels hang under it
    bool line_failed;   // one error per statement is enough
    std::vector<std::string> errors;
    std::vector<uint8_t> out;  // bytes of the current statement
};

extern AsmState asm_state;

// Reports an error at the current statement (only its first error is kept).
void asm_error(const std::string &message);
std::string asm_hex(int64_t value, int digits);
std::string asm_upper(std::string_view text);
std::string_view asm_trim(std::string_view text);
// Splits at commas outside parentheses, brackets, quotes and character constants.
std::vector<std::string_view> asm_split_commas(std::string_view text);
// Where a comment starts in an operand field (text.size() when there is none).
size_t asm_comment_start(std::string_view text);

bool asm_is_symbol_start(char c);
bool asm_is_symbol_char(char c);
// The full name of a symbol as written: local names get their scope in front.
std::string asm_symbol_name(std::string_view written);
// Evaluates a whole expression; false (with an error reported) on a syntax error.
// A symbol without a value yields an unknown result and an error of its own.
bool asm_eval(std::string_view text, AsmValue &value);

const AsmOp *asm_find_op(const std::string &upper_name);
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
// Defines a label at an address; an ordinary one opens a new scope for local labels.
void asm_define_label(const std::string &label, int64_t address);
