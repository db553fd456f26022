// Stub until the window lands.
#include "display/video.h"

void video_init(const Options &) {}
void video_setup_view(const Options &) {}
