// The machine as a state's bytes, and the built-in system ROM with no cartridge,
// reset, for the state tests to run.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "data/builtin_rom.h"
#include "machine/console.h"
#include "machine/state.h"

using Bytes = std::vector<uint8_t>;

inline Bytes save() {
    Bytes state(state_size());
    state_save(state.data());
    return state;
}

inline void machine_with_builtin_rom() {
    std::memcpy(system_rom, builtin_rom, SYSTEM_ROM_SIZE);
    std::memset(cartridge_rom, 0, CARTRIDGE_ROM_SIZE);
    machine_reset();
}
