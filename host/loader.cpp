// Raw system ROM and cartridge images, read byte for byte into the ROM areas.
#include "host/loader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "machine/console.h"

namespace {

FileKind kind_of(const struct stat &st) {
    if (S_ISREG(st.st_mode)) return KIND_REGULAR;
    if (S_ISDIR(st.st_mode)) return KIND_DIRECTORY;
    if (S_ISFIFO(st.st_mode)) return KIND_FIFO;
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return KIND_DEVICE;
    return KIND_OTHER;
}

LoadResult result(LoadError error, const char *path, FileKind kind = KIND_REGULAR) {
    return LoadResult{error, path, kind};
}

// A file that is there but cannot be opened, or is not there, gets the open message;
// anything but a regular file gets one saying what it is.
LoadResult not_opened(const char *path, FileKind kind, LoadError open_error, LoadError not_file) {
    return result(kind == KIND_REGULAR || kind == KIND_UNKNOWN ? open_error : not_file, path, kind);
}

}  // namespace

FileKind host_file_kind(const char *path) {
    struct stat st;
    if (stat(path, &st) != 0) return KIND_UNKNOWN;
    return kind_of(st);
}

const char *host_file_kind_line(FileKind kind) {
    switch (kind) {
    case KIND_DIRECTORY: return "It's a directory.\n";
    case KIND_FIFO: return "It's a named pipe.\n";
    case KIND_DEVICE: return "It's a device.\n";
    case KIND_OTHER: return "It's not a regular file.\n";
    case KIND_REGULAR:
    case KIND_UNKNOWN: break;
    }
    return "";
}

FILE *host_open_regular(const char *path, FileKind *kind) {
    *kind = host_file_kind(path);
    if (*kind != KIND_REGULAR) return nullptr;
    // Non-blocking, in case a pipe took the file's place since the look-up; fstat
    // then says what was really opened.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    *kind = fstat(fd, &st) == 0 ? kind_of(st) : KIND_UNKNOWN;
    FILE *f = *kind == KIND_REGULAR ? fdopen(fd, "rb") : nullptr;
    if (!f) close(fd);
    return f;
}

LoadResult host_load_bios(const char *path) {
    FileKind kind;
    FILE *f = host_open_regular(path, &kind);
    if (!f) return not_opened(path, kind, LOAD_BIOS_OPEN, LOAD_BIOS_NOT_FILE);
    // Only the first 8 KB are mapped (0xE000-0xFFFF); a longer file is fine.
    size_t got = std::fread(system_rom, 1, SYSTEM_ROM_SIZE, f);
    std::fclose(f);
    if (got < size_t(SYSTEM_ROM_SIZE)) return result(LOAD_BIOS_SHORT, path);
    return result(LOAD_OK, path);
}

LoadResult host_load_cartridge(const char *path) {
    FileKind kind;
    FILE *f = host_open_regular(path, &kind);
    if (!f) return not_opened(path, kind, LOAD_CART_OPEN, LOAD_CART_NOT_FILE);
    std::fseek(f, 0, SEEK_END);
    long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    // A failed position query (-1) counts as too large; so does any size beyond 32 KB,
    // including those that would look small if cut to 32 bits.
    LoadError error = LOAD_OK;
    if (size < 0 || size > CARTRIDGE_ROM_SIZE)
        error = LOAD_CART_LARGE;
    else if (std::fread(cartridge_rom, 1, size_t(size), f) != size_t(size))
        error = LOAD_CART_READ;
    std::fclose(f);
    return result(error, path);
}

void host_print_load_error(FILE *out, const LoadResult &r) {
    switch (r.error) {
    case LOAD_OK: break;
    case LOAD_BIOS_OPEN: std::fprintf(out, "Can't open bios image (%s).\n", r.path); break;
    case LOAD_BIOS_SHORT:
        std::fprintf(out, "%s is not a valid Vectrex BIOS.\nIt's smaller than %d bytes.\n", r.path, SYSTEM_ROM_SIZE);
        break;
    case LOAD_BIOS_NOT_FILE:
        std::fprintf(out, "%s is not a valid Vectrex BIOS.\n%s", r.path, host_file_kind_line(r.kind));
        break;
    case LOAD_CART_OPEN: std::fprintf(out, "Can't open cartridge image (%s).\n", r.path); break;
    case LOAD_CART_LARGE:
        std::fprintf(out, "%s is not a valid Vectrex cartridge.\nIt's larger that %d bytes.\n", r.path,
                     CARTRIDGE_ROM_SIZE);
        break;
    case LOAD_CART_READ: std::fprintf(out, "Error while reading %s.\n", r.path); break;
    case LOAD_CART_NOT_FILE:
        std::fprintf(out, "%s is not a valid Vectrex cartridge.\n%s", r.path, host_file_kind_line(r.kind));
        break;
    }
}
