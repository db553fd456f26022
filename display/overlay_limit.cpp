// The overlay's limits: the file must be a regular one and each of the picture's
// blocks of memory at most OVERLAY_MAX_BLOCK_MB.
#include "display/overlay_limit.h"

#include <IL/il.h>

#include <cstdio>
#include <cstdlib>

#include "host/loader.h"

static bool block_refused;

static void *ILAPIENTRY limited_alloc(const ILsizei size) {
    if (size > ILsizei(OVERLAY_MAX_BLOCK_MB) << 20) {
        block_refused = true;
        return nullptr;
    }
    return std::malloc(size);
}

static void ILAPIENTRY limited_free(const void *CONST_RESTRICT block) { std::free(const_cast<void *>(block)); }

void overlay_limit_install() {
    ilSetMemory(limited_alloc, limited_free);
    block_refused = false;
}

const char *overlay_limit_check_file(const char *path) {
    FileKind kind = host_file_kind(path);
    return kind == KIND_REGULAR || kind == KIND_UNKNOWN ? nullptr : host_file_kind_line(kind);
}

const char *overlay_limit_check_memory() {
    static char line[64];
    if (!block_refused) return nullptr;
    std::snprintf(line, sizeof line, "It needs more than %d MB of memory.\n", OVERLAY_MAX_BLOCK_MB);
    return line;
}
