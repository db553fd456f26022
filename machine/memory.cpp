// Stub until the memory map lands.
#include "machine/memory.h"
#include "cpu/cpu.h"

uint8_t system_rom[SYSTEM_ROM_SIZE];
uint8_t cartridge_rom[CARTRIDGE_ROM_SIZE];
uint8_t ram[RAM_SIZE];

uint8_t machine_read(uint16_t address) { return address >= 0xE000 ? system_rom[address & 0x1FFF] : 0xFF; }
void machine_write(uint16_t, uint8_t) {}
void machine_reset() { bus_read = machine_read; bus_write = machine_write; cpu_reset(); }
