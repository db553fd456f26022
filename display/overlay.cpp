// Stub until the overlay lands.
#include "display/overlay.h"

void overlay_load(const char *) {}
void overlay_draw_quad() {}
