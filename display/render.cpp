// Stub until frame drawing lands.
#include "display/video.h"

void video_render_frame() {}
