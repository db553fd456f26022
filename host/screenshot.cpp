// F12: the window's picture as quenrix-0001.png, then -0002 and on, in the working
// directory; a name already taken is skipped, never overwritten.
#include <sys/stat.h>

#include <cstdio>

#include "display/video.h"
#include "host/host.h"

constexpr int SCREENSHOT_LAST = 9999;

void host_screenshot() {
    static int next = 1;
    char name[32];
    struct stat st;
    for (; next <= SCREENSHOT_LAST; next++) {
        std::snprintf(name, sizeof name, "quenrix-%04d.png", next);
        if (stat(name, &st) != 0) break;
    }
    if (next > SCREENSHOT_LAST) {
        std::fprintf(stderr, "Can't save screenshot (quenrix-0001.png to quenrix-%04d.png are taken).\n",
                     SCREENSHOT_LAST);
        return;
    }
    if (!video_save_png(name)) {
        std::fprintf(stderr, "Can't save screenshot (%s).\n", name);
        return;
    }
    next++;
    std::printf("Screenshot saved to %s\n", name);
    std::fflush(stdout);
}
