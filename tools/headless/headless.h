// quenrix-headless: runs the console without a window or a sound device, holds
// controller inputs on a schedule, and writes what the run produced.
#pragma once
#include <cstdint>

#include "tools/headless/debug.h"

enum HeadlessKey { KEY_1, KEY_2, KEY_3, KEY_4, KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_COUNT };

struct HeadlessHold {
    int pad;  // 0 or 1: controller 1 or 2
    HeadlessKey key;
    int64_t from_frame, to_frame;  // held while from <= frames drawn <= to
};

constexpr int HEADLESS_MAX_HOLDS = 64;

struct HeadlessOptions {
    const char *cartridge_path;
    const char *bios_path;
    int64_t frames;  // stop once this many frames are drawn (when cycles is negative)
    int64_t cycles;  // stop once this many cycles have run; -1 = stop by frames
    HeadlessHold holds[HEADLESS_MAX_HOLDS];
    int hold_count;
    const char *dump_path;  // "-" = standard output
    const char *svg_path;
    const char *wav_path;
    const char *load_state_path;  // the state the run starts from
    const char *save_state_path;  // the state at the end of the run
    bool bench;
    DebugOptions debug;  // trace, break, watch, profile, --debug
};

// Parses the command line; on -h prints the usage and returns false with *status 0,
// on an error prints one line and the usage and returns false with *status 1.
bool headless_parse(int argc, char **argv, HeadlessOptions &opts, int *status);
void headless_print_usage();
// The controller input a --hold or the debugger's hold names: 1 2 3 4 left right up down
// of the first controller, or of the second after "2:" (also "1:" for the first).
bool headless_key_named(const char *name, int *pad, HeadlessKey *key);
