// Calls into our system ROM's sound routines from a cartridge of our own
// (call_cart.asm), the way cartridges call them: registers loaded, then JSR. The
// console boots on the built-in ROM, shows the cartridge's title and starts it;
// each call then runs the machine instruction by instruction until it returns.
#pragma once
#include <gtest/gtest.h>

#include "rom_fixture.h"

extern const uint8_t call_cart[1024];

struct Regs {
    uint8_t a = 0, b = 0;
    uint16_t x = 0, y = 0, u = 0;
    uint8_t dp = 0xD0;
};

struct Reply {
    bool returned;  // false: the routine ran past the cycle budget
    Regs regs;
    uint16_t s, s_at_call;
    uint8_t cc;
};

namespace call_box {
constexpr uint16_t GO = 0xC900, DONE = 0xC901, TARGET = 0xC902, IN_D = 0xC904, IN_X = 0xC906, IN_Y = 0xC908,
                   IN_U = 0xC90A, IN_DP = 0xC90C, OUT_D = 0xC910, OUT_X = 0xC912, OUT_Y = 0xC914, OUT_U = 0xC916,
                   OUT_S = 0xC918, OUT_DP = 0xC91A, OUT_CC = 0xC91B, READY = 0xC91C, IN_S = 0xC91E;
constexpr uint8_t READY_MARK = 0xA5;
constexpr int BOOT_FRAMES_MAX = 200;  // the title screen lasts about 90
}  // namespace call_box

inline uint8_t ram_get(uint16_t address) { return ram[address & 0x3FF]; }
inline void ram_put(uint16_t address, uint8_t value) { ram[address & 0x3FF] = value; }
inline void ram_put16(uint16_t address, uint16_t value) {
    ram_put(address, uint8_t(value >> 8));
    ram_put(uint16_t(address + 1), uint8_t(value));
}

// The value of a label of call_cart.asm.
inline uint16_t cart_symbol(const char *name) { return symbol_in(QUENRIX_CALL_CART_SYMBOLS, name); }

// Power-on with the calling cartridge, run until its program waits for a call.
inline bool calls_boot() {
    rom_boot(call_cart, sizeof call_cart);
    for (int frame = 0; frame < call_box::BOOT_FRAMES_MAX; frame++) {
        if (ram_get(call_box::READY) == call_box::READY_MARK) return true;
        rom_run_frames(1);
    }
    return false;
}

// One call of the routine at target; far more cycles than any of them needs.
inline Reply call(uint16_t target, const Regs &in, int cycles_max = 200000) {
    using namespace call_box;
    ram_put16(TARGET, target);
    ram_put(IN_D, in.a);
    ram_put(IN_D + 1, in.b);
    ram_put16(IN_X, in.x);
    ram_put16(IN_Y, in.y);
    ram_put16(IN_U, in.u);
    ram_put(IN_DP, in.dp);
    uint8_t done = ram_get(DONE);
    ram_put(GO, 1);
    int spent = 0;
    while (ram_get(DONE) == done && spent < cycles_max) {
        machine_run(1);
        spent++;
    }
    Reply r{};
    r.returned = ram_get(DONE) != done;
    r.regs.a = ram_get(OUT_D);
    r.regs.b = ram_get(OUT_D + 1);
    r.regs.x = rom_ram_word(OUT_X);
    r.regs.y = rom_ram_word(OUT_Y);
    r.regs.u = rom_ram_word(OUT_U);
    r.regs.dp = ram_get(OUT_DP);
    r.s = rom_ram_word(OUT_S);
    r.s_at_call = rom_ram_word(IN_S);
    r.cc = ram_get(OUT_CC);
    return r;
}

// The sound image the music player and the explosion build: registers 13 down to 0.
constexpr uint16_t WORK = 0xC83F;
constexpr uint16_t SHADOW = 0xC800;
inline uint16_t work_reg_addr(int reg) { return uint16_t(WORK + 13 - reg); }
inline uint8_t work_reg(int reg) { return ram_get(work_reg_addr(reg)); }
inline uint16_t work_period(int channel) {
    return uint16_t(work_reg(2 * channel + 1) << 8 | work_reg(2 * channel));
}
inline uint16_t psg_period(int channel) { return uint16_t(psg_get(2 * channel + 1) << 8 | psg_get(2 * channel)); }

constexpr uint16_t MUSIC_FLAG = 0xC856, EXPL_FLAG = 0xC867, FREQ_TABLE = 0xC84D;
