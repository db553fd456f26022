// Stub until option parsing lands.
#include "host/options.h"

Options options;
void host_print_usage(FILE *) {}
const char *host_next_arg(int &index, int argc, char **argv) { return index < argc ? argv[index++] : nullptr; }
void host_parse_options(int, char **, Options &opts) {
    opts = Options{nullptr, nullptr, nullptr, 330, 410, 1.0f, 0.5f, {255, 255, 255}};
}
