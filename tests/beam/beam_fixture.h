// A machine at power-on, port writes as the console program makes them, and the
// per-cycle order of the board, for tests of the beam and the display list.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "machine/beam.h"
#include "machine/console.h"
#include "machine/vector.h"
#include "machine/via.h"

struct PortWrite {
    int reg;  // a VIA register number
    uint8_t value;
};

inline void test_power_on() { machine_reset(); }

inline void test_port(std::initializer_list<PortWrite> writes) {
    for (const PortWrite &w : writes) machine_via_write(w.reg, w.value);
}

// Emulated cycles in the board's order.
inline void test_cycles(int n) {
    for (int i = 0; i < n; i++) machine_cycle();
}

// The beam's control lines through PCR: CA2 is ZERO, CB2 is BLANK (held low by 110).
constexpr uint8_t PCR_ZERO_BLANK = 0xCC;  // CA2 low, CB2 low
constexpr uint8_t PCR_BLANK = 0xCE;       // CA2 high, CB2 low
constexpr uint8_t PCR_ON = 0xEE;          // CA2 high, CB2 high: beam on
