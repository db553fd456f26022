// State files on disk. Both sides report one line: what failed, on which file, why.
#include "host/state_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/loader.h"
#include "machine/state.h"

namespace {

bool fail(std::string &error, const char *what, const char *path, const char *reason) {
    error = std::string(what) + " " + path + ": " + reason;
    return false;
}

bool write_all(int fd, const uint8_t *data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

}  // namespace

bool host_save_state(const char *path, std::string &error) {
    std::vector<uint8_t> state(state_size());
    state_save(state.data());
    std::string temp = std::string(path) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return fail(error, "can't save state", path, std::strerror(errno));
    const bool written = write_all(fd, state.data(), state.size()) && ::fsync(fd) == 0;
    const int write_errno = errno;
    if (::close(fd) != 0 || !written) {
        ::unlink(temp.c_str());
        return fail(error, "can't save state", path, std::strerror(written ? errno : write_errno));
    }
    if (::rename(temp.c_str(), path) != 0) {
        const int rename_errno = errno;
        ::unlink(temp.c_str());
        return fail(error, "can't save state", path, std::strerror(rename_errno));
    }
    return true;
}

bool host_load_state(const char *path, std::string &error) {
    // Looked up before it is opened, and opened non-blocking: a device or a named pipe
    // is refused at once rather than opened or waited on.
    FileKind kind;
    FILE *f = host_open_regular(path, &kind);
    if (!f)
        return fail(error, "can't load state", path,
                    kind == KIND_REGULAR || kind == KIND_UNKNOWN ? std::strerror(errno) : "not a regular file");
    // One byte more than a state can hold is enough to tell a file that is too long.
    std::vector<uint8_t> data(state_size() + 1);
    const size_t got = std::fread(data.data(), 1, data.size(), f);
    const bool read_failed = std::ferror(f);
    const int read_errno = errno;
    std::fclose(f);
    if (read_failed) return fail(error, "can't load state", path, std::strerror(read_errno));
    const StateResult result = state_load(data.data(), got);
    if (result != STATE_OK) return fail(error, "can't load state", path, state_message(result));
    return true;
}
