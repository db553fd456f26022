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
#include "quit_stub.h"

namespace {

// A byte pattern that differs between neighbouring offsets and from the fill values.
uint8_t pattern(size_t i) { return uint8_t(i * 7 + 3); }

// A fresh folder per test, removed afterwards.
struct TempDir {
    std::string path;
    TempDir() {
        char tmpl[] = "/tmp/quenrix-loader-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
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
    std::snprintf(buf, sizeof buf, fmt, path.c_str(), n);
    return buf;
}

enum Kind { FILE_OF_SIZE, SPARSE, MISSING, DIRECTORY, DEVICE };

struct LoadCase {
    const char *what;
    Kind kind;
    size_t size;
    const char *message;  // printf format with the path (and the size limit); null when it loads
};

const LoadCase kBios[] = {
    {"exactly 8,192 bytes", FILE_OF_SIZE, 8192, nullptr},
    {"10,000 bytes: the first 8,192 are used", FILE_OF_SIZE, 10000, nullptr},
    {"8,191 bytes is too short", FILE_OF_SIZE, 8191, "%s is not a valid Vectrex BIOS.\nIt's smaller than %d bytes.\n"},
    {"empty file is too short", FILE_OF_SIZE, 0, "%s is not a valid Vectrex BIOS.\nIt's smaller than %d bytes.\n"},
    {"missing file", MISSING, 0, "Can't open bios image (%s).\n"},
    {"a directory reads nothing", DIRECTORY, 0, "%s is not a valid Vectrex BIOS.\nIt's smaller than %d bytes.\n"},
};

const LoadCase kCartridge[] = {
    {"empty file leaves the area zero", FILE_OF_SIZE, 0, nullptr},
    {"4,096 bytes, the rest stays zero", FILE_OF_SIZE, 4096, nullptr},
    {"exactly 32,768 bytes", FILE_OF_SIZE, 32768, nullptr},
    {"32,769 bytes is too large", FILE_OF_SIZE, 32769, "%s is not a valid Vectrex cartridge.\nIt's larger that %d bytes.\n"},
    {"4 GB and one byte is not one byte", SPARSE, 0x100000001ull, "%s is not a valid Vectrex cartridge.\nIt's larger that %d bytes.\n"},
    {"missing file", MISSING, 0, "Can't open cartridge image (%s).\n"},
    {"a directory is not an image", DIRECTORY, 0, "Error while reading %s.\n"},
    {"a device is not an image", DEVICE, 0, "Error while reading %s.\n"},
};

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
    }
    return "";
}

}  // namespace

TEST(Loader, SystemRomImages) {
    for (const LoadCase &c : kBios) {
        TempDir dir;
        std::string path = path_for(dir, c);
        std::memset(system_rom, 0xA5, sizeof system_rom);
        Outcome out = run_to_quit([&] { host_load_bios(path.c_str()); });
        if (c.message) {
            EXPECT_TRUE(out.quit) << c.what << ": loaded instead of ending";
            EXPECT_EQ(out.status, 1) << c.what;
            EXPECT_EQ(out.err, format(c.message, path, 8192)) << c.what;
            continue;
        }
        ASSERT_FALSE(out.quit) << c.what << ": ended with " << out.status << ": " << out.err;
        EXPECT_EQ(out.err, "") << c.what;
        for (size_t i = 0; i < sizeof system_rom; i++) {
            ASSERT_EQ(system_rom[i], pattern(i)) << c.what << ": byte " << i;
        }
    }
}

TEST(Loader, CartridgeImages) {
    for (const LoadCase &c : kCartridge) {
        TempDir dir;
        std::string path = path_for(dir, c);
        // Start-up clears the area before loading.
        std::memset(cartridge_rom, 0, sizeof cartridge_rom);
        Outcome out = run_to_quit([&] { host_load_cartridge(path.c_str()); });
        if (c.message) {
            EXPECT_TRUE(out.quit) << c.what << ": loaded instead of ending";
            EXPECT_EQ(out.status, 1) << c.what;
            EXPECT_EQ(out.err, format(c.message, path, 32768)) << c.what;
            continue;
        }
        ASSERT_FALSE(out.quit) << c.what << ": ended with " << out.status << ": " << out.err;
        EXPECT_EQ(out.err, "") << c.what;
        for (size_t i = 0; i < sizeof cartridge_rom; i++) {
            uint8_t want = i < c.size ? pattern(i) : 0;
            ASSERT_EQ(cartridge_rom[i], want) << c.what << ": byte " << i;
        }
    }
}
