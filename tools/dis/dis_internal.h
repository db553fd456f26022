// What the disassembler's files share: the reverse opcode index.
#pragma once
#include "tools/asm/asm_internal.h"
#include "tools/dis/dis.h"

struct DisEntry {
    const AsmOp *op;  // null: no mnemonic makes this opcode
    int mode;         // MODE_IMM .. MODE_EXT for ASM_GENERAL rows, else -1
};

// page 0, 1 (after 0x10) or 2 (after 0x11).
const DisEntry &dis_lookup(int page, uint8_t opcode);
