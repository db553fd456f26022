// quenrix-headless's view inside a run: the trace, breakpoints, watched writes,
// the cycle profile and the interactive debugger. While any of them is on, the run
// goes one instruction at a time through machine_run(1), which the scheduler runs as
// exactly one step, so that each instruction is seen before and after it runs.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "tools/dis/dis.h"

struct Vector;

constexpr int DEBUG_MAX_ADDRESSES = 64;
constexpr int DEBUG_MAX_SYMBOL_FILES = 16;

// A point in a run: after N frames drawn, or at cycle N.
struct DebugMark {
    int64_t value;
    bool cycles;
};

struct DebugWatch {
    uint16_t from, to;  // both included
};

struct DebugOptions {
    const char *trace_path;
    DebugMark trace_from, trace_to;  // trace_to.value < 0: to the end
    const char *break_text[DEBUG_MAX_ADDRESSES];  // resolved once the symbols are read
    int break_count;
    const char *watch_text[DEBUG_MAX_ADDRESSES];
    int watch_count;
    const char *profile_path;
    const char *symbol_paths[DEBUG_MAX_SYMBOL_FILES];
    int symbol_count;
    bool interactive;
};

// Parses one debugging option: returns 0 when arg is none of them, else how many of
// arg and value it took (1 or 2); -1 with *error set when it is wrong. value may be
// null when arg is the last argument.
int debug_parse_option(const char *arg, const char *value, DebugOptions &opts, const char **error);
void debug_print_usage(FILE *f);
bool debug_wanted(const DebugOptions &opts);

// What headless.cpp lends the debugger.
struct DebugHost {
    int64_t (*cycles)();               // cycles run since reset
    int64_t (*frames)();               // frames drawn since reset
    void (*burst_start)();             // the holds, as before every burst
    void (*burst_end)();               // the sound buffer of the burst
    bool (*press)(const char *key, bool down);  // false when key names no input
    int32_t (*last_frame)(const struct Vector **vectors);  // the last drawn frame's list and count
};

// Reads the symbol files, resolves addresses, opens the trace; on an error prints
// one line and returns false.
bool debug_start(const DebugOptions &opts, const DebugHost &host);
// Once machine_reset has installed the bus hooks: puts the watch in front of bus_write.
void debug_attach();
// Runs one burst a step at a time; false when a breakpoint stopped it first.
bool debug_run_burst();
// The address where the run stopped, for the report.
void debug_report_break(FILE *f);
// The interactive session on standard input, until its end or "quit".
void debug_session(const DebugOptions &opts, int64_t frame_limit, int64_t cycle_limit);
// Writes the profile and closes the trace; false on a write error (reported).
bool debug_finish();

// Address text: $HHHH, 0xHHHH, a name from the symbols, or bare hex digits.
bool debug_address(const std::string &text, uint16_t &out);

// The SVG picture of a display list, as --svg and the debugger's save write it.
void headless_write_svg_to(FILE *f, const Vector *vectors, int32_t count);
