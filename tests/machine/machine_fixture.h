// A machine at power-on with known images: the system ROM and cartridge filled with
// distinct patterns, or with a program, and the reset vector pointing where asked.
#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "machine/console.h"
#include "machine/via.h"

inline uint8_t rom_pattern(int i) { return static_cast<uint8_t>(i * 7 + 1); }
inline uint8_t cartridge_pattern(int i) { return static_cast<uint8_t>(i * 3 + 5 + (i >> 8)); }

// Both images filled with their patterns, then machine_reset.
inline void machine_with_patterns() {
    for (int i = 0; i < SYSTEM_ROM_SIZE; i++) system_rom[i] = rom_pattern(i);
    for (int i = 0; i < CARTRIDGE_ROM_SIZE; i++) cartridge_rom[i] = cartridge_pattern(i);
    machine_reset();
}

// A cartridge holding `program` at 0x0000, the rest `fill`; the system ROM's reset
// vector points at 0x0000 and its IRQ vector at `irq_handler`.
inline void machine_with_program(std::initializer_list<uint8_t> program, uint8_t fill = 0x12,
                                 uint16_t irq_handler = 0x0100) {
    std::memset(system_rom, 0, sizeof system_rom);
    std::memset(cartridge_rom, fill, sizeof cartridge_rom);
    int at = 0;
    for (uint8_t b : program) cartridge_rom[at++] = b;
    system_rom[0x1FF8] = static_cast<uint8_t>(irq_handler >> 8);
    system_rom[0x1FF9] = static_cast<uint8_t>(irq_handler);
    system_rom[0x1FFE] = 0x00;
    system_rom[0x1FFF] = 0x00;
    machine_reset();
}

// n cycles of the VIA alone, in the order the board steps it (no beam between).
inline void via_cycles(int n) {
    for (int i = 0; i < n; i++) {
        via_step();
        via_end_pulses();
    }
}
