// The assembler's opcode table read backwards: for each page and opcode byte, the
// row and the addressing mode that produce it. Where two mnemonics share an opcode
// (ASL and LSL, BCC and BHS, BCS and BLO), the one listed first names it.
#include "tools/dis/dis_internal.h"

namespace {

DisEntry dis_index_table[3][256];
bool dis_index_built;

void dis_index_put(int32_t opcode, const AsmOp *op, int mode) {
    if (opcode < 0) return;
    int page = opcode > 0xFF ? (opcode >> 8) - 0x0F : 0;
    DisEntry &e = dis_index_table[page][opcode & 0xFF];
    if (!e.op) e = {op, mode};
}

void dis_index_build() {
    int count = 0;
    const AsmOp *ops = asm_op_table(&count);
    for (int i = 0; i < count; i++) {
        const AsmOp &op = ops[i];
        if (op.kind == ASM_GENERAL)
            for (int mode = MODE_IMM; mode <= MODE_EXT; mode++) dis_index_put(op.op[mode], &op, mode);
        else
            dis_index_put(op.op[0], &op, -1);
    }
    dis_index_built = true;
}

}  // namespace

const DisEntry &dis_lookup(int page, uint8_t opcode) {
    if (!dis_index_built) dis_index_build();
    return dis_index_table[page][opcode];
}
