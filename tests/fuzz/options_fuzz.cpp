// Argument vectors through the option parser: the input's NUL-separated pieces
// are the arguments after the program name. The parser either ends the program
// (0 only for -h, else 1) or fills an Options record whose every field is sane.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/options.h"

namespace {

struct HostQuit {
    int status;
};

constexpr size_t kMaxArgs = 64;

[[noreturn]] void broken(const char *what) {
    std::fprintf(stderr, "options fuzz: %s\n", what);
    std::abort();
}

bool is_arg(const char *p, const std::vector<char *> &argv) {
    for (size_t i = 1; i < argv.size(); i++)
        if (p == argv[i]) return true;
    return false;
}

}  // namespace

// The one way out ends the process; here it unwinds back to the harness instead.
void host_quit(int status) { throw HostQuit{status}; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::vector<std::string> pieces{"quenrix"};
    std::string current;
    for (size_t i = 0; i < size; i++) {
        if (data[i] == 0) {
            pieces.push_back(current);
            current.clear();
        } else {
            current.push_back(char(data[i]));
        }
    }
    if (size) pieces.push_back(current);
    if (pieces.size() > kMaxArgs) return -1;
    std::vector<char *> argv;
    for (std::string &p : pieces) argv.push_back(p.data());
    bool help = false;
    for (char *a : argv)
        help = help || std::strcmp(a, "-h") == 0 || std::strcmp(a, "--help") == 0 || std::strcmp(a, "--version") == 0;

    Options opts{};
    try {
        host_parse_options(int(argv.size()), argv.data(), opts);
    } catch (const HostQuit &q) {
        if (help && q.status != 0) broken("-h, --help or --version given but the status is not 0");
        if (!help && q.status != 1) broken("an error ended with a status other than 1");
        return 0;
    }
    if (help) broken("-h, --help or --version given but the parser returned");
    // A side that was given is positive; a derived one may truncate to 0 (-y 1).
    if (opts.window_width < 0 || opts.window_height < 0) broken("negative window side");
    if (opts.window_width == 0 && opts.window_height == 0) broken("window of no size");
    if (!(opts.line_width > 0.0f) || !std::isfinite(opts.line_width)) broken("line width not a positive number");
    if (!(opts.transparency >= 0.0f && opts.transparency <= 1.0f)) broken("transparency outside 0..1");
    if (opts.cartridge_path && !is_arg(opts.cartridge_path, argv)) broken("cartridge path is not an argument");
    if (opts.bios_path && !is_arg(opts.bios_path, argv)) broken("system ROM path is not an argument");
    if (opts.overlay_path && !is_arg(opts.overlay_path, argv)) broken("overlay path is not an argument");
    return 0;
}
