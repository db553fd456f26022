// The one register set, the bus hooks and reset. The bus primitives are inline in
// cpu/cpu.h.
#include "cpu/cpu.h"

#include "cpu/alu.h"

CpuState cpu;
int cpu_wait;
uint8_t (*bus_read)(uint16_t);
void (*bus_write)(uint16_t, uint8_t);
CpuPageMap cpu_pages;
int cpu_side_effects;

void cpu_pages_clear() {
    cpu_pages = CpuPageMap{};
    cpu_pages.read_hook = bus_read;
    cpu_pages.write_hook = bus_write;
}

void cpu_reset() {
    cpu_pages_check();
    cpu.x = 0;
    cpu.y = 0;
    cpu.u = 0;
    cpu.s = 0;
    cpu.a = 0;
    cpu.b = 0;
    cpu.dp = 0;
    cpu.cc = CC_F | CC_I;
    cpu_wait = 0;
    cpu.pc = cpu_read16(VEC_RESET);
}
