// The overlay picture shown behind the vectors.
#pragma once

void overlay_load(const char *path);
// Draws the overlay over the whole picture at the given brightness; part of every
// frame when there is an overlay.
void overlay_draw_quad(float transparency);
