// Save slots on disk. The folders are made as they are needed, private to the user.
#include "host/slots.h"

#include <sys/stat.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/state_file.h"
#include "machine/state.h"

int slot_current;

namespace {

// Each missing folder of path, from the top down.
bool make_folders(const std::string &path, std::string &error) {
    for (size_t at = 1; at <= path.size(); at++) {
        if (at < path.size() && path[at] != '/') continue;
        const std::string part = path.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "can't make folder " + part + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

bool have_folder(const std::string &folder, std::string &error) {
    if (folder.empty()) error = "no folder for states: neither XDG_DATA_HOME nor HOME is set";
    return !folder.empty();
}

// What a slot key did, on standard output, or why it failed, on standard error.
bool slot_report(bool ok, const char *done, const std::string &path, const std::string &error) {
    if (ok)
        std::printf("State %s slot %d (%s)\n", done, slot_current, path.c_str());
    else
        std::fprintf(stderr, "Slot %d: %s\n", slot_current, error.c_str());
    std::fflush(stdout);
    return ok;
}

}  // namespace

std::string slot_folder() {
    // A relative XDG_DATA_HOME is to be ignored, as the base directory rules say.
    const char *data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/') return std::string(data) + "/quenrix/states";
    const char *home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/quenrix/states";
    return std::string();
}

std::string slot_path(int slot) {
    char name[40];
    std::snprintf(name, sizeof name, "/%016" PRIx64 "-%d.state", state_cartridge_hash(), slot);
    return slot_folder() + name;
}

void slot_select(int step) {
    slot_current = ((slot_current + step) % SLOT_COUNT + SLOT_COUNT) % SLOT_COUNT;
    std::printf("State slot %d\n", slot_current);
    std::fflush(stdout);
}

bool slot_save() {
    const std::string folder = slot_folder();
    const std::string path = slot_path(slot_current);
    std::string error;
    const bool ok = have_folder(folder, error) && make_folders(folder, error) && host_save_state(path.c_str(), error);
    return slot_report(ok, "saved to", path, error);
}

bool slot_load() {
    const std::string path = slot_path(slot_current);
    std::string error;
    const bool ok = have_folder(slot_folder(), error) && host_load_state(path.c_str(), error);
    return slot_report(ok, "loaded from", path, error);
}
