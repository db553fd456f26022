// The console's memories and its address decoder.
//
//   0x0000-0x7FFF  cartridge ROM (32 KB)
//   0x8000-0xBFFF  nothing: reads 0xFF
//   0xC000-0xC7FF  nothing selected: reads 0xFF
//   0xC800-0xCFFF  RAM (1 KB, seen twice)
//   0xD000-0xD7FF  VIA, sixteen registers repeated every 16 bytes
//   0xD800-0xDFFF  RAM again; writes here reach the VIA as well
//   0xE000-0xFFFF  system ROM (8 KB)
#pragma once
#include <cstdint>

constexpr int SYSTEM_ROM_SIZE = 8192;
constexpr int CARTRIDGE_ROM_SIZE = 32768;
constexpr int RAM_SIZE = 1024;
// What reads return where no device answers: 0x8000-0xBFFF and 0xC000-0xC7FF.
constexpr uint8_t MACHINE_OPEN_BUS = 0xFF;

extern uint8_t system_rom[SYSTEM_ROM_SIZE];
extern uint8_t cartridge_rom[CARTRIDGE_ROM_SIZE];
extern uint8_t ram[RAM_SIZE];

uint8_t machine_read(uint16_t address);
void machine_write(uint16_t address, uint8_t value);
// Power-on state of every part of the machine, the bus hooks installed, then cpu_reset.
void machine_reset();
