// Where the window's save slots live, and how F6 and F7 go round them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "host/slots.h"
#include "machine/console.h"

namespace {

struct FolderCase {
    const char *what;
    const char *xdg_data_home, *home;  // null: not set
    std::string folder;
};

// Null removes the variable, which keeps "not set" apart from the empty string; the 1 makes setenv
// replace a value already there.
void set_env(const char *name, const char *value) {
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

}  // namespace

TEST(Slots, FolderFollowsTheBaseDirectoryRules) {
    const FolderCase cases[] = {
        {"XDG_DATA_HOME set", "/data/me", "/home/me", "/data/me/quenrix/states"},
        {"XDG_DATA_HOME unset", nullptr, "/home/me", "/home/me/.local/share/quenrix/states"},
        {"XDG_DATA_HOME empty", "", "/home/me", "/home/me/.local/share/quenrix/states"},
        {"XDG_DATA_HOME relative, which does not count", "data", "/home/me", "/home/me/.local/share/quenrix/states"},
        {"neither", nullptr, nullptr, ""},
    };
    for (const FolderCase &c : cases) {
        // Both variables are set or removed for each case, so nothing left by the case before
        // decides the folder.
        set_env("XDG_DATA_HOME", c.xdg_data_home);
        set_env("HOME", c.home);
        EXPECT_EQ(slot_folder(), c.folder) << c.what;
    }
}

TEST(Slots, NamedByTheCartridgeAndTheSlot) {
    set_env("XDG_DATA_HOME", "/d");
    std::memset(cartridge_rom, 0, CARTRIDGE_ROM_SIZE);
    const std::string empty = slot_path(3);
    // Only the length is compared, so the sixteen digits stand for any name that long: 18 + 16 + 8
    // = 42 characters.
    EXPECT_EQ(empty.size(), std::string("/d/quenrix/states/0123456789abcdef-3.state").size()) << empty;
    // Searching back from position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(empty.rfind("/d/quenrix/states/", 0), 0u) << empty;
    EXPECT_NE(slot_path(4), empty);
    cartridge_rom[1] = 0x20;
    EXPECT_NE(slot_path(3), empty) << "another cartridge, another file";
}

TEST(Slots, SelectionGoesRoundTheTen) {
    // Starting at 0 makes the first step of -1 wrap to 9; the fourth wraps 9 back to 0.
    slot_current = 0;
    const struct {
        int step, slot;
    } steps[] = {{-1, 9}, {-1, 8}, {1, 9}, {1, 0}, {1, 1}};
    // Capture has to begin before the first step, as every slot_select is expected to print a
    // line.
    testing::internal::CaptureStdout();
    for (const auto &s : steps) {
        slot_select(s.step);
        EXPECT_EQ(slot_current, s.slot);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "State slot 9\nState slot 8\nState slot 9\nState slot 0\nState slot 1\n");
}
