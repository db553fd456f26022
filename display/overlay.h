// The overlay picture shown behind the vectors.
#pragma once

void overlay_load(const char *path);
// Draws the overlay over the whole view; part of every frame when -o is given.
void overlay_draw_quad();
