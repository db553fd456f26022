// The files a user names: a system ROM (-b), a cartridge and an overlay picture (-o).
// The first byte chooses the loader; the rest is the file.
//
//   0      host_load_bios: loads exactly when the file has 8,192 bytes or more, and
//          then holds its first 8,192
//   1      host_load_cartridge: loads exactly when the file has at most 32,768 bytes,
//          and then holds them with zeros after
//   2-255  the overlay's picture, read the way overlay_load reads it: by the reader
//          of the extension that the byte picks (or by the contents), the readers
//          that overlay_load refuses refused, every block within a limit (lower
//          than the overlay's, for speed); a picture that loads fits in it. The
//          image library's readers themselves run only when QUENRIX_FUZZ_READERS is
//          set: they are not ours, and the faults a run finds in them (a new one every
//          few minutes) would end every bounded run of the test suite by chance.
//
// Each file is one in memory, named through /proc/self/fd, and read by path as the
// program reads its files.
#include <IL/il.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "display/overlay_limit.h"
#include "host/loader.h"
#include "machine/console.h"

namespace {

// The extensions of the pictures an overlay is likely to be, whose readers overlay_load
// would pick; "" leaves the choice to the contents.
const char *const kExtensions[] = {"", "png", "bmp", "ppm", "pgm", "pbm", "pnm", "jpg", "tga", "gif",
                                   "pcx", "tif", "ico", "psd", "dds", "sgi", "xpm"};

// Readers of the image library that fail on damaged files in ways no caller can
// guard against: the GIF reader frees memory it does not own, the BMP reader writes
// past the block it allocated for a header whose size wraps, the PNG, PNM and JPEG
// readers loop for ever at an unexpected end of the file (overlay_load gives up on
// them after OVERLAY_MAX_SECONDS), and the icon reader follows a null pointer on a
// damaged header. Not fuzzed, since runs would end on them within a minute.
const ILenum kDamagedFileFaults[] = {IL_GIF, IL_BMP, IL_PNG, IL_PNM, IL_JPG, IL_ICO};

bool reader_fuzzed(ILenum type) {
    for (ILenum t : kDamagedFileFaults)
        if (t == type) return false;
    return true;
}

[[noreturn]] void broken(const char *what, long long value) {
    std::fprintf(stderr, "images fuzz: %s (%lld)\n", what, value);
    std::abort();
}

// A file in memory with the given bytes, named through /proc/self/fd.
struct MemoryFile {
    int fd;
    std::string path;
};

MemoryFile memory_file(const uint8_t *data, size_t size) {
    int fd = memfd_create("image", MFD_CLOEXEC);
    if (fd < 0) broken("memfd_create failed", 0);
    for (size_t done = 0; done < size;) {
        ssize_t n = write(fd, data + done, size - done);
        if (n <= 0) broken("write failed", n);
        done += size_t(n);
    }
    return MemoryFile{fd, "/proc/self/fd/" + std::to_string(fd)};
}

// Runs a loader on the bytes as a file, and its message where a user would read it.
LoadResult load_file(LoadResult (*load)(const char *), const uint8_t *data, size_t size) {
    MemoryFile f = memory_file(data, size);
    LoadResult r = load(f.path.c_str());
    close(f.fd);
    FILE *sink = std::fopen("/dev/null", "w");
    host_print_load_error(sink, r);
    std::fclose(sink);
    return r;
}

void fuzz_bios(const uint8_t *data, size_t size) {
    std::memset(system_rom, 0xA5, sizeof system_rom);
    LoadResult r = load_file(host_load_bios, data, size);
    bool fits = size >= size_t(SYSTEM_ROM_SIZE);
    if (r.error != (fits ? LOAD_OK : LOAD_BIOS_SHORT)) broken("system ROM result", r.error);
    if (fits && std::memcmp(system_rom, data, SYSTEM_ROM_SIZE) != 0) broken("system ROM bytes", 0);
}

void fuzz_cartridge(const uint8_t *data, size_t size) {
    std::memset(cartridge_rom, 0, sizeof cartridge_rom);
    LoadResult r = load_file(host_load_cartridge, data, size);
    bool fits = size <= size_t(CARTRIDGE_ROM_SIZE);
    if (r.error != (fits ? LOAD_OK : LOAD_CART_LARGE)) broken("cartridge result", r.error);
    if (!fits) return;
    if (size && std::memcmp(cartridge_rom, data, size) != 0) broken("cartridge bytes", 0);
    for (size_t i = size; i < sizeof cartridge_rom; i++)
        if (cartridge_rom[i] != 0) broken("cartridge byte after the file", (long long)i);
}

// Small pictures only: a limit of 256 MB lets the fuzzer spend most of its time
// clearing large blocks.
constexpr int FUZZ_MAX_BLOCK_MB = 4;

void fuzz_picture(uint8_t choice, const uint8_t *data, size_t size) {
    static bool started;
    if (!started) {
        ilInit();
        started = true;
    }
    MemoryFile f = memory_file(data, size);
    if (overlay_limit_check_file(f.path.c_str())) broken("a file in memory is not a regular file", 0);
    static const bool readers = std::getenv("QUENRIX_FUZZ_READERS") != nullptr;
    if (!readers) {
        close(f.fd);
        return;
    }
    const char *ext = kExtensions[choice % (sizeof kExtensions / sizeof kExtensions[0])];
    ILenum type = *ext ? ilTypeFromExt(("overlay." + std::string(ext)).c_str()) : ilDetermineType(f.path.c_str());
    if (!overlay_limit_reader_safe(type) || type == IL_TYPE_UNKNOWN || !reader_fuzzed(type)) {
        close(f.fd);
        return;
    }
    ILuint image;
    ilGenImages(1, &image);
    ilBindImage(image);
    overlay_limit_install(FUZZ_MAX_BLOCK_MB);
    bool loaded = ilLoad(type, f.path.c_str());
    close(f.fd);
    while (ilGetError() != IL_NO_ERROR) {
    }
    // After some failed loads (a PNM cut short) the library has freed the image but
    // keeps it in its list; overlay_load then ends the program without touching it
    // again, and so the image is left alone here.
    if (!loaded) return;
    // What overlay_load refuses after loading; the pixels of what it keeps are there.
    if (overlay_limit_check_image()) return;
    long long bytes = (long long)ilGetInteger(IL_IMAGE_WIDTH) * ilGetInteger(IL_IMAGE_HEIGHT) *
                      ilGetInteger(IL_IMAGE_DEPTH) * ilGetInteger(IL_IMAGE_BYTES_PER_PIXEL);
    if (ilGetInteger(IL_IMAGE_SIZE_OF_DATA) < bytes) broken("fewer bytes than pixels", bytes);
    ilDeleteImages(1, &image);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return -1;
    switch (data[0]) {
    case 0: fuzz_bios(data + 1, size - 1); break;
    case 1: fuzz_cartridge(data + 1, size - 1); break;
    default: fuzz_picture(data[0], data + 1, size - 1); break;
    }
    return 0;
}
