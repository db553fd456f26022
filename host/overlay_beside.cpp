// An overlay found by itself: a picture named like the cartridge, in its folder.
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "host/host.h"

const char *host_overlay_beside(const char *cartridge_path) {
    static std::string found;
    static const char *const EXTENSIONS[] = {".png", ".jpg", ".PNG", ".JPG"};
    const char *slash = std::strrchr(cartridge_path, '/');
    const char *base = slash ? slash + 1 : cartridge_path;
    const char *dot = std::strrchr(base, '.');
    // A name that is only an extension (".bin") has no base name to share.
    size_t stem = (dot && dot != base) ? size_t(dot - cartridge_path) : std::strlen(cartridge_path);
    for (const char *ext : EXTENSIONS) {
        found.assign(cartridge_path, stem);
        found += ext;
        struct stat st;
        if (found != cartridge_path && stat(found.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return found.c_str();
    }
    return nullptr;
}
