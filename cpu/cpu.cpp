// Stub until the processor lands.
#include "cpu/cpu.h"

CpuState cpu;
int cpu_wait;
uint8_t (*bus_read)(uint16_t);
void (*bus_write)(uint16_t, uint8_t);

void cpu_reset() { cpu = CpuState{}; cpu.cc = 0x50; cpu_wait = 0; cpu.pc = uint16_t(bus_read(0xFFFE) << 8 | bus_read(0xFFFF)); }
