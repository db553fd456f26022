// A flat 64 KB memory behind the CPU's bus hooks that records every access, so that
// tests check the order and number of bus cycles, not only results.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "cpu/cpu.h"

struct BusAccess {
    uint16_t address;
    uint8_t value;
    bool write;
    bool operator==(const BusAccess &) const = default;
};

inline uint8_t test_memory[65536];
inline std::vector<BusAccess> test_accesses;

inline uint8_t test_bus_read(uint16_t address) {
    test_accesses.push_back({address, test_memory[address], false});
    return test_memory[address];
}

inline void test_bus_write(uint16_t address, uint8_t value) {
    test_accesses.push_back({address, value, true});
    test_memory[address] = value;
}

// Clears memory and the record, installs the hooks and zeroes the registers.
inline void test_bus_install() {
    std::memset(test_memory, 0, sizeof test_memory);
    test_accesses.clear();
    bus_read = test_bus_read;
    bus_write = test_bus_write;
    cpu = CpuState{};
    cpu_wait = 0;
}

// Copies bytes into memory at address.
inline void test_poke(uint16_t address, std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) test_memory[address++] = b;
}
