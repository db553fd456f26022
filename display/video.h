// The window: SDL 1.2 with an OpenGL context, a fixed orthographic view onto the
// beam's coordinates, and one frame drawn per display list.
#pragma once
#include "host/options.h"

void video_init(const Options &opts);
void video_setup_view(const Options &opts);
void video_render_frame();
