// The command line: quenrix [options] [file].
#pragma once
#include <cstdint>
#include <cstdio>

#include "host/version.h"

struct Options {
    const char *cartridge_path;  // the cartridge file, or null for none
    const char *bios_path;       // a system ROM file, or null for the built-in image
    const char *overlay_path;    // an overlay picture, or null for none
    int32_t window_width;        // pixels
    int32_t window_height;       // pixels
    float line_width;            // line width and point size
    float transparency;          // overlay brightness, 0.0 to 1.0
    uint8_t vector_color[3];     // red, green, blue
    bool glow;                   // --glow: the phosphor's look from the start
};

// What --version prints.
constexpr const char *QUENRIX_VERSION = "quenrix " QUENRIX_VERSION_NUMBER;

extern Options options;

void host_print_usage(FILE *out);
const char *host_next_arg(int &index, int argc, char **argv);
// Fills opts from the arguments; ends the program on -h, --help, --version and on
// every error.
void host_parse_options(int argc, char **argv, Options &opts);
