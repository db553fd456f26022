/*
 * Checks that saving and loading a state file work together, and that loading turns down paths
 * that hold no state, with an error text that names the path. Both tests work in a temporary
 * directory that they remove at the end.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "host/state_file.h"

namespace {

// The numeric value also names the test file, so FIFO uses 2.state and no two kinds share a path.
enum Kind { MISSING, DIRECTORY, FIFO, EMPTY };

struct RefusedCase {
    const char *what;
    Kind kind;
    const char *reason;  // what the message ends with
};

// Each is refused with a message naming the file; none may block the caller.
const RefusedCase kRefused[] = {
    {"missing file", MISSING, "No such file or directory"},
    {"a directory", DIRECTORY, "not a regular file"},
    {"a named pipe without a writer", FIFO, "not a regular file"},
    {"an empty file", EMPTY, ""},
};

}  // namespace

TEST(StateFile, RefusesWhatIsNoState) {
    char tmpl[] = "/tmp/quenrix-state-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    for (const RefusedCase &c : kRefused) {
        const std::string path = dir + "/" + std::to_string(int(c.kind)) + ".state";
        switch (c.kind) {
        // Nothing is created, so the load meets a path that does not exist.
        case MISSING: break;
        case DIRECTORY: ASSERT_EQ(mkdir(path.c_str(), 0700), 0) << c.what; break;
        // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a
        // plain blocking open would hang the test.
        case FIFO: ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << c.what; break;
        case EMPTY: {
            FILE *f = std::fopen(path.c_str(), "wb");
            ASSERT_NE(f, nullptr) << c.what;
            std::fclose(f);
            break;
        }
        }
        std::string error;
        EXPECT_FALSE(host_load_state(path.c_str(), error)) << c.what;
        // rfind with position 0 can match only at the start, so this is a test for the prefix.
        EXPECT_EQ(error.rfind("can't load state " + path + ": ", 0), 0u) << c.what << ": " << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    std::system(("rm -rf '" + dir + "'").c_str());
}

TEST(StateFile, SavedStateLoadsBack) {
    char tmpl[] = "/tmp/quenrix-state-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const std::string path = dir + "/slot.state";
    std::string error;
    // ASSERT, because the load below needs the file this call writes.
    ASSERT_TRUE(host_save_state(path.c_str(), error)) << error;
    EXPECT_TRUE(host_load_state(path.c_str(), error)) << error;
    std::system(("rm -rf '" + dir + "'").c_str());
}
