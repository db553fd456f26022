// The command line of quenrix-headless.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/headless/headless.h"

namespace {

// The name and key sit in one row, so the table does not depend on the order of HeadlessKey.
struct KeyName {
    const char *name;
    HeadlessKey key;
};

// The usage text and the --hold error message spell out these same names, so a new row has to be
// added there too.
const KeyName kKeyNames[] = {
    {"1", KEY_1},       {"2", KEY_2},         {"3", KEY_3},   {"4", KEY_4},
    {"left", KEY_LEFT}, {"right", KEY_RIGHT}, {"up", KEY_UP}, {"down", KEY_DOWN},
};

// A whole decimal number from 0 to 10^15, nothing before or after it.
bool parse_count(const char *text, int64_t *out) {
    // strtoull would skip leading spaces and take a sign, turning "-1" into a huge number.
    // Demanding a digit first rejects those, and an empty string too.
    if (*text < '0' || *text > '9') return false;
    errno = 0;
    char *end = nullptr;
    unsigned long long v = std::strtoull(text, &end, 10);
    // errno catches values too big for strtoull, and the end check rejects a tail, as in "60x".
    // The upper limit also keeps the cast to int64_t exact.
    if (errno != 0 || *end != '\0' || v > 1000000000000000ULL) return false;
    *out = int64_t(v);
    return true;
}

// KEY@FROM-TO
bool parse_hold(const char *text, HeadlessHold *hold) {
    // For example, "2:left@10-20" splits into the name "2:left", from 10 and to 20.
    const char *at = std::strchr(text, '@');
    if (!at) return false;
    std::string name(text, size_t(at - text));
    if (!headless_key_named(name.c_str(), &hold->pad, &hold->key)) return false;
    const char *dash = std::strchr(at + 1, '-');
    if (!dash) return false;
    char from[32];
    size_t n = size_t(dash - (at + 1));
    // An empty start, as in "left@-5", fails here. At most 31 characters fit, leaving room for the
    // terminator.
    if (n == 0 || n >= sizeof from) return false;
    // parse_count wants its number to end the string, so the start is copied out, while the end
    // already runs to the terminator. Equal bounds are accepted.
    std::memcpy(from, at + 1, n);
    from[n] = '\0';
    return parse_count(from, &hold->from_frame) && parse_count(dash + 1, &hold->to_frame) &&
           hold->from_frame <= hold->to_frame;
}

// Returns false in every case, so a caller can report and leave in one statement. A null arg
// leaves out the part after the message.
bool fail(const char *message, const char *arg, int *status) {
    if (arg)
        std::fprintf(stderr, "quenrix-headless: %s: %s\n", message, arg);
    else
        std::fprintf(stderr, "quenrix-headless: %s\n", message);
    headless_print_usage();
    *status = 1;
    return false;
}

}  // namespace

bool headless_key_named(const char *name, int *pad, HeadlessKey *key) {
    *pad = 0;
    // The colon tells a prefix from a key: "2" is key 2 of the first controller, "2:2" the same
    // key of the second, with pad 1. *pad is written even when the name then proves unknown.
    if ((name[0] == '1' || name[0] == '2') && name[1] == ':') {
        *pad = name[0] - '1';
        name += 2;
    }
    for (const KeyName &k : kKeyNames) {
        if (std::strcmp(k.name, name) == 0) {
            *key = k.key;
            return true;
        }
    }
    return false;
}

void headless_print_usage() {
    std::fputs(
        "Usage: quenrix-headless [options] [cartridge]\n"
        "Options:\n"
        "  -b <file>             Load BIOS image from file (default: the built-in image)\n"
        "  --frames <n>          Stop after n displayed frames (default 60)\n"
        "  --cycles <n>          Stop after n emulated cycles instead\n"
        "  --hold <key>@<f>-<t>  Hold a controller input from frame f to frame t;\n"
        "                        key is one of 1 2 3 4 left right up down,\n"
        "                        2:<key> for the second controller\n"
        "  --dump <file>         Write the final state as text (- for standard output)\n"
        "  --svg <file>          Write the last drawn frame as an SVG picture\n"
        "  --wav <file>          Write the sound, one buffer per burst, as a WAV file\n"
        "  --load-state <file>   Start from the state in file\n"
        "  --save-state <file>   Write the state at the end of the run to file\n"
        "  --bench               Print the speed of the run\n",
        stderr);
    debug_print_usage(stderr);
    std::fputs("  -h, --help            Display this help\n", stderr);
}

bool headless_parse(int argc, char **argv, HeadlessOptions &opts, int *status) {
    // Clears what an earlier parse left. The null cartridge_path and zero hold_count are relied on
    // below.
    opts = HeadlessOptions{};
    opts.frames = 60;
    opts.cycles = -1;
    opts.debug.trace_to.value = -1;
    bool frames_given = false;
    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i];
        if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0) {
            headless_print_usage();
            *status = 0;
            return false;
        }
        const char *error = nullptr;
        const char *next = i + 1 < argc ? argv[i + 1] : nullptr;
        // The debugger's options get the first look. A negative result is an error, zero means the
        // argument is not one of them, and a positive one counts the arguments used.
        int taken = debug_parse_option(arg, next, opts.debug, &error);
        if (taken < 0) return fail(error, next ? next : arg, status);
        if (taken > 0) {
            // The loop's own i++ covers one argument, so a result of 2 adds just 1 here.
            i += taken - 1;
            continue;
        }
        if (std::strcmp(arg, "--bench") == 0) {
            opts.bench = true;
            continue;
        }
        // A new option with a value must be listed here and given a branch below, as the last else
        // stores whatever remains as the WAV path.
        const bool takes_value = std::strcmp(arg, "-b") == 0 || std::strcmp(arg, "--frames") == 0 ||
                                 std::strcmp(arg, "--cycles") == 0 || std::strcmp(arg, "--hold") == 0 ||
                                 std::strcmp(arg, "--dump") == 0 || std::strcmp(arg, "--svg") == 0 ||
                                 std::strcmp(arg, "--wav") == 0 || std::strcmp(arg, "--load-state") == 0 ||
                                 std::strcmp(arg, "--save-state") == 0;
        if (!takes_value) {
            if (arg[0] == '-' && arg[1] != '\0') return fail("unknown option", arg, status);
            if (opts.cartridge_path) return fail("more than one cartridge given", arg, status);
            opts.cartridge_path = arg;
            continue;
        }
        // The value may itself begin with a dash, which lets "--dump -" through.
        if (i + 1 >= argc) return fail("missing value for", arg, status);
        const char *value = argv[++i];
        if (std::strcmp(arg, "-b") == 0) {
            opts.bios_path = value;
        } else if (std::strcmp(arg, "--frames") == 0) {
            if (!parse_count(value, &opts.frames)) return fail("not a frame count", value, status);
            frames_given = true;
        } else if (std::strcmp(arg, "--cycles") == 0) {
            if (!parse_count(value, &opts.cycles)) return fail("not a cycle count", value, status);
        } else if (std::strcmp(arg, "--hold") == 0) {
            // Must come before parse_hold, which writes straight into the next slot. The slot
            // counts only once it has parsed.
            if (opts.hold_count == HEADLESS_MAX_HOLDS) return fail("too many --hold options at", value, status);
            if (!parse_hold(value, &opts.holds[opts.hold_count]))
                return fail("not KEY@FROM-TO with KEY one of 1 2 3 4 left right up down", value, status);
            opts.hold_count++;
        } else if (std::strcmp(arg, "--dump") == 0) {
            opts.dump_path = value;
        } else if (std::strcmp(arg, "--svg") == 0) {
            opts.svg_path = value;
        } else if (std::strcmp(arg, "--load-state") == 0) {
            opts.load_state_path = value;
        } else if (std::strcmp(arg, "--save-state") == 0) {
            opts.save_state_path = value;
        } else {
            opts.wav_path = value;
        }
    }
    // Checked after the loop so the order of the options does not matter. frames already holds a
    // default of 60, hence the separate flag, while cycles stays negative until given.
    if (frames_given && opts.cycles >= 0) return fail("--frames and --cycles cannot be given together", nullptr, status);
    return true;
}
