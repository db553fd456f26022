// The listing's cycle column, from the processor's own tables: the opcode's base
// cycles, the indexed post-byte's extra cycles, one cycle per byte a stack move
// carries, and the branches' share.
#include <algorithm>
#include <string>

#include "cpu/addressing.h"
#include "cpu/opcodes.h"
#include "tools/asm/asm_internal.h"

namespace {

int stack_bytes(uint8_t mask) {
    const uint8_t words = PSH_PC | PSH_SP | PSH_Y | PSH_X;
    int bytes = 0;
    for (uint8_t bit = 1; bit; bit = static_cast<uint8_t>(bit << 1))
        if (mask & bit) bytes += bit & words ? 2 : 1;
    return bytes;
}

constexpr uint8_t STACK_ALL = 0xFF;
constexpr int SHORT_BRANCH_CYCLES = 3;     // what branch_short adds, taken or not
constexpr const char *LONG_BRANCH = "5/6";  // branch_long: 5 not taken, 6 taken

}  // namespace

std::string asm_cycles(const std::vector<uint8_t> &bytes) {
    size_t at = 0;
    int page = 0;
    if (bytes[0] == 0x10 || bytes[0] == 0x11) {
        page = bytes[0] == 0x10 ? 1 : 2;
        at = 1;
    }
    if (at >= bytes.size()) return "";
    uint8_t op = bytes[at];
    bool has_post = at + 1 < bytes.size();
    uint8_t post = has_post ? bytes[at + 1] : 0;
    uint8_t group = op & 0xF0;
    int cycles = cpu_base_cycles(page, op);
    bool indexed = group == 0x60 || group == 0xA0 || group == 0xE0 || (page == 0 && op >= 0x30 && op <= 0x33);
    if (indexed && has_post) cycles += std::max(ea_indexed_cycles(post), 0);
    if (group == 0x20) {
        if (page == 1) return op == 0x21 ? "5" : LONG_BRANCH;
        cycles += SHORT_BRANCH_CYCLES;
    }
    if (page == 0 && op >= 0x34 && op <= 0x37 && has_post) cycles += stack_bytes(post);
    // SWI, SWI2, SWI3 and CWAI stack every register; RTI pulls CC, then either PC
    // alone or everything, as the stacked E bit says.
    if (op == 0x3F || (page == 0 && op == 0x3C)) cycles += stack_bytes(STACK_ALL);
    if (page == 0 && op == 0x3B)
        return std::to_string(cycles + stack_bytes(PSH_CC | PSH_PC)) + "/" + std::to_string(cycles + stack_bytes(STACK_ALL));
    return std::to_string(cycles);
}
