// One instruction from its bytes: the mnemonic from the reverse index, the operand
// written so that quenrix-asm picks exactly the same encoding (forced direct,
// extended and offset sizes), and the cycles as the assembler's listing counts them.
#include <cstdio>

#include "cpu/addressing.h"
#include "cpu/opcodes.h"
#include "tools/dis/dis_internal.h"

namespace {

const char *const kIndexNames[4] = {"X", "Y", "U", "S"};

// TFR and EXG register codes; null where the code names no register.
const char *const kPairNames[16] = {"D", "X", "Y", "U", "S", "PC", nullptr, nullptr,
                                    "A", "B", "CC", "DP", nullptr, nullptr, nullptr, nullptr};

// Push and pull mask bits from the first pushed to the last.
struct StackName {
    uint8_t bit;
    const char *name;  // null for the other stack pointer
};
const StackName kStackNames[] = {
    {PSH_PC, "PC"}, {PSH_SP, nullptr}, {PSH_Y, "Y"}, {PSH_X, "X"},
    {PSH_DP, "DP"}, {PSH_B, "B"},      {PSH_A, "A"}, {PSH_CC, "CC"},
};

// Immediate words that are most likely addresses.
const char *const kPointerLoads[] = {"LDX", "LDY", "LDU", "LDS", "CMPX", "CMPY", "CMPU", "CMPS"};

std::string address_text(const DisNames *names, uint16_t address) {
    if (names)
        if (const std::string *n = dis_name(*names, address)) return *n;
    return dis_hex(address, 4);
}

std::string fcb(const uint8_t *bytes, int n) {
    std::string s = "FCB   ";
    for (int i = 0; i < n; i++) s += (i ? "," : "") + dis_hex(bytes[i], 2);
    return s;
}

std::string pad(std::string mnemonic) {
    while (mnemonic.size() < 6) mnemonic += ' ';
    return mnemonic;
}

struct Decoder {
    uint16_t address;
    const uint8_t *bytes;
    int avail;
    const DisNames *names;
    int pos;
    DisInsn insn;
};

// n more bytes are there; else the instruction is cut short.
bool need(Decoder &d, int n) {
    if (d.pos + n <= d.avail) return true;
    d.insn.truncated = true;
    return false;
}
uint8_t take8(Decoder &d) { return d.bytes[d.pos++]; }
uint16_t take16(Decoder &d) {
    uint16_t w = uint16_t(d.bytes[d.pos] << 8 | d.bytes[d.pos + 1]);
    d.pos += 2;
    return w;
}
uint16_t next_address(const Decoder &d) { return uint16_t(d.address + d.pos); }

// An address reached by adding a signed offset to the end of the instruction; false
// when the sum leaves 0..$FFFF, which the assembler could not write as a target.
bool relative_target(const Decoder &d, int offset, uint16_t &target) {
    int32_t raw = int32_t(d.address) + d.pos + offset;
    target = uint16_t(raw);
    return raw >= 0 && raw <= 0xFFFF;
}

// The indexed operand after the post-byte; false when the assembler has no way to
// write this post-byte (it would choose another).
bool indexed_operand(Decoder &d, std::string &out) {
    if (!need(d, 1)) return false;
    uint8_t post = take8(d);
    const char *r = kIndexNames[(post >> 5) & 3];
    if (!(post & 0x80)) {
        int offset = (post & 0x0F) - (post & 0x10);
        out = std::to_string(offset) + "," + r;
        // A zero 5-bit offset exists, but the assembler writes ",R" for it.
        return offset != 0;
    }
    if (ea_indexed_cycles(post) < 0) {
        out = "?";
        return false;
    }
    bool indirect = post & 0x10;
    std::string inner;
    bool ok = true;
    switch (post & 0x0F) {
    case 0x0: inner = std::string(",") + r + "+"; break;
    case 0x1: inner = std::string(",") + r + "++"; break;
    case 0x2: inner = std::string(",-") + r; break;
    case 0x3: inner = std::string(",--") + r; break;
    case 0x4: inner = std::string(",") + r; break;
    case 0x5: inner = std::string("B,") + r; break;
    case 0x6: inner = std::string("A,") + r; break;
    case 0x8: {
        if (!need(d, 1)) return false;
        inner = "<" + std::to_string(int8_t(take8(d))) + "," + r;
        break;
    }
    case 0x9: {
        if (!need(d, 2)) return false;
        inner = ">" + dis_hex(take16(d), 4) + "," + r;
        break;
    }
    case 0xB: inner = std::string("D,") + r; break;
    case 0xC:
    case 0xD: {
        bool wide = post & 1;
        if (!need(d, wide ? 2 : 1)) return false;
        int offset = wide ? int16_t(take16(d)) : int8_t(take8(d));
        uint16_t target;
        // The register bits mean nothing here; the assembler writes them as 0.
        ok = (post & 0x60) == 0;
        // A 16-bit offset wraps as the processor's sum does; an 8-bit one whose
        // target would leave 0..$FFFF is written as the offset itself.
        if (relative_target(d, offset, target) || wide) {
            d.insn.target = target;
            inner = std::string(wide ? ">" : "<") + address_text(d.names, target) + ",PCR";
        } else {
            inner = std::string("<") + std::to_string(offset) + ",PC";
        }
        break;
    }
    case 0xF: {
        if (!need(d, 2)) return false;
        uint16_t target = take16(d);
        d.insn.target = target;
        inner = address_text(d.names, target);
        break;
    }
    default: return false;
    }
    out = indirect ? "[" + inner + "]" : inner;
    return ok;
}

std::string stack_list(uint8_t mask, const char *other) {
    std::string s;
    for (const StackName &n : kStackNames) {
        if (!(mask & n.bit)) continue;
        s += (s.empty() ? "" : ",") + std::string(n.name ? n.name : other);
    }
    return s.empty() ? "#$00" : s;
}

bool is_pointer_load(const char *name) {
    for (const char *p : kPointerLoads)
        if (std::string(name) == p) return true;
    return false;
}

// The operand of one row of the table; false when it cannot be written back.
bool operand(Decoder &d, const DisEntry &e, std::string &out) {
    const AsmOp &op = *e.op;
    switch (op.kind) {
    case ASM_INHERENT: return true;
    case ASM_GENERAL:
        switch (e.mode) {
        case MODE_IMM:
            if (!need(d, op.imm_bytes)) return false;
            if (op.imm_bytes == 1) {
                out = "#" + dis_hex(take8(d), 2);
            } else {
                uint16_t v = take16(d);
                if (is_pointer_load(op.name)) {
                    d.insn.target = v;
                    out = "#" + address_text(d.names, v);
                } else {
                    out = "#" + dis_hex(v, 4);
                }
            }
            return true;
        case MODE_DIR:
            if (!need(d, 1)) return false;
            out = "<" + dis_hex(take8(d), 2);
            return true;
        case MODE_IDX: return indexed_operand(d, out);
        default: {
            if (!need(d, 2)) return false;
            uint16_t a = take16(d);
            d.insn.target = a;
            out = ">" + address_text(d.names, a);
            return true;
        }
        }
    case ASM_SHORT: {
        if (!need(d, 1)) return false;
        int offset = int8_t(take8(d));
        uint16_t target;
        bool ok = relative_target(d, offset, target);
        d.insn.target = target;
        out = address_text(d.names, target);
        return ok;
    }
    case ASM_LONG: {
        if (!need(d, 2)) return false;
        uint16_t offset = take16(d);
        uint16_t target = uint16_t(next_address(d) + offset);
        d.insn.target = target;
        out = address_text(d.names, target);
        return true;
    }
    case ASM_IMM8:
        if (!need(d, 1)) return false;
        out = "#" + dis_hex(take8(d), 2);
        return true;
    case ASM_STACK_S:
    case ASM_STACK_U: {
        if (!need(d, 1)) return false;
        out = stack_list(take8(d), op.kind == ASM_STACK_S ? "U" : "S");
        return true;
    }
    case ASM_PAIR: {
        if (!need(d, 1)) return false;
        uint8_t post = take8(d);
        const char *first = kPairNames[post >> 4], *second = kPairNames[post & 0x0F];
        out = std::string(first ? first : "?") + "," + (second ? second : "?");
        return first && second;
    }
    }
    return false;
}

}  // namespace

DisInsn dis_decode(uint16_t address, const uint8_t *bytes, int avail, const DisNames *names) {
    Decoder d{address, bytes, avail, names, 0, DisInsn{}};
    d.insn.target = -1;
    int page = 0;
    uint8_t opcode = bytes[0];
    d.pos = 1;
    if ((opcode == 0x10 || opcode == 0x11) && avail >= 2) {
        page = opcode == 0x10 ? 1 : 2;
        opcode = bytes[1];
        d.pos = 2;
    }
    const DisEntry &e = dis_lookup(page, opcode);
    std::string op_text;
    bool ok;
    if (e.op) {
        d.insn.exists = true;
        ok = operand(d, e, op_text);
        d.insn.insn = pad(e.op->name) + op_text;
        d.insn.call = e.op->name == std::string("JSR") || e.op->name == std::string("BSR") ||
                      e.op->name == std::string("LBSR");
    } else if (page == 1 && opcode == 0x20 && need(d, 2)) {
        // The prefixed always-branch: no mnemonic assembles to it.
        uint16_t offset = take16(d);
        uint16_t target = uint16_t(next_address(d) + offset);
        d.insn.exists = true;
        d.insn.target = target;
        d.insn.insn = pad("LBRA") + address_text(names, target) + " (prefixed form)";
        d.insn.cycles = "6";
        ok = false;
    } else {
        d.insn.exists = false;
        d.insn.insn = "(no instruction)";
        ok = false;
    }
    if (d.insn.truncated) {
        d.insn.length = avail;
        ok = false;
    } else {
        d.insn.length = d.pos;
    }
    d.insn.source = ok;
    d.insn.text = ok ? d.insn.insn : fcb(bytes, d.insn.length);
    if (!d.insn.exists) d.insn.cycles = "0";
    else if (d.insn.cycles.empty()) d.insn.cycles = asm_cycles(std::vector<uint8_t>(bytes, bytes + d.insn.length));
    return d.insn;
}
