// Core options: the first value of each list is its default, and matches the window's
// defaults at twice its size (white vectors, line width 1, no glow, the built-in ROM).
#include "libretro/options.h"

#include <libretro.h>

#include <cstdio>
#include <cstring>

#include "libretro/core.h"

namespace {

// Offers the core's settings to a libretro frontend and turns the chosen strings into a
// LibretroOptions. Declaring and reading both walk this one table, whose null key ends the list. A
// read starts from the defaults, asks the frontend for each key and lets the parser overwrite one
// field at a time, so a rejected value leaves its default standing.
const retro_variable OPTION_LIST[] = {
    {"quenrix_resolution", "Picture size; 660x820|330x410|990x1230|1320x1640"},
    {"quenrix_vector_color", "Vector colour; white|green|amber|blue|red"},
    {"quenrix_line_width", "Line width; 1|1.5|2|3|4"},
    {"quenrix_glow", "Phosphor glow; disabled|enabled"},
    {"quenrix_system_rom", "System ROM; built-in|quenrix_system.bin from the system folder"},
    {nullptr, nullptr},
};

struct NamedColor {
    const char *name;
    uint8_t rgb[3];
};

// The names must match the colour words in OPTION_LIST exactly, or the parser rejects the choice.
const NamedColor COLOR_LIST[] = {
    {"white", {0xFF, 0xFF, 0xFF}}, {"green", {0x40, 0xFF, 0x60}}, {"amber", {0xFF, 0xB0, 0x30}},
    {"blue", {0x70, 0xA0, 0xFF}},  {"red", {0xFF, 0x40, 0x40}},
};

}  // namespace

// These values are kept by hand in step with the first choice of each entry in OPTION_LIST.
LibretroOptions libretro_options_default() {
    LibretroOptions o{};
    o.width = 660;
    o.height = 820;
    o.look = RasterLook{{0xFF, 0xFF, 0xFF}, 1.0f, false};
    o.system_rom_file = false;
    return o;
}

void libretro_options_declare(bool (*environment)(unsigned, void *)) {
    environment(RETRO_ENVIRONMENT_SET_VARIABLES, const_cast<retro_variable *>(OPTION_LIST));
}

// Each branch checks before it writes, so out is unchanged whenever the result is false.
bool libretro_options_parse(const char *key, const char *value, LibretroOptions &out) {
    if (std::strcmp(key, "quenrix_resolution") == 0) {
        int w = 0, h = 0;
        char tail = 0;
        // The extra %c catches trailing text: "660x820" converts 2 items, "660x820p" converts 3
        // and is refused.
        if (std::sscanf(value, "%dx%d%c", &w, &h, &tail) != 2 || w <= 0 || h <= 0) return false;
        // The frontend was told the largest picture the core hands over.
        if (w > LIBRETRO_MAX_WIDTH || h > LIBRETRO_MAX_HEIGHT) return false;
        out.width = w;
        out.height = h;
        return true;
    }
    if (std::strcmp(key, "quenrix_vector_color") == 0) {
        for (const NamedColor &c : COLOR_LIST)
            if (std::strcmp(value, c.name) == 0) {
                std::memcpy(out.look.color, c.rgb, 3);
                return true;
            }
        return false;
    }
    if (std::strcmp(key, "quenrix_line_width") == 0) {
        float w = 0;
        char tail = 0;
        // Written as a negated range so that a NaN, which %f can read, fails too.
        if (std::sscanf(value, "%f%c", &w, &tail) != 1 || !(w > 0 && w <= 16)) return false;
        out.look.line_width = w;
        return true;
    }
    if (std::strcmp(key, "quenrix_glow") == 0) {
        if (std::strcmp(value, "enabled") != 0 && std::strcmp(value, "disabled") != 0) return false;
        out.look.glow = std::strcmp(value, "enabled") == 0;
        return true;
    }
    if (std::strcmp(key, "quenrix_system_rom") == 0) {
        // Any value other than "built-in" selects the file.
        out.system_rom_file = std::strcmp(value, "built-in") != 0;
        return true;
    }
    return false;
}

LibretroOptions libretro_options_read(bool (*environment)(unsigned, void *)) {
    LibretroOptions o = libretro_options_default();
    for (const retro_variable *v = OPTION_LIST; v->key; v++) {
        retro_variable query{v->key, nullptr};
        if (environment(RETRO_ENVIRONMENT_GET_VARIABLE, &query) && query.value)
            libretro_options_parse(v->key, query.value, o);
    }
    return o;
}
