// The core's options as the frontend shows them, and their values as the core uses them.
#pragma once
#include <cstdint>

#include "libretro/raster.h"

struct LibretroOptions {
    int width, height;     // the picture in pixels
    RasterLook look;       // colour, line width, glow
    bool system_rom_file;  // use the system ROM file from the frontend's system folder
};

// The frontend's system folder holds this file when the player wants their own system ROM.
constexpr const char *LIBRETRO_SYSTEM_ROM_NAME = "quenrix_system.bin";

// Declares the options to the frontend (SET_VARIABLES).
void libretro_options_declare(bool (*environment)(unsigned, void *));
// Reads every option's current value; an unknown or missing value keeps the default.
LibretroOptions libretro_options_read(bool (*environment)(unsigned, void *));
// The parsing of one option's value, for the tests.
bool libretro_options_parse(const char *key, const char *value, LibretroOptions &out);
LibretroOptions libretro_options_default();
