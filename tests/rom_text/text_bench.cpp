// How long Print_Str_d takes, in cycles, for texts of 1 to 20 characters at a few
// sizes: the cost a text-heavy screen pays out of its 30,000-cycle frame. Prints
// one "name value" line per figure. An optional argument names a system ROM file
// to time instead of the built-in one.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/rom/rom_fixture.h"

extern const uint8_t bench_cart[2048];

namespace {

constexpr uint16_t TIMES = 0xCA00;
constexpr uint16_t PICTURES = 0xCA82;

struct Entry {
    const char *name;  // length and width
};

const Entry kEntries[] = {
    {"chars_1_width_72"}, {"chars_5_width_72"},  {"chars_10_width_72"}, {"chars_20_width_72"},
    {"chars_1_width_80"}, {"chars_5_width_80"},  {"chars_10_width_80"}, {"chars_20_width_80"},
    {"chars_10_width_81"}, {"chars_10_width_64"},
};

}  // namespace

int main(int argc, char **argv) {
    rom_boot(bench_cart, sizeof bench_cart);
    if (argc > 1) {
        std::ifstream f(argv[1], std::ios::binary);
        std::vector<char> image{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
        if (image.size() < sizeof system_rom) {
            std::fprintf(stderr, "%s: not a system ROM image\n", argv[1]);
            return 1;
        }
        std::memcpy(system_rom, image.data(), sizeof system_rom);
    }
    ram[PICTURES & 0x3FF] = ram[(PICTURES + 1) & 0x3FF] = 0;
    for (int frame = 0; frame < 300 && rom_ram_word(PICTURES) < 2; frame++) rom_run_frames(1);
    if (rom_ram_word(PICTURES) < 2) {
        std::fprintf(stderr, "the bench cartridge never got through its prints\n");
        return 1;
    }
    for (size_t i = 0; i < std::size(kEntries); i++) {
        uint16_t at = uint16_t(TIMES + 2 * i);
        unsigned count = ram[at & 0x3FF] | ram[(at + 1) & 0x3FF] << 8;
        std::printf("print_str_d_cycles_%s %u\n", kEntries[i].name, 0xFFFFu - count);
    }
    return 0;
}
