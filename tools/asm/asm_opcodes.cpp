// The 6809 opcode map as the assembler sees it: one row per mnemonic with its opcode in
// each addressing mode. Opcodes above 0xFF carry the page prefix (0x10 or 0x11) in
// their high byte. -1 marks a mode the instruction does not have.
#include "tools/asm/asm_internal.h"

namespace {

// Absence needs a negative marker because zero is a real opcode: NEG in direct mode is 0x00. The
// type is signed and wider than 16 bits, so -1 and prefixed values such as 0x113F both fit. The
// disassembler's index skips every negative entry.
constexpr int32_t NO = -1;

// In an ASM_GENERAL row the slots run immediate, direct, indexed, extended, and the number before
// them is the immediate operand's size. That size must be 1 or 2 wherever slot 0 holds an opcode,
// since the decoder reads a word for anything but 1. Other kinds use slot 0 alone; their remaining
// slots are zero, not NO, so the kind must be checked before another slot is read. Row order
// matters for shared opcodes: ASL stands before LSL, so 0x08 disassembles as ASL. The page comes
// from the high byte: 0x103F gives 0x10 - 0x0F = 1, and 0x113F gives 2.
const AsmOp kOps[] = {
    // Unary group: direct 0x0_, A 0x4_, B 0x5_, indexed 0x6_, extended 0x7_.
    {"NEG", ASM_GENERAL, 0, {NO, 0x00, 0x60, 0x70}},
    {"COM", ASM_GENERAL, 0, {NO, 0x03, 0x63, 0x73}},
    {"LSR", ASM_GENERAL, 0, {NO, 0x04, 0x64, 0x74}},
    {"ROR", ASM_GENERAL, 0, {NO, 0x06, 0x66, 0x76}},
    {"ASR", ASM_GENERAL, 0, {NO, 0x07, 0x67, 0x77}},
    {"ASL", ASM_GENERAL, 0, {NO, 0x08, 0x68, 0x78}},
    {"LSL", ASM_GENERAL, 0, {NO, 0x08, 0x68, 0x78}},
    {"ROL", ASM_GENERAL, 0, {NO, 0x09, 0x69, 0x79}},
    {"DEC", ASM_GENERAL, 0, {NO, 0x0A, 0x6A, 0x7A}},
    {"INC", ASM_GENERAL, 0, {NO, 0x0C, 0x6C, 0x7C}},
    {"TST", ASM_GENERAL, 0, {NO, 0x0D, 0x6D, 0x7D}},
    {"JMP", ASM_GENERAL, 0, {NO, 0x0E, 0x6E, 0x7E}},
    {"CLR", ASM_GENERAL, 0, {NO, 0x0F, 0x6F, 0x7F}},
    {"NEGA", ASM_INHERENT, 0, {0x40}}, {"NEGB", ASM_INHERENT, 0, {0x50}},
    {"COMA", ASM_INHERENT, 0, {0x43}}, {"COMB", ASM_INHERENT, 0, {0x53}},
    {"LSRA", ASM_INHERENT, 0, {0x44}}, {"LSRB", ASM_INHERENT, 0, {0x54}},
    {"RORA", ASM_INHERENT, 0, {0x46}}, {"RORB", ASM_INHERENT, 0, {0x56}},
    {"ASRA", ASM_INHERENT, 0, {0x47}}, {"ASRB", ASM_INHERENT, 0, {0x57}},
    {"ASLA", ASM_INHERENT, 0, {0x48}}, {"ASLB", ASM_INHERENT, 0, {0x58}},
    {"LSLA", ASM_INHERENT, 0, {0x48}}, {"LSLB", ASM_INHERENT, 0, {0x58}},
    {"ROLA", ASM_INHERENT, 0, {0x49}}, {"ROLB", ASM_INHERENT, 0, {0x59}},
    {"DECA", ASM_INHERENT, 0, {0x4A}}, {"DECB", ASM_INHERENT, 0, {0x5A}},
    {"INCA", ASM_INHERENT, 0, {0x4C}}, {"INCB", ASM_INHERENT, 0, {0x5C}},
    {"TSTA", ASM_INHERENT, 0, {0x4D}}, {"TSTB", ASM_INHERENT, 0, {0x5D}},
    {"CLRA", ASM_INHERENT, 0, {0x4F}}, {"CLRB", ASM_INHERENT, 0, {0x5F}},

    // Miscellaneous group 0x12-0x3F.
    {"NOP", ASM_INHERENT, 0, {0x12}},
    {"SYNC", ASM_INHERENT, 0, {0x13}},
    {"LBRA", ASM_LONG, 0, {0x16}},
    {"LBSR", ASM_LONG, 0, {0x17}},
    {"DAA", ASM_INHERENT, 0, {0x19}},
    {"ORCC", ASM_IMM8, 1, {0x1A}},
    {"ANDCC", ASM_IMM8, 1, {0x1C}},
    {"SEX", ASM_INHERENT, 0, {0x1D}},
    {"EXG", ASM_PAIR, 0, {0x1E}},
    {"TFR", ASM_PAIR, 0, {0x1F}},
    {"LEAX", ASM_GENERAL, 0, {NO, NO, 0x30, NO}},
    {"LEAY", ASM_GENERAL, 0, {NO, NO, 0x31, NO}},
    {"LEAS", ASM_GENERAL, 0, {NO, NO, 0x32, NO}},
    {"LEAU", ASM_GENERAL, 0, {NO, NO, 0x33, NO}},
    {"PSHS", ASM_STACK_S, 0, {0x34}},
    {"PULS", ASM_STACK_S, 0, {0x35}},
    {"PSHU", ASM_STACK_U, 0, {0x36}},
    {"PULU", ASM_STACK_U, 0, {0x37}},
    {"RTS", ASM_INHERENT, 0, {0x39}},
    {"ABX", ASM_INHERENT, 0, {0x3A}},
    {"RTI", ASM_INHERENT, 0, {0x3B}},
    {"CWAI", ASM_IMM8, 1, {0x3C}},
    {"MUL", ASM_INHERENT, 0, {0x3D}},
    {"SWI", ASM_INHERENT, 0, {0x3F}},
    {"SWI2", ASM_INHERENT, 0, {0x103F}},
    {"SWI3", ASM_INHERENT, 0, {0x113F}},

    // Short branches 0x20-0x2F and their long forms after the 0x10 prefix.
    {"BRA", ASM_SHORT, 0, {0x20}}, {"LBRN", ASM_LONG, 0, {0x1021}},
    {"BRN", ASM_SHORT, 0, {0x21}},
    {"BHI", ASM_SHORT, 0, {0x22}}, {"LBHI", ASM_LONG, 0, {0x1022}},
    {"BLS", ASM_SHORT, 0, {0x23}}, {"LBLS", ASM_LONG, 0, {0x1023}},
    {"BCC", ASM_SHORT, 0, {0x24}}, {"LBCC", ASM_LONG, 0, {0x1024}},
    {"BHS", ASM_SHORT, 0, {0x24}}, {"LBHS", ASM_LONG, 0, {0x1024}},
    {"BCS", ASM_SHORT, 0, {0x25}}, {"LBCS", ASM_LONG, 0, {0x1025}},
    {"BLO", ASM_SHORT, 0, {0x25}}, {"LBLO", ASM_LONG, 0, {0x1025}},
    {"BNE", ASM_SHORT, 0, {0x26}}, {"LBNE", ASM_LONG, 0, {0x1026}},
    {"BEQ", ASM_SHORT, 0, {0x27}}, {"LBEQ", ASM_LONG, 0, {0x1027}},
    {"BVC", ASM_SHORT, 0, {0x28}}, {"LBVC", ASM_LONG, 0, {0x1028}},
    {"BVS", ASM_SHORT, 0, {0x29}}, {"LBVS", ASM_LONG, 0, {0x1029}},
    {"BPL", ASM_SHORT, 0, {0x2A}}, {"LBPL", ASM_LONG, 0, {0x102A}},
    {"BMI", ASM_SHORT, 0, {0x2B}}, {"LBMI", ASM_LONG, 0, {0x102B}},
    {"BGE", ASM_SHORT, 0, {0x2C}}, {"LBGE", ASM_LONG, 0, {0x102C}},
    {"BLT", ASM_SHORT, 0, {0x2D}}, {"LBLT", ASM_LONG, 0, {0x102D}},
    {"BGT", ASM_SHORT, 0, {0x2E}}, {"LBGT", ASM_LONG, 0, {0x102E}},
    {"BLE", ASM_SHORT, 0, {0x2F}}, {"LBLE", ASM_LONG, 0, {0x102F}},
    {"BSR", ASM_SHORT, 0, {0x8D}},

    // Register-memory group: immediate, direct, indexed, extended.
    {"SUBA", ASM_GENERAL, 1, {0x80, 0x90, 0xA0, 0xB0}},
    {"CMPA", ASM_GENERAL, 1, {0x81, 0x91, 0xA1, 0xB1}},
    {"SBCA", ASM_GENERAL, 1, {0x82, 0x92, 0xA2, 0xB2}},
    {"SUBD", ASM_GENERAL, 2, {0x83, 0x93, 0xA3, 0xB3}},
    {"ANDA", ASM_GENERAL, 1, {0x84, 0x94, 0xA4, 0xB4}},
    {"BITA", ASM_GENERAL, 1, {0x85, 0x95, 0xA5, 0xB5}},
    {"LDA", ASM_GENERAL, 1, {0x86, 0x96, 0xA6, 0xB6}},
    {"STA", ASM_GENERAL, 0, {NO, 0x97, 0xA7, 0xB7}},
    {"EORA", ASM_GENERAL, 1, {0x88, 0x98, 0xA8, 0xB8}},
    {"ADCA", ASM_GENERAL, 1, {0x89, 0x99, 0xA9, 0xB9}},
    {"ORA", ASM_GENERAL, 1, {0x8A, 0x9A, 0xAA, 0xBA}},
    {"ADDA", ASM_GENERAL, 1, {0x8B, 0x9B, 0xAB, 0xBB}},
    {"CMPX", ASM_GENERAL, 2, {0x8C, 0x9C, 0xAC, 0xBC}},
    {"JSR", ASM_GENERAL, 0, {NO, 0x9D, 0xAD, 0xBD}},
    {"LDX", ASM_GENERAL, 2, {0x8E, 0x9E, 0xAE, 0xBE}},
    {"STX", ASM_GENERAL, 0, {NO, 0x9F, 0xAF, 0xBF}},
    {"SUBB", ASM_GENERAL, 1, {0xC0, 0xD0, 0xE0, 0xF0}},
    {"CMPB", ASM_GENERAL, 1, {0xC1, 0xD1, 0xE1, 0xF1}},
    {"SBCB", ASM_GENERAL, 1, {0xC2, 0xD2, 0xE2, 0xF2}},
    {"ADDD", ASM_GENERAL, 2, {0xC3, 0xD3, 0xE3, 0xF3}},
    {"ANDB", ASM_GENERAL, 1, {0xC4, 0xD4, 0xE4, 0xF4}},
    {"BITB", ASM_GENERAL, 1, {0xC5, 0xD5, 0xE5, 0xF5}},
    {"LDB", ASM_GENERAL, 1, {0xC6, 0xD6, 0xE6, 0xF6}},
    {"STB", ASM_GENERAL, 0, {NO, 0xD7, 0xE7, 0xF7}},
    {"EORB", ASM_GENERAL, 1, {0xC8, 0xD8, 0xE8, 0xF8}},
    {"ADCB", ASM_GENERAL, 1, {0xC9, 0xD9, 0xE9, 0xF9}},
    {"ORB", ASM_GENERAL, 1, {0xCA, 0xDA, 0xEA, 0xFA}},
    {"ADDB", ASM_GENERAL, 1, {0xCB, 0xDB, 0xEB, 0xFB}},
    {"LDD", ASM_GENERAL, 2, {0xCC, 0xDC, 0xEC, 0xFC}},
    {"STD", ASM_GENERAL, 0, {NO, 0xDD, 0xED, 0xFD}},
    {"LDU", ASM_GENERAL, 2, {0xCE, 0xDE, 0xEE, 0xFE}},
    {"STU", ASM_GENERAL, 0, {NO, 0xDF, 0xEF, 0xFF}},

    // Page 1.
    {"CMPD", ASM_GENERAL, 2, {0x1083, 0x1093, 0x10A3, 0x10B3}},
    {"CMPY", ASM_GENERAL, 2, {0x108C, 0x109C, 0x10AC, 0x10BC}},
    {"LDY", ASM_GENERAL, 2, {0x108E, 0x109E, 0x10AE, 0x10BE}},
    {"STY", ASM_GENERAL, 0, {NO, 0x109F, 0x10AF, 0x10BF}},
    {"LDS", ASM_GENERAL, 2, {0x10CE, 0x10DE, 0x10EE, 0x10FE}},
    {"STS", ASM_GENERAL, 0, {NO, 0x10DF, 0x10EF, 0x10FF}},

    // Page 2.
    {"CMPU", ASM_GENERAL, 2, {0x1183, 0x1193, 0x11A3, 0x11B3}},
    {"CMPS", ASM_GENERAL, 2, {0x118C, 0x119C, 0x11AC, 0x11BC}},
};

// TFR and EXG register codes.
struct PairCode {
    // Upper case, because the lookup compares it exactly.
    const char *name;
    // Four bits, as two codes share one post-byte with the first register in the high half: TFR
    // A,B has 0x8 and 0x9, giving 0x89. Bit 3 is set for the 8-bit registers and clear for the
    // 16-bit ones.
    int code;
};
// The codes 0x6, 0x7 and 0xC to 0xF name no register and are left out. kPairNames in the
// disassembler holds the same mapping indexed by code, so a change here must be made there too.
const PairCode kPairCodes[] = {
    {"D", 0x0}, {"X", 0x1}, {"Y", 0x2}, {"U", 0x3}, {"S", 0x4}, {"PC", 0x5},
    {"A", 0x8}, {"B", 0x9}, {"CC", 0xA}, {"DP", 0xB},
};

}  // namespace

// Scans the rows in order for an exact match, so the caller must fold the name to upper case
// first. An alias such as LSL finds its own row, though it shares its opcodes with ASL. The
// pointer refers to the static table: it stays valid for the whole run and must not be freed.
const AsmOp *asm_find_op(const std::string &upper_name) {
    for (const AsmOp &op : kOps)
        if (upper_name == op.name) return &op;
    // Reached for any name that is not an instruction, FCB for example, so the result must be
    // tested before use.
    return nullptr;
}

// Zero is a valid result, the code of D, so callers must test for a negative value and not for
// zero.
int asm_pair_code(const std::string &upper_name) {
    for (const PairCode &p : kPairCodes)
        if (upper_name == p.name) return p.code;
    // Lies outside the four-bit codes; it has to be caught before it is shifted into a post-byte,
    // where it would set every bit.
    return -1;
}

// Gives the whole table to code that walks it, as dis_index_build does to map opcodes back to
// rows. The count is taken from the array's size, so a new row needs no change here. It is written
// unconditionally, so the pointer must not be null.
const AsmOp *asm_op_table(int *count) {
    *count = int(sizeof kOps / sizeof kOps[0]);
    // The disassembler's index keeps pointers to these rows, which works because the table has
    // static storage and is never changed.
    return kOps;
}
