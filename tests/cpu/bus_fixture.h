// A flat 64 KB memory behind the CPU's bus hooks that records every access, so that
// tests check the order and number of bus cycles, not only results.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "cpu/cpu.h"
#include "cpu/fault.h"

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

// Clears memory and the record, installs the hooks and zeroes the registers; every
// fault report of the test is printed in full.
inline void test_bus_install() {
    cpu_fault_reset();
    std::memset(test_memory, 0, sizeof test_memory);
    test_accesses.clear();
    bus_read = test_bus_read;
    bus_write = test_bus_write;
    cpu_pages_clear();  // a machine shortcut left by an earlier test must not bypass the record
    cpu = CpuState{};
    cpu_wait = 0;
}

// Registers with distinct values, so that any change, and every stacked byte, shows.
inline void test_distinct_registers(uint16_t s, uint16_t pc) {
    cpu.a = 0x11;
    cpu.b = 0x22;
    cpu.dp = 0x33;
    cpu.x = 0x4455;
    cpu.y = 0x6677;
    cpu.u = 0x8899;
    cpu.s = s;
    cpu.pc = pc;
}

// Copies bytes into memory at address.
inline void test_poke(uint16_t address, std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) test_memory[address++] = b;
}

// Shorthands for expected accesses.
inline BusAccess test_read(uint16_t address, uint8_t value) { return {address, value, false}; }
inline BusAccess test_write(uint16_t address, uint8_t value) { return {address, value, true}; }

// "R 1000=12 W 0FFF=34": a record in a form a failure message can show.
inline std::string test_trace(const std::vector<BusAccess> &accesses) {
    std::string text;
    char one[16];
    for (const BusAccess &a : accesses) {
        std::snprintf(one, sizeof one, "%s%c %04X=%02X", text.empty() ? "" : " ", a.write ? 'W' : 'R',
                      unsigned(a.address), unsigned(a.value));
        text += one;
    }
    return text;
}

// Every register in one line, so that a whole state compares as a string.
inline std::string test_regs(const CpuState &r) {
    char text[96];
    std::snprintf(text, sizeof text, "A=%02X B=%02X X=%04X Y=%04X U=%04X S=%04X PC=%04X DP=%02X CC=%02X",
                  unsigned(r.a), unsigned(r.b), unsigned(r.x), unsigned(r.y), unsigned(r.u), unsigned(r.s),
                  unsigned(r.pc), unsigned(r.dp), unsigned(r.cc));
    return text;
}
