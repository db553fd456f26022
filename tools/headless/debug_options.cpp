// The debugging options of quenrix-headless, one row each.
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "tools/headless/debug.h"

namespace {

// N frames or Nc cycles, N a whole decimal number.
bool parse_mark(const char *text, DebugMark &mark) {
    // The first character must be a digit because strtoull would otherwise skip leading spaces and
    // accept a sign, turning "-5" into a huge count. An empty text fails here too.
    if (*text < '0' || *text > '9') return false;
    errno = 0;
    char *end = nullptr;
    unsigned long long v = std::strtoull(text, &end, 10);
    // errno catches what does not fit 64 bits. The lower cap keeps the value far inside int64_t,
    // so the cast below can't change it.
    if (errno != 0 || v > 1000000000000000ULL) return false;
    // At most one suffix letter is stepped over, and the text must end right after it: "120" and
    // "120f" give frame 120, "3000c" gives cycle 3000, and "12cf" is refused.
    mark.cycles = *end == 'c';
    if (mark.cycles || *end == 'f') end++;
    mark.value = int64_t(v);
    return *end == '\0';
}

// Options keep the caller's pointer and copy no text, so the argument strings must outlive the
// DebugOptions.
const char *set_trace(const char *v, DebugOptions &o) { return o.trace_path = v, nullptr; }
const char *set_trace_from(const char *v, DebugOptions &o) {
    return parse_mark(v, o.trace_from) ? nullptr : "not a frame (N) or cycle (Nc) count";
}
const char *set_trace_to(const char *v, DebugOptions &o) {
    return parse_mark(v, o.trace_to) ? nullptr : "not a frame (N) or cycle (Nc) count";
}
const char *add_break(const char *v, DebugOptions &o) {
    // The count is tested before the store, so the fixed array is never written past its last
    // slot.
    if (o.break_count == DEBUG_MAX_ADDRESSES) return "too many --break options at";
    o.break_text[o.break_count++] = v;
    return nullptr;
}
const char *add_watch(const char *v, DebugOptions &o) {
    if (o.watch_count == DEBUG_MAX_ADDRESSES) return "too many --watch options at";
    o.watch_text[o.watch_count++] = v;
    return nullptr;
}
const char *set_profile(const char *v, DebugOptions &o) { return o.profile_path = v, nullptr; }
const char *add_symbols(const char *v, DebugOptions &o) {
    if (o.symbol_count == DEBUG_MAX_SYMBOL_FILES) return "too many symbol files at";
    o.symbol_paths[o.symbol_count++] = v;
    return nullptr;
}
const char *set_debug(const char *, DebugOptions &o) { return o.interactive = true, nullptr; }

struct DebugOption {
    const char *name;
    bool takes_value;
    const char *(*apply)(const char *value, DebugOptions &opts);  // the error, or null
    const char *usage;
};

// Parsing and the usage text both read this table, so an option is added as one row, and the help
// lists the rows in this order.
const DebugOption kOptions[] = {
    {"-s", true, add_symbols, "  -s <file>             Read names from a symbol file of quenrix-asm; repeatable\n"},
    {"--trace", true, set_trace, "  --trace <file>        Write one line per instruction (- for standard output)\n"},
    {"--trace-from", true, set_trace_from, "  --trace-from <n>[c]   Start the trace at frame n (at cycle n with c)\n"},
    {"--trace-to", true, set_trace_to, "  --trace-to <n>[c]     End the trace after frame n (at cycle n with c)\n"},
    {"--break", true, add_break, "  --break <addr>        Stop at the first arrival at addr and dump; repeatable\n"},
    {"--watch", true, add_watch, "  --watch <a>[-<b>]     Log every write to a (to b) with its PC and cycle\n"},
    {"--profile", true, set_profile, "  --profile <file>      Write the cycles spent per routine, all and per frame\n"},
    {"--debug", false, set_debug, "  --debug               Debug interactively: commands on standard input\n"},
};

}  // namespace

int debug_parse_option(const char *arg, const char *value, DebugOptions &opts, const char **error) {
    for (const DebugOption &o : kOptions) {
        // Only the whole name matches: "--trace=x" is none of these and ends in the 0 below.
        if (std::strcmp(arg, o.name) != 0) continue;
        if (o.takes_value && !value) {
            *error = "missing value for";
            return -1;
        }
        // The setter's result is stored and tested at once, so a successful option leaves *error
        // null. "--break f192" returns 2, "--debug" returns 1.
        if ((*error = o.apply(value, opts))) return -1;
        return o.takes_value ? 2 : 1;
    }
    return 0;
}

void debug_print_usage(FILE *f) {
    for (const DebugOption &o : kOptions) std::fputs(o.usage, f);
}

bool debug_wanted(const DebugOptions &o) {
    // Symbol files and the trace marks don't count: alone they give nothing to observe, and the
    // run keeps its full-speed bursts.
    return o.trace_path || o.break_count || o.watch_count || o.profile_path || o.interactive;
}
