// The indexed post-byte decoder, PSH/PUL block moves and the TFR/EXG register codes.
// The relative branches are inline in cpu/addressing.h.
#include "cpu/addressing.h"

#include "cpu/alu.h"
#include "cpu/cpu.h"
#include "cpu/fault.h"

// The forms that do not exist, and the extended form with any post-byte but its one.
static bool indexed_undefined(const IndexedMode &mode, uint8_t post) {
    return mode.form == IDX_UNDEFINED || (mode.form == IDX_EXTENDED && post != POST_EXTENDED_INDIRECT);
}

uint16_t *const index_regs[4] = {&cpu.x, &cpu.y, &cpu.u, &cpu.s};

// The decoder through cpu_fetch8 and cpu_read16, which may call the hooks.
[[gnu::noinline]] IndexedEa ea_indexed_hooked() {
    uint8_t post = cpu_fetch8();
    uint16_t &r = *index_regs[(post >> 5) & 3];

    if (!(post & POST_NOT_OFFSET5)) {
        return {uint16_t(r + (post & 0x0F) - (post & 0x10)), 1};
    }

    const IndexedMode &mode = indexed_modes[post & 0x1F];
    if (indexed_undefined(mode, post)) {
        cpu_fault(CPU_FAULT_POSTBYTE, "undefined post-byte\n");
        return {EA_UNDEFINED, 0};
    }

    uint16_t ea = 0;
    int step_after = 0;  // the post-increment forms step R once the address is used
    switch (mode.form) {
    case IDX_INC1: ea = r; step_after = 1; break;
    case IDX_INC2: ea = r; step_after = 2; break;
    case IDX_DEC1: r = uint16_t(r - 1); ea = r; break;
    case IDX_DEC2: r = uint16_t(r - 2); ea = r; break;
    case IDX_ZERO: ea = r; break;
    case IDX_ACC_B: ea = uint16_t(r + sign_extend8(cpu.b)); break;
    case IDX_ACC_A: ea = uint16_t(r + sign_extend8(cpu.a)); break;
    case IDX_OFF8: ea = uint16_t(r + sign_extend8(cpu_fetch8())); break;
    case IDX_OFF16: ea = uint16_t(r + cpu_fetch16()); break;
    case IDX_ACC_D: ea = uint16_t(r + get_d()); break;
    // PC-relative offsets count from the byte after the offset.
    case IDX_PCR8: {
        int offset = sign_extend8(cpu_fetch8());
        ea = uint16_t(cpu.pc + offset);
        break;
    }
    case IDX_PCR16: {
        uint16_t offset = cpu_fetch16();
        ea = uint16_t(cpu.pc + offset);
        break;
    }
    case IDX_EXTENDED: ea = cpu_fetch16(); break;
    case IDX_UNDEFINED: break;
    }

    if (post & POST_INDIRECT) ea = cpu_read16(ea);
    r = uint16_t(r + step_after);
    return {ea, mode.cycles};
}

IndexedEa ea_indexed_decode() {
    const uint8_t *page = cpu_pages.read[cpu.pc >> 8];
    if (!page) return ea_indexed_hooked();
    return ea_indexed_quick<false>(page);
}

// Words cost 2 cycles and bytes 1. After a full push the stack pointer addresses
// CC, with A, B, DP, X, Y, the other pointer and PC above it.
int push_regs(uint8_t mask, uint16_t &sp, uint16_t other_sp) {
    int cycles = 0;
    if (mask & PSH_PC) { cpu_push16(sp, cpu.pc); cycles += 2; }
    if (mask & PSH_SP) { cpu_push16(sp, other_sp); cycles += 2; }
    if (mask & PSH_Y) { cpu_push16(sp, cpu.y); cycles += 2; }
    if (mask & PSH_X) { cpu_push16(sp, cpu.x); cycles += 2; }
    if (mask & PSH_DP) { cpu_push8(sp, cpu.dp); cycles += 1; }
    if (mask & PSH_B) { cpu_push8(sp, cpu.b); cycles += 1; }
    if (mask & PSH_A) { cpu_push8(sp, cpu.a); cycles += 1; }
    if (mask & PSH_CC) { cpu_push8(sp, cpu.cc); cycles += 1; }
    return cycles;
}

// Pulling CC replaces every flag, E, F and I included; pulling PC is a jump.
int pull_regs(uint8_t mask, uint16_t &sp, uint16_t &other_sp) {
    int cycles = 0;
    if (mask & PSH_CC) { cpu.cc = cpu_pull8(sp); cycles += 1; }
    if (mask & PSH_A) { cpu.a = cpu_pull8(sp); cycles += 1; }
    if (mask & PSH_B) { cpu.b = cpu_pull8(sp); cycles += 1; }
    if (mask & PSH_DP) { cpu.dp = cpu_pull8(sp); cycles += 1; }
    if (mask & PSH_X) { cpu.x = cpu_pull16(sp); cycles += 2; }
    if (mask & PSH_Y) { cpu.y = cpu_pull16(sp); cycles += 2; }
    if (mask & PSH_SP) { other_sp = cpu_pull16(sp); cycles += 2; }
    if (mask & PSH_PC) { cpu.pc = cpu_pull16(sp); cycles += 2; }
    return cycles;
}

static void reg_illegal(int code) {
    cpu_fault(CPU_FAULT_REGISTER, "illegal exgtfr reg %.1x\n", unsigned(code));
}

// An 8-bit register reads as 0xFF00 + its value; an illegal code reads 0xFFFF.
uint16_t reg_get(int code) {
    switch (code) {
    case REG_D: return get_d();
    case REG_X: return cpu.x;
    case REG_Y: return cpu.y;
    case REG_U: return cpu.u;
    case REG_S: return cpu.s;
    case REG_PC: return cpu.pc;
    case REG_A: return uint16_t(0xFF00 | cpu.a);
    case REG_B: return uint16_t(0xFF00 | cpu.b);
    case REG_CC: return uint16_t(0xFF00 | cpu.cc);
    case REG_DP: return uint16_t(0xFF00 | cpu.dp);
    default: reg_illegal(code); return 0xFFFF;
    }
}

// An 8-bit register takes the low byte; an illegal code changes nothing.
void reg_set(int code, uint16_t value) {
    switch (code) {
    case REG_D: set_d(value); break;
    case REG_X: cpu.x = value; break;
    case REG_Y: cpu.y = value; break;
    case REG_U: cpu.u = value; break;
    case REG_S: cpu.s = value; break;
    case REG_PC: cpu.pc = value; break;
    case REG_A: cpu.a = uint8_t(value); break;
    case REG_B: cpu.b = uint8_t(value); break;
    case REG_CC: cpu.cc = uint8_t(value); break;
    case REG_DP: cpu.dp = uint8_t(value); break;
    default: reg_illegal(code); break;
    }
}

// Post-byte: first register in the high nibble, second in the low nibble.
void op_exg() {
    uint8_t post = cpu_fetch8();
    int first = post >> 4;
    int second = post & 0x0F;
    uint16_t second_value = reg_get(second);
    uint16_t first_value = reg_get(first);
    reg_set(second, first_value);
    reg_set(first, second_value);
}

// Post-byte: source in the high nibble, destination in the low nibble.
void op_tfr() {
    uint8_t post = cpu_fetch8();
    reg_set(post & 0x0F, reg_get(post >> 4));
}

// The cycles a post-byte adds to its instruction, -1 when it is undefined; for the
// tools that show an instruction's cycles, not used by the step.
int ea_indexed_cycles(uint8_t post) {
    if (!(post & POST_NOT_OFFSET5)) return 1;
    const IndexedMode &mode = indexed_modes[post & 0x1F];
    if (indexed_undefined(mode, post)) return -1;
    return mode.cycles;
}
