// The overlay's limits: the file must be a regular one, read by a reader that can be
// trusted with it, and each of the picture's blocks of memory within the limit.
#include "display/overlay_limit.h"

#include <IL/il.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/loader.h"

static bool block_refused;
static int limit_mb = OVERLAY_MAX_BLOCK_MB;

static void *ILAPIENTRY limited_alloc(const ILsizei size) {
    if (size > ILsizei(limit_mb) << 20) {
        block_refused = true;
        return nullptr;
    }
    return std::malloc(size);
}

static void ILAPIENTRY limited_free(const void *CONST_RESTRICT block) { std::free(const_cast<void *>(block)); }

// The library's XPM reader crashes on every file, well-formed ones too, reading past
// its colour table. Its reader of Quake textures (WAL) frees memory twice on damaged
// ones, and the library takes files of no known kind for such textures on little
// evidence. Neither kind is an overlay anyone means: both count as pictures the
// library cannot load.
bool overlay_limit_reader_safe(unsigned type) { return type != IL_XPM && type != IL_WAL; }

// The message is made before the alarm is set: the handler may only write and exit.
static std::string watch_message;

static void watch_expired(int) {
    ssize_t ignored = write(STDERR_FILENO, watch_message.data(), watch_message.size());
    (void)ignored;
    _exit(1);
}

void overlay_limit_watch(const char *path) {
    watch_message = std::string("Can't load overlay (") + path + ").\nIt took longer than " +
                    std::to_string(OVERLAY_MAX_SECONDS) + " seconds.\n";
    std::fflush(nullptr);
    std::signal(SIGALRM, watch_expired);
    alarm(OVERLAY_MAX_SECONDS);
}

void overlay_limit_unwatch() {
    alarm(0);
    std::signal(SIGALRM, SIG_DFL);
}

void overlay_limit_install(int max_block_mb) {
    limit_mb = max_block_mb;
    ilSetMemory(limited_alloc, limited_free);
    block_refused = false;
}

const char *overlay_limit_check_file(const char *path) {
    FileKind kind = host_file_kind(path);
    return kind == KIND_REGULAR || kind == KIND_UNKNOWN ? nullptr : host_file_kind_line(kind);
}

static const char *memory_line() {
    static char line[64];
    std::snprintf(line, sizeof line, "It needs more than %d MB of memory.\n", limit_mb);
    return line;
}

const char *overlay_limit_check_memory() { return block_refused ? memory_line() : nullptr; }

const char *overlay_limit_check_image() {
    int64_t bytes = int64_t(ilGetInteger(IL_IMAGE_WIDTH)) * ilGetInteger(IL_IMAGE_HEIGHT) *
                    ilGetInteger(IL_IMAGE_DEPTH) * ilGetInteger(IL_IMAGE_BYTES_PER_PIXEL);
    return bytes > int64_t(limit_mb) << 20 ? memory_line() : nullptr;
}
