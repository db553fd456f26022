// Operand parsing and instruction encoding: immediate, direct, extended, every indexed
// post-byte form, relative branches, register lists and register pairs.
#include "tools/asm/asm_internal.h"

namespace {

// Operand sizes the encoder may choose. A statement's level only grows after the
// second pass, so that sizes settle even when offsets depend on each other.
enum Level { LEVEL_0, LEVEL_1, LEVEL_2, LEVEL_3 };

// Indexed post-byte forms (low five bits; the register goes in bits 6-5, indirect is
// bit 4).
constexpr uint8_t IDX_INC1 = 0x80;    // ,R+
constexpr uint8_t IDX_INC2 = 0x81;    // ,R++
constexpr uint8_t IDX_DEC1 = 0x82;    // ,-R
constexpr uint8_t IDX_DEC2 = 0x83;    // ,--R
// Forms from here up to IDX_D take the index register's bits by OR, so ",Y" becomes 0x84 | 0x20 =
// 0xA4.
constexpr uint8_t IDX_ZERO = 0x84;    // ,R
constexpr uint8_t IDX_B = 0x85;       // B,R
constexpr uint8_t IDX_A = 0x86;       // A,R
constexpr uint8_t IDX_OFF8 = 0x88;    // n,R with an 8-bit n
constexpr uint8_t IDX_OFF16 = 0x89;   // n,R with a 16-bit n
constexpr uint8_t IDX_D = 0x8B;       // D,R
constexpr uint8_t IDX_PCR8 = 0x8C;    // n,PCR with an 8-bit n
constexpr uint8_t IDX_PCR16 = 0x8D;   // n,PCR with a 16-bit n
constexpr uint8_t IDX_INDIRECT = 0x10;
// Bit 4 is already set in this value, so it is emitted as it stands, without IDX_INDIRECT or a
// register.
constexpr uint8_t IDX_EXT_INDIRECT = 0x9F;  // [n]

struct IndexRegister {
    const char *name;
    uint8_t bits;
};
// The bits are already shifted into place, so encode_indexed can OR them straight into a form. PC
// is not in the table because its forms carry no register bits.
const IndexRegister kIndexRegisters[] = {{"X", 0x00}, {"Y", 0x20}, {"U", 0x40}, {"S", 0x60}};

// A step's form is never zero, which lets encode_indexed read a step of 0 as "no increment or
// decrement".
struct IndexStep {
    const char *before;  // "-" or "--" in front of the register
    const char *after;   // "+" or "++" behind it
    uint8_t form;
};
const IndexStep kIndexSteps[] = {
    {"", "+", IDX_INC1}, {"", "++", IDX_INC2}, {"-", "", IDX_DEC1}, {"--", "", IDX_DEC2},
};

struct AccumulatorOffset {
    const char *name;
    uint8_t form;
};
const AccumulatorOffset kAccumulatorOffsets[] = {{"A", IDX_A}, {"B", IDX_B}, {"D", IDX_D}};

// Push and pull mask bits; "other" is U on the S stack and S on the U stack.
struct StackBit {
    const char *name;
    uint8_t bit;
};
// D is the bits of A and B together (0x02 | 0x04). U and S are left out because which of them is
// legal depends on the stack; encode_stack matches that name itself.
const StackBit kStackBits[] = {
    {"CC", 0x01}, {"A", 0x02}, {"B", 0x04}, {"D", 0x06}, {"DP", 0x08},
    {"X", 0x10},  {"Y", 0x20}, {"PC", 0x80},
};
constexpr uint8_t STACK_OTHER = 0x40;

// Only the low eight bits are kept, so a negative value comes out in two's complement: -2 is
// written as 0xFE.
void emit8(int64_t v) { asm_state.out.push_back(static_cast<uint8_t>(v & 0xFF)); }
void emit16(int64_t v) {
    emit8(v >> 8);
    emit8(v);
}
// A two-byte opcode holds its page prefix in the high byte: 0x108E is written as 10 8E, and 0x8E
// as a single byte.
void emit_opcode(int32_t opcode) {
    if (opcode > 0xFF) emit8(opcode >> 8);
    emit8(opcode);
}
int opcode_length(int32_t opcode) { return opcode > 0xFF ? 2 : 1; }

// Accepts both the signed and the unsigned reading of a byte, so #-1 and #255 are both legal and
// encode as 0xFF.
bool fits8(int64_t v) { return v >= -128 && v <= 255; }
bool fits16(int64_t v) { return v >= -32768 && v <= 65535; }
// For offsets the processor sign-extends. 200 must fail here although fits8 takes it, since as an
// offset byte it would mean -56.
bool fits_signed8(int64_t v) { return v >= -128 && v <= 127; }

// An unknown value has no number to judge and passes silently. A misfit is only reported: the
// caller goes on to emit its bytes.
void check_fits(const AsmValue &v, int bytes) {
    if (!v.known) return;
    if (bytes == 1 && !fits8(v.v)) asm_error("value " + std::to_string(v.v) + " does not fit in 8 bits");
    if (bytes == 2 && !fits16(v.v)) asm_error("value " + std::to_string(v.v) + " does not fit in 16 bits");
}

// The level this statement uses: what it needs now, never less than before once the
// first two passes have placed every symbol.
int choose_level(int wanted) {
    // Statements are counted from 1, and each has its own slot, which carries the size from one
    // pass to the next.
    int &stored = asm_state.levels[asm_state.statement - 1];
    // Without this floor two statements could keep resizing each other and the passes would never
    // agree. An offset that was 16 (LEVEL_2) and is now 15 stays at LEVEL_2. Passes 1 and 2 store
    // what they want, so the large size given to a still unknown symbol is not kept.
    if (asm_state.pass > 2 && stored > wanted) wanted = stored;
    stored = wanted;
    return wanted;
}

// Takes a leading "<" or ">" off text: -1 forces the short form, 1 the long one.
int take_force(std::string_view &text) {
    text = asm_trim(text);
    // A doubled "<<" or ">>" is not a size mark and stays in the text for the expression.
    if (!text.empty() && (text[0] == '<' || text[0] == '>') && text.substr(0, 2) != "<<" &&
        text.substr(0, 2) != ">>") {
        int force = text[0] == '<' ? -1 : 1;
        text = asm_trim(text.substr(1));
        return force;
    }
    return 0;
}

// A second part means a register follows, which is how encode_general tells "n,R" from a plain
// address.
bool has_top_level_comma(std::string_view text) { return asm_split_commas(text).size() > 1; }

// The bytes are emitted even when the value is unknown or does not fit, so the statement keeps its
// length and the labels after it do not move.
void encode_immediate(int32_t opcode, int bytes, std::string_view expr) {
    AsmValue v;
    asm_eval(expr, v);
    check_fits(v, bytes);
    emit_opcode(opcode);
    if (bytes == 1) emit8(v.v);
    else emit16(v.v);
}

// Register part of an indexed operand: "X", "-X", "--X", "X+", "X++", "PC" or "PCR".
// Returns false with an error when it is none of these.
bool parse_index_register(std::string_view text, uint8_t &reg, uint8_t &step, bool &pc, bool &pcr) {
    std::string r = asm_upper(asm_trim(text));
    step = 0;
    pc = pcr = false;
    if (r == "PCR" || r == "PC") {
        pc = true;
        pcr = r == "PCR";
        return true;
    }
    // The order of the table does not matter, because what is left must be exactly a register
    // name. For "X++" the "+" entry leaves "X+", which matches nothing, and the "++" entry then
    // leaves "X".
    for (const IndexStep &s : kIndexSteps) {
        std::string before = s.before, after = s.after;
        if (r.size() > before.size() + after.size() && r.compare(0, before.size(), before) == 0 &&
            r.compare(r.size() - after.size(), after.size(), after) == 0) {
            std::string core = r.substr(before.size(), r.size() - before.size() - after.size());
            for (const IndexRegister &ir : kIndexRegisters) {
                if (core == ir.name) {
                    reg = ir.bits;
                    step = s.form;
                    return true;
                }
            }
        }
    }
    for (const IndexRegister &ir : kIndexRegisters) {
        if (r == ir.name) {
            reg = ir.bits;
            return true;
        }
    }
    asm_error("bad index register '" + std::string(asm_trim(text)) + "'");
    return false;
}

// Post-byte and offset bytes of an indexed operand (without the brackets).
void encode_indexed(int32_t opcode, std::string_view operand, bool indirect) {
    // A plain or indexed operand has two parts, the offset (which may be empty) and the register.
    // Only the bracketed "[n]" has one.
    std::vector<std::string_view> parts = asm_split_commas(operand);
    uint8_t ind = indirect ? IDX_INDIRECT : 0;
    if (parts.size() == 1) {
        // [n]: extended indirect.
        if (!indirect) {
            asm_error("bad indexed operand");
            return;
        }
        std::string_view expr = parts[0];
        // A size mark is accepted and dropped, since this form always carries a 16-bit address.
        take_force(expr);
        AsmValue v;
        asm_eval(expr, v);
        check_fits(v, 2);
        emit_opcode(opcode);
        emit8(IDX_EXT_INDIRECT);
        emit16(v.v);
        return;
    }
    if (parts.size() != 2) {
        asm_error("bad indexed operand");
        return;
    }
    uint8_t reg = 0, step = 0;
    bool pc = false, pcr = false;
    if (!parse_index_register(parts[1], reg, step, pc, pcr)) return;
    std::string_view left = parts[0];
    if (step) {
        if (!left.empty()) {
            asm_error("no offset allowed with auto increment or decrement");
            return;
        }
        // Form, register and indirect bit occupy separate bits: ",Y++" gives 0x81 | 0x20 = 0xA1.
        emit_opcode(opcode);
        emit8(step | reg | ind);
        return;
    }
    // The accumulator names are tried before the expression is evaluated, so a bare A, B or D in
    // front of the comma is never looked up as a symbol.
    std::string left_upper = asm_upper(left);
    for (const AccumulatorOffset &a : kAccumulatorOffsets) {
        if (left_upper == a.name) {
            if (pc) {
                asm_error("accumulator offset from PC does not exist");
                return;
            }
            emit_opcode(opcode);
            emit8(a.form | reg | ind);
            return;
        }
    }
    if (left.empty()) {
        if (pc) {
            asm_error("missing offset from PC");
            return;
        }
        emit_opcode(opcode);
        emit8(IDX_ZERO | reg | ind);
        return;
    }
    int force = take_force(left);
    AsmValue v;
    // A failed expression counts as unknown, which selects the 16-bit form below and still emits a
    // full instruction.
    if (!asm_eval(left, v)) v = {0, false};
    int oplen = opcode_length(opcode);
    if (pc) {
        // n,PCR: n is the target, the offset counts from the end of the instruction;
        // n,PC: n is the offset itself.
        int64_t off8 = pcr ? v.v - (asm_state.pc + oplen + 2) : v.v;
        // The two offsets differ by one because the longer form ends a byte later. With a one-byte
        // opcode at $1000 and target $1010, off8 is $1010 - $1003 = 13 and off16 is 12.
        int64_t off16 = pcr ? v.v - (asm_state.pc + oplen + 3) : v.v;
        int wanted = force < 0 ? LEVEL_2 : force > 0 || !v.known ? LEVEL_3
                                           : fits_signed8(off8) ? LEVEL_2 : LEVEL_3;
        // LEVEL_2 and LEVEL_3 are the only sizes asked for here, as PC has no form without an
        // offset and none with five bits.
        int level = choose_level(wanted);
        emit_opcode(opcode);
        if (level <= LEVEL_2) {
            // This can fail when "<" forced the short form; otherwise an offset that does not fit
            // has already asked for LEVEL_3.
            if (v.known && !fits_signed8(off8))
                asm_error("offset " + std::to_string(off8) + " does not fit in 8 bits");
            emit8(IDX_PCR8 | ind);
            emit8(off8);
        } else {
            // A PCR distance is not checked because 16-bit address arithmetic wraps, so two bytes
            // reach every address. A plain PC offset is the programmer's own number and must fit.
            if (v.known && !pcr && !fits16(off16))
                asm_error("offset " + std::to_string(off16) + " does not fit in 16 bits");
            emit8(IDX_PCR16 | ind);
            emit16(off16);
        }
        return;
    }
    // The smallest form that holds the offset wins: 0 needs no offset byte, 5 fits in the
    // post-byte, 100 takes one extra byte and 200 takes two. "[5,X]" skips the five-bit form and
    // takes one byte.
    int wanted;
    if (force < 0) wanted = LEVEL_2;
    else if (force > 0 || !v.known) wanted = LEVEL_3;
    else if (v.v == 0) wanted = LEVEL_0;
    else if (!indirect && v.v >= -16 && v.v <= 15) wanted = LEVEL_1;
    else if (fits_signed8(v.v)) wanted = LEVEL_2;
    else wanted = LEVEL_3;
    int level = choose_level(wanted);
    // The five-bit form uses bit 4 for its offset, which leaves no room for the indirect flag.
    if (indirect && level == LEVEL_1) level = LEVEL_2;
    emit_opcode(opcode);
    switch (level) {
    case LEVEL_0:
        emit8(IDX_ZERO | reg | ind);
        break;
    case LEVEL_1:
        // The offset sits in the post-byte itself, with bit 7 clear to mark this form: "-3,Y"
        // gives 0x20 | 0x1D = 0x3D.
        emit8(reg | (v.v & 0x1F));
        break;
    case LEVEL_2:
        if (v.known && !fits_signed8(v.v)) asm_error("offset " + std::to_string(v.v) + " does not fit in 8 bits");
        emit8(IDX_OFF8 | reg | ind);
        emit8(v.v);
        break;
    default:
        if (v.known && !fits16(v.v)) asm_error("offset " + std::to_string(v.v) + " does not fit in 16 bits");
        emit8(IDX_OFF16 | reg | ind);
        emit16(v.v);
        break;
    }
}

void encode_general(const AsmOp &op, std::string_view operand) {
    if (operand.empty()) {
        asm_error("missing operand");
        return;
    }
    if (operand[0] == '#') {
        // A negative opcode marks an addressing mode the instruction does not have.
        if (op.op[MODE_IMM] < 0) {
            asm_error(std::string(op.name) + " has no immediate mode");
            return;
        }
        encode_immediate(op.op[MODE_IMM], op.imm_bytes, operand.substr(1));
        return;
    }
    bool bracket = operand[0] == '[';
    if (bracket || has_top_level_comma(operand)) {
        if (op.op[MODE_IDX] < 0) {
            asm_error(std::string(op.name) + " has no indexed mode");
            return;
        }
        if (bracket) {
            if (operand.back() != ']') {
                asm_error("missing ']'");
                return;
            }
            encode_indexed(op.op[MODE_IDX], asm_trim(operand.substr(1, operand.size() - 2)), true);
        } else {
            encode_indexed(op.op[MODE_IDX], operand, false);
        }
        return;
    }
    if (op.op[MODE_DIR] < 0 && op.op[MODE_EXT] < 0) {
        asm_error(std::string(op.name) + " needs an indexed operand");
        return;
    }
    std::string_view expr = operand;
    int force = take_force(expr);
    AsmValue v;
    asm_eval(expr, v);
    check_fits(v, 2);
    // A negative dp means no direct page is set, and then the short form needs an explicit "<".
    // With dp at $D0, address $D012 is in the page and is encoded as the byte $12.
    bool in_page = v.known && asm_state.dp >= 0 && v.v >= 0 && v.v <= 0xFFFF && (v.v >> 8) == asm_state.dp;
    int wanted = force < 0 ? LEVEL_0 : force > 0 ? LEVEL_1 : in_page ? LEVEL_0 : LEVEL_1;
    // A forced short form bypasses choose_level, so no stored size can widen it.
    int level = force < 0 ? LEVEL_0 : choose_level(wanted);
    if (level == LEVEL_0) {
        // Only "<" can get here with an address outside the page. A value from 0 to $FF is still
        // taken, as the low byte itself, whatever dp is.
        if (v.known && !(v.v >= 0 && v.v <= 0xFF) && !in_page) {
            asm_error("address $" + asm_hex(v.v, 4) + " is not in the direct page");
            return;
        }
        emit_opcode(op.op[MODE_DIR]);
        emit8(v.v);
    } else {
        emit_opcode(op.op[MODE_EXT]);
        emit16(v.v);
    }
}

void encode_branch(const AsmOp &op, std::string_view operand, bool is_long) {
    if (operand.empty()) {
        asm_error("missing branch target");
        return;
    }
    AsmValue v;
    asm_eval(operand, v);
    check_fits(v, 2);
    // The offset counts from the end of the instruction, so its length comes first. A short branch
    // to its own address has length 2 and offset -2, written as 0xFE.
    int length = opcode_length(op.op[0]) + (is_long ? 2 : 1);
    int64_t offset = v.v - (asm_state.pc + length);
    emit_opcode(op.op[0]);
    if (is_long) {
        // No range check is needed: the offset wraps at 64K. From $F000, a three-byte branch to
        // $0010 stores $100D, and $F003 + $100D wraps to $0010.
        emit16(offset);
        return;
    }
    if (v.known && !fits_signed8(offset))
        asm_error("branch out of range (offset " + std::to_string(offset) + ")");
    emit8(offset);
}

void encode_stack(const AsmOp &op, std::string_view operand, const char *other) {
    if (operand.empty()) {
        asm_error("missing register list");
        return;
    }
    // An immediate operand gives the mask directly instead of naming registers.
    if (operand[0] == '#') {
        encode_immediate(op.op[0], 1, operand.substr(1));
        return;
    }
    uint8_t mask = 0;
    // Bits are ORed together, so order and repeats make no difference: A,B,X gives 0x02 | 0x04 |
    // 0x10 = 0x16. The stack's own pointer matches neither test and is rejected.
    for (std::string_view part : asm_split_commas(operand)) {
        std::string name = asm_upper(part);
        bool found = false;
        if (name == other) {
            mask |= STACK_OTHER;
            found = true;
        }
        for (const StackBit &b : kStackBits) {
            if (name == b.name) {
                mask |= b.bit;
                found = true;
            }
        }
        if (!found) {
            asm_error("register '" + std::string(part) + "' cannot be used with " + op.name);
            return;
        }
    }
    emit_opcode(op.op[0]);
    emit8(mask);
}

void encode_pair(const AsmOp &op, std::string_view operand) {
    std::vector<std::string_view> parts = asm_split_commas(operand);
    if (parts.size() != 2) {
        asm_error(std::string(op.name) + " needs two registers");
        return;
    }
    int codes[2];
    for (int i = 0; i < 2; ++i) {
        codes[i] = asm_pair_code(asm_upper(parts[i]));
        if (codes[i] < 0) {
            asm_error("unknown register '" + std::string(parts[i]) + "'");
            return;
        }
    }
    emit_opcode(op.op[0]);
    // The first register goes in the high four bits: codes 8 and 9 give 0x89.
    emit8(codes[0] << 4 | codes[1]);
}

}  // namespace

// ASM_GENERAL indexes op.op by addressing mode; the other kinds keep their single opcode in
// op.op[0]. The operand is trimmed first because the encoders decide by its first and last
// characters.
void asm_encode(const AsmOp &op, std::string_view operand) {
    operand = asm_trim(operand);
    switch (op.kind) {
    case ASM_INHERENT:
        if (!operand.empty()) {
            asm_error(std::string(op.name) + " takes no operand");
            return;
        }
        emit_opcode(op.op[0]);
        break;
    case ASM_GENERAL:
        encode_general(op, operand);
        break;
    case ASM_SHORT:
        encode_branch(op, operand, false);
        break;
    case ASM_LONG:
        encode_branch(op, operand, true);
        break;
    case ASM_IMM8:
        if (operand.empty() || operand[0] != '#') {
            asm_error(std::string(op.name) + " needs an immediate operand");
            return;
        }
        encode_immediate(op.op[0], 1, operand.substr(1));
        break;
    // The name passed is the other stack pointer, the one this instruction may push or pull.
    case ASM_STACK_S:
        encode_stack(op, operand, "U");
        break;
    case ASM_STACK_U:
        encode_stack(op, operand, "S");
        break;
    case ASM_PAIR:
        encode_pair(op, operand);
        break;
    }
}
