/*
 * Checks the system ROM and cartridge loaders against real files, folders, devices and pipes. Each
 * table row names a kind of path, a size and the message expected; check_loads has path_for create
 * it in a fresh folder, fills the target area with a known byte, calls the loader and compares
 * either the printed message or every byte of the area. The areas are the console's own global
 * arrays, so each case refills them before loading. A last test covers a file that exists but may
 * not be opened.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/loader.h"
#include "machine/console.h"

namespace {

// A byte pattern that differs between neighbouring offsets and from the fill values.
uint8_t pattern(size_t i) { return uint8_t(i * 7 + 3); }

// A fresh folder per test, removed afterwards.
struct TempDir {
    // Pass it by reference: a copy's destructor would delete the folder while the original is
    // still in use.
    std::string path;
    TempDir() {
        char tmpl[] = "/tmp/quenrix-loader-XXXXXX";
        // mkdtemp replaces the X characters in the array itself, which is why the template is a
        // local array and not a string literal.
        path = mkdtemp(tmpl);
    }
    ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
    // Writes size bytes of the pattern and returns the full path. A size of 0 leaves an empty
    // file.
    std::string file(const char *name, size_t size) const {
        std::string p = path + "/" + name;
        FILE *f = std::fopen(p.c_str(), "wb");
        for (size_t i = 0; i < size; i++) std::fputc(pattern(i), f);
        std::fclose(f);
        return p;
    }
};

std::string format(const char *fmt, const std::string &path, int n) {
    char buf[512];
    // Formats without a %d leave n unused, so one call serves both the size messages and the plain
    // ones.
    std::snprintf(buf, sizeof buf, fmt, path.c_str(), n);
    return buf;
}

enum Kind { FILE_OF_SIZE, SPARSE, MISSING, DIRECTORY, DEVICE, FIFO };

// One row of a loader table. The size matters only for FILE_OF_SIZE and SPARSE, and a null message
// means that the load must succeed.
struct LoadCase {
    const char *what;
    Kind kind;
    size_t size;
    const char *message;  // printf format with the path (and the size limit); null when it loads
};

// Sizes on both sides of the 8,192 limit: one byte less is refused, while more is accepted and
// cut.
const LoadCase kBios[] = {
    {"exactly 8,192 bytes", FILE_OF_SIZE, 8192, nullptr},
    {"10,000 bytes: the first 8,192 are used", FILE_OF_SIZE, 10000, nullptr},
    {"8,191 bytes is too short", FILE_OF_SIZE, 8191, "%s is not a valid Vectrex BIOS.\nIt's smaller than %d bytes.\n"},
    {"empty file is too short", FILE_OF_SIZE, 0, "%s is not a valid Vectrex BIOS.\nIt's smaller than %d bytes.\n"},
    {"missing file", MISSING, 0, "Can't open bios image (%s).\n"},
    {"a directory says what it is", DIRECTORY, 0, "%s is not a valid Vectrex BIOS.\nIt's a directory.\n"},
    {"a device says what it is", DEVICE, 0, "%s is not a valid Vectrex BIOS.\nIt's a device.\n"},
    {"a named pipe is refused without waiting for a writer", FIFO, 0, "%s is not a valid Vectrex BIOS.\nIt's a named pipe.\n"},
};

// Here the limit is an upper one, and a shorter image is fine. The 4 GB case is 0x100000001 bytes,
// which would look like a size of 1 if it were cut to 32 bits.
const LoadCase kCartridge[] = {
    {"empty file leaves the area zero", FILE_OF_SIZE, 0, nullptr},
    {"4,096 bytes, the rest stays zero", FILE_OF_SIZE, 4096, nullptr},
    {"exactly 32,768 bytes", FILE_OF_SIZE, 32768, nullptr},
    {"32,769 bytes is too large", FILE_OF_SIZE, 32769, "%s is not a valid Vectrex cartridge.\nIt's larger that %d bytes.\n"},
    {"4 GB and one byte is not one byte", SPARSE, 0x100000001ull, "%s is not a valid Vectrex cartridge.\nIt's larger that %d bytes.\n"},
    {"missing file", MISSING, 0, "Can't open cartridge image (%s).\n"},
    {"a directory is not an image", DIRECTORY, 0, "%s is not a valid Vectrex cartridge.\nIt's a directory.\n"},
    {"a device is not an image", DEVICE, 0, "%s is not a valid Vectrex cartridge.\nIt's a device.\n"},
    {"a named pipe is refused without waiting for a writer", FIFO, 0, "%s is not a valid Vectrex cartridge.\nIt's a named pipe.\n"},
};

// Creates what the case describes inside dir and returns its path. MISSING creates nothing, and
// DEVICE names /dev/null, which lies outside the folder and so is not removed with it.
std::string path_for(const TempDir &dir, const LoadCase &c) {
    switch (c.kind) {
    case FILE_OF_SIZE: return dir.file("image.bin", c.size);
    case SPARSE: {
        // A hole, not data: no disk space is used.
        std::string p = dir.file("huge.bin", 0);
        if (truncate(p.c_str(), off_t(c.size)) != 0) ADD_FAILURE() << c.what << ": truncate failed";
        return p;
    }
    case MISSING: return dir.path + "/no-such-image.bin";
    case DIRECTORY: {
        std::string p = dir.path + "/folder.bin";
        mkdir(p.c_str(), 0755);
        return p;
    }
    case DEVICE: return "/dev/null";
    case FIFO: {
        std::string p = dir.path + "/pipe.bin";
        // Nothing ever opens the other end, so a loader that did a plain blocking open for reading
        // would hang here.
        if (mkfifo(p.c_str(), 0644) != 0) ADD_FAILURE() << c.what << ": mkfifo failed";
        return p;
    }
    }
    return "";
}

// The message the caller would print for a result.
std::string message_of(const LoadResult &r) {
    char *text = nullptr;
    size_t size = 0;
    FILE *out = open_memstream(&text, &size);
    host_print_load_error(out, r);
    // The buffer and its size are final only once the stream is closed, so this comes before the
    // string is built. The buffer then belongs to the caller and has to be freed.
    std::fclose(out);
    std::string m(text, size);
    std::free(text);
    return m;
}

// Runs a loader on every case of a table: the expected message and nothing loaded,
// or no message and the file's bytes in the area, the rest left as it was.
template <size_t N>
void check_loads(const LoadCase (&cases)[N], LoadResult (*load)(const char *), uint8_t *area, size_t area_size,
                 int limit, uint8_t fill) {
    for (const LoadCase &c : cases) {
        TempDir dir;
        std::string path = path_for(dir, c);
        // Filled anew for each case, so bytes left by an earlier load cannot pass for this one's.
        std::memset(area, fill, area_size);
        LoadResult r = load(path.c_str());
        if (c.message) {
            EXPECT_NE(r.error, LOAD_OK) << c.what << ": loaded";
            EXPECT_EQ(r.path, path.c_str()) << c.what << ": the path is the one given";
            EXPECT_EQ(message_of(r), format(c.message, path, limit)) << c.what;
            continue;
        }
        ASSERT_EQ(r.error, LOAD_OK) << c.what << ": " << message_of(r);
        EXPECT_EQ(message_of(r), "") << c.what;
        for (size_t i = 0; i < area_size; i++) {
            // With a 4,096-byte cartridge, byte 4,095 must hold the pattern and byte 4,096 the
            // fill. With a 10,000-byte system ROM the loop ends at 8,192, so the surplus is never
            // expected anywhere.
            uint8_t want = i < c.size ? pattern(i) : fill;
            ASSERT_EQ(area[i], want) << c.what << ": byte " << i;
        }
    }
}

}  // namespace

// Every system ROM size that loads covers the whole area, so the 0xA5 fill is never an expected
// value; it makes bytes the loader failed to write stand out.
TEST(Loader, SystemRomImages) { check_loads(kBios, host_load_bios, system_rom, sizeof system_rom, 8192, 0xA5); }

// Start-up clears the area before loading.
TEST(Loader, CartridgeImages) {
    check_loads(kCartridge, host_load_cartridge, cartridge_rom, sizeof cartridge_rom, 32768, 0);
}

// A regular file that cannot be opened gets the open message, not a kind.
TEST(Loader, UnopenableFileIsReportedAsSuch) {
    // Root ignores the permission bits, so the file would open and the expected message would not
    // appear.
    if (geteuid() == 0) GTEST_SKIP() << "root opens any file";
    TempDir dir;
    std::string path = dir.file("locked.bin", 16);
    // With no permissions the file can still be examined as a regular file, but not opened. The
    // folder can still be removed, as deleting depends on the folder's permissions and not the
    // file's.
    chmod(path.c_str(), 0);
    EXPECT_EQ(message_of(host_load_bios(path.c_str())), format("Can't open bios image (%s).\n", path, 0));
    EXPECT_EQ(message_of(host_load_cartridge(path.c_str())), format("Can't open cartridge image (%s).\n", path, 0));
}
