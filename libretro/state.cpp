// Save states through the frontend, in the format of the window's slots: RetroArch's
// states, rewind and run-ahead all go through these three calls.
#include "libretro/core.h"

#include "machine/state.h"

size_t libretro_state_size() { return state_size(); }

bool libretro_state_save(void *data, size_t size) {
    if (size < state_size()) return false;
    state_save(static_cast<uint8_t *>(data));
    return true;
}

bool libretro_state_load(const void *data, size_t size, std::string &error) {
    // Frontends may hand over a buffer longer than the state it holds.
    const size_t used = size > state_size() ? state_size() : size;
    const StateResult result = state_load(static_cast<const uint8_t *>(data), used);
    if (result == STATE_OK) return true;
    error = state_message(result);
    return false;
}
