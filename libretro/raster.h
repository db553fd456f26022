// The beam's strokes drawn in software into a 32-bit frame buffer, for front ends
// that receive pixels rather than drawing with OpenGL: antialiased lines and dots
// of a given width, and optionally the phosphor's glow and a short persistence.
#pragma once
#include <cstdint>
#include <vector>

#include "machine/vector.h"

struct RasterLook {
    uint8_t color[3];  // red, green, blue of a stroke at full brightness
    float line_width;  // pixels at a picture height of 410; scales with the height
    bool glow;         // halo around bright strokes and a fading trace of earlier frames
};

struct Raster {
    int width, height;        // pixels
    std::vector<float> level;  // per pixel, the brightness drawn this frame, 0..1
    std::vector<float> trace;  // per pixel, what the phosphor still shows (glow only)
    std::vector<float> blur;   // work area of the glow's halo, a quarter of the pixels
    std::vector<uint32_t> pixels;  // the finished picture, 0x00RRGGBB, row after row
};

// Sizes the buffers for a picture of width x height and clears them.
void raster_resize(Raster &r, int width, int height);
// Draws one frame's display list and leaves the picture in r.pixels.
void raster_draw(Raster &r, const Vector *vectors, int32_t count, const RasterLook &look);
