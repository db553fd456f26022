// Raw system ROM and cartridge images, read byte for byte into the ROM areas.
#include "host/loader.h"

#include <sys/stat.h>

#include <cstdio>

#include "host/host.h"
#include "machine/console.h"

void host_load_bios(const char *path) {
    FILE *f = std::fopen(path, "rb");
    if (!f) {
        std::fprintf(stderr, "Can't open bios image (%s).\n", path);
        host_quit(1);
    }
    // Only the first 8 KB are mapped (0xE000-0xFFFF); a longer file is fine.
    size_t got = std::fread(system_rom, 1, SYSTEM_ROM_SIZE, f);
    if (got < size_t(SYSTEM_ROM_SIZE)) {
        std::fprintf(stderr, "%s is not a valid Vectrex BIOS.\nIt's smaller than %d bytes.\n", path, SYSTEM_ROM_SIZE);
        std::fclose(f);
        host_quit(1);
    }
    std::fclose(f);
}

namespace {

// A directory or a device opens fine but has no size to load: only regular files do.
bool is_regular_file(FILE *f) {
    struct stat st;
    return fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

void host_load_cartridge(const char *path) {
    FILE *f = std::fopen(path, "rb");
    if (!f) {
        std::fprintf(stderr, "Can't open cartridge image (%s).\n", path);
        host_quit(1);
    }
    if (!is_regular_file(f)) {
        std::fprintf(stderr, "Error while reading %s.\n", path);
        std::fclose(f);
        host_quit(1);
    }
    std::fseek(f, 0, SEEK_END);
    long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    // A failed position query (-1) counts as too large; so does any size beyond 32 KB,
    // including those that would look small if cut to 32 bits.
    if (size < 0 || size > CARTRIDGE_ROM_SIZE) {
        std::fprintf(stderr, "%s is not a valid Vectrex cartridge.\nIt's larger that %d bytes.\n", path,
                     CARTRIDGE_ROM_SIZE);
        std::fclose(f);
        host_quit(1);
    }
    if (std::fread(cartridge_rom, 1, size_t(size), f) != size_t(size)) {
        std::fprintf(stderr, "Error while reading %s.\n", path);
        std::fclose(f);
        host_quit(1);
    }
    std::fclose(f);
}
