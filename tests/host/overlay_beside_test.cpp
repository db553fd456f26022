/*
 * Checks host_overlay_beside, which looks for a picture to go with a cartridge path, against real
 * files. Each case fills its own temporary folder with empty files, asks for the overlay and
 * compares the answer, a full path or none, before the folder is deleted.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/host.h"

namespace {

std::string temp_dir() {
    // A writable array, because mkdtemp replaces the six X characters in place.
    char name[] = "/tmp/quenrix-beside-XXXXXX";
    const char *dir = mkdtemp(name);
    return dir ? dir : "";
}

void touch(const std::string &path) {
    if (FILE *f = std::fopen(path.c_str(), "wb")) std::fclose(f);
}

std::string show(const char *s) { return s ? s : "(none)"; }

}  // namespace

// A picture with the cartridge's base name in its folder; PNG before JPEG.
TEST(OverlayBeside, FindsThePictureNamedLikeTheCartridge) {
    struct Case {
        const char *what;
        std::vector<std::string> files;  // in the folder besides the cartridge
        std::string cartridge;           // relative to the folder
        std::string want;                // relative to the folder; empty for none
    };
    // The folder row has a decoy: cutting sub.d/game at its last dot would give sub, and sub.png
    // exists. The row with game.png/x makes game.png a directory, so a mere test for existence
    // would wrongly accept it.
    const Case cases[] = {
        {"nothing beside", {"game.bin"}, "game.bin", ""},
        {"a png", {"game.bin", "game.png"}, "game.bin", "game.png"},
        {"a jpg", {"game.bin", "game.jpg"}, "game.bin", "game.jpg"},
        {"png before jpg", {"game.bin", "game.jpg", "game.png"}, "game.bin", "game.png"},
        {"upper-case extension", {"game.bin", "game.PNG"}, "game.bin", "game.PNG"},
        {"another game's picture", {"game.bin", "other.png"}, "game.bin", ""},
        {"only the last extension goes", {"my.game.bin", "my.game.png", "my.png"}, "my.game.bin", "my.game.png"},
        {"a cartridge without extension", {"game", "game.png"}, "game", "game.png"},
        {"a dot in the folder's name is not an extension", {"sub.d/game", "sub.png"}, "sub.d/game", ""},
        {"a folder named like a picture is no picture", {"game.bin", "game.png/x"}, "game.bin", ""},
        {"a picture used as the cartridge is not its own overlay", {"game.png"}, "game.png", ""},
    };
    for (const Case &c : cases) {
        std::string dir = temp_dir();
        // With an empty name the paths below would start at the root directory.
        ASSERT_FALSE(dir.empty());
        for (const std::string &f : c.files) {
            // Makes the one folder level a name may contain, sub.d for sub.d/game, since fopen
            // does not create directories.
            size_t slash = f.find('/');
            if (slash != std::string::npos) mkdir((dir + "/" + f.substr(0, slash)).c_str(), 0700);
            touch(dir + "/" + f);
        }
        std::string cart = dir + "/" + c.cartridge;
        std::string want = c.want.empty() ? "(none)" : dir + "/" + c.want;
        // EXPECT, not ASSERT, so that the folder is still removed after a mismatch.
        EXPECT_EQ(show(host_overlay_beside(cart.c_str())), want) << c.what;
        std::system(("rm -rf '" + dir + "'").c_str());
    }
}
