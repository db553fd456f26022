// Save states through the frontend: the machine's state in the format the window's
// slots use, so that rewind and states work in the frontend too.
#include "libretro/core.h"

size_t libretro_state_size() { return 0; }
bool libretro_state_save(void *, size_t) { return false; }
bool libretro_state_load(const void *, size_t, std::string &error) {
    error = "Save states are not supported yet.";
    return false;
}
