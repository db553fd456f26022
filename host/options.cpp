// The command line: options, the usage text and the window's aspect rule.
#include "host/options.h"

#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "host/host.h"

Options options;

namespace {

constexpr int32_t DEFAULT_WIDTH = 330;
constexpr int32_t DEFAULT_HEIGHT = 410;

// atoi, except that a number beyond 32 bits saturates instead of being undefined.
int32_t parse_int(const char *text) {
    long v = std::strtol(text, nullptr, 10);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return int32_t(v);
}

// atof narrowed to float; magnitudes beyond float's range saturate at FLT_MAX, since
// narrowing them is undefined. strtod itself saturates on overflow (HUGE_VAL).
float parse_float(const char *text) {
    double v = std::strtod(text, nullptr);
    if (v > FLT_MAX) return FLT_MAX;
    if (v < -FLT_MAX) return -FLT_MAX;
    return float(v);
}

// The derived side of the window; the product is taken in 64 bits so that no width
// overflows, and a result beyond 32 bits saturates. A side given as 1 would derive
// 0 (-y 1) and SDL would open a window of no width: a derived side is at least 1.
int32_t scale_side(int32_t side, int32_t num, int32_t den) {
    int64_t v = int64_t(side) * num / den;
    if (v > INT32_MAX) return INT32_MAX;
    if (v < 1) return 1;
    return int32_t(v);
}

[[noreturn]] void fail(const char *message) {
    host_print_usage(stderr);
    std::fputs(message, stderr);
    host_quit(1);
}

const char *value_of(int &index, int argc, char **argv, const char *missing) {
    const char *v = host_next_arg(index, argc, argv);
    if (!v) fail(missing);
    return v;
}

}  // namespace

void host_print_usage(FILE *out) {
    std::fprintf(out, "Usage: quenrix [options] [file]\n");
    std::fprintf(out, "Options:\n");
    std::fprintf(out, "  -b <file>         Load BIOS image from file\n");
    std::fprintf(out, "                    If the -b parameter is omitted,\n");
    std::fprintf(out, "                    a built-in BIOS image will be used.\n");
    std::fprintf(out, "  -h                Display this help\n");
    std::fprintf(out, "  -l <#>            Set line width (default is %d)\n", 1);
    std::fprintf(out, "  -o <file>         Load overlay from file\n");
    std::fprintf(out, "  -t <#>            Overlay transparency (0.0 to 1.0, default is %g)\n", 0.5);
    std::fprintf(out, "  -v <######>       Vector color (hex, 6 digits, default is %02x%02x%02x)\n", 255, 255, 255);
    std::fprintf(out, "  -x <xsize>        Window x size (default is %d)\n", 330);
    std::fprintf(out, "  -y <ysize>        Window y size (default is %d)\n", 410);
}

const char *host_next_arg(int &index, int argc, char **argv) {
    if (index >= argc) return nullptr;
    return argv[index++];
}

void host_parse_options(int argc, char **argv, Options &opts) {
    opts = Options{nullptr, nullptr, nullptr, DEFAULT_WIDTH, DEFAULT_HEIGHT, 1.0f, 0.5f, {255, 255, 255}, false};

    // Help wins over everything, even where it stands as another option's value;
    // asked for in full, it goes to standard output, as does the version.
    for (int i = 0; i < argc; i++) {
        if (std::strcmp(argv[i], "-h") == 0) {
            host_print_usage(stderr);
            host_quit(0);
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            host_print_usage(stdout);
            host_quit(0);
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s\n", QUENRIX_VERSION);
            host_quit(0);
        }
    }

    bool width_given = false;
    bool height_given = false;
    int index = 1;
    while (const char *arg = host_next_arg(index, argc, argv)) {
        if (std::strcmp(arg, "-b") == 0) {
            opts.bios_path = value_of(index, argc, argv, "\nError : No filename given for -b.\n");
        } else if (std::strcmp(arg, "-l") == 0) {
            float w = parse_float(value_of(index, argc, argv, "\nError : No line width given for -l.\n"));
            // Written so that "nan" is refused as well.
            if (!(w > 0.0f)) fail("\nError : Line width must be positive.\n");
            opts.line_width = w;
        } else if (std::strcmp(arg, "-o") == 0) {
            opts.overlay_path = value_of(index, argc, argv, "\nError : no filename given for -o.\n");
        } else if (std::strcmp(arg, "-t") == 0) {
            float t = parse_float(value_of(index, argc, argv, "\nError : no transparency given for -t.\n"));
            if (!(t >= 0.0f && t <= 1.0f)) fail("\nError : overlay transparency must be in the range [0.0,1.0].\n");
            opts.transparency = t;
        } else if (std::strcmp(arg, "-v") == 0) {
            const char *v = value_of(index, argc, argv, "\nError : no color given for -v.\n");
            char *end = nullptr;
            unsigned long rgb = std::strtoul(v, &end, 16);
            if (std::strlen(v) != 6 || *end != '\0') fail("\nError : invalid format for vector color.\n");
            opts.vector_color[0] = uint8_t(rgb >> 16);
            opts.vector_color[1] = uint8_t(rgb >> 8);
            opts.vector_color[2] = uint8_t(rgb);
        } else if (std::strcmp(arg, "-x") == 0) {
            opts.window_width = parse_int(value_of(index, argc, argv, "\nError : no window width given for -x.\n"));
            width_given = true;
            if (opts.window_width <= 0) fail("\nError : window width must be positive.\n");
        } else if (std::strcmp(arg, "-y") == 0) {
            opts.window_height = parse_int(value_of(index, argc, argv, "\nError : no window height given for -y.\n"));
            height_given = true;
            if (opts.window_height <= 0) fail("\nError : window height must be positive.\n");
        } else if (std::strcmp(arg, "--glow") == 0) {
            opts.glow = true;
        } else {
            opts.cartridge_path = arg;
        }
    }

    // One side given keeps the console screen's 330 : 410 proportions.
    if (width_given && !height_given) opts.window_height = scale_side(opts.window_width, DEFAULT_HEIGHT, DEFAULT_WIDTH);
    if (height_given && !width_given) opts.window_width = scale_side(opts.window_height, DEFAULT_WIDTH, DEFAULT_HEIGHT);
}
