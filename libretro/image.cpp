// Cartridge and system ROM files for the core, refused with the loaders' messages.
#include <sys/stat.h>

#include <cstdio>

#include "libretro/core.h"

bool libretro_read_image(const char *path, uint8_t *dest, long min, long max, std::string &error) {
    char text[600];
    struct stat st;
    if (stat(path, &st) != 0) {
        std::snprintf(text, sizeof text, "Can't open %s.", path);
        error = text;
        return false;
    }
    // A directory, a pipe or a device has no size to load, and a pipe could block.
    if (!S_ISREG(st.st_mode)) {
        std::snprintf(text, sizeof text, "Error while reading %s.", path);
        error = text;
        return false;
    }
    if (st.st_size > max) {
        std::snprintf(text, sizeof text, "%s is larger than %ld bytes.", path, max);
        error = text;
        return false;
    }
    if (st.st_size < min) {
        std::snprintf(text, sizeof text, "%s is smaller than %ld bytes.", path, min);
        error = text;
        return false;
    }
    FILE *f = std::fopen(path, "rb");
    size_t want = size_t(st.st_size);
    bool ok = f && std::fread(dest, 1, want, f) == want;
    if (f) std::fclose(f);
    if (!ok) {
        std::snprintf(text, sizeof text, "Error while reading %s.", path);
        error = text;
    }
    return ok;
}
