// Strokes are drawn by their distance to each pixel's centre: a pixel is lit as far
// as it lies inside the stroke's half width, with half a pixel of soft edge, so a
// line's brightness does not depend on its slope. Overlapping strokes keep the
// brighter value, as the window's opaque lines do.
#include "libretro/raster.h"

#include <algorithm>
#include <cmath>

#include "machine/beam.h"

namespace {

constexpr float RASTER_REFERENCE_HEIGHT = 410.0f;  // the window's default height
constexpr float RASTER_MIN_DOT_RADIUS = 0.7f;      // a dot stays visible at width 1
constexpr float GLOW_DECAY = 0.55f;                // what is left of a trace one frame later
constexpr float GLOW_HALO = 0.6f;                  // the halo's share added to the picture
constexpr int GLOW_PASSES = 2;                     // two box blurs make a rounder halo

float segment_distance(float px, float py, float ax, float ay, float dx, float dy, float len2) {
    float t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    float ex = px - (ax + t * dx), ey = py - (ay + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

void raster_plot(Raster &r, int x, int y, float value) {
    float &cell = r.level[size_t(y) * size_t(r.width) + size_t(x)];
    if (value > cell) cell = value;
}

// Walks the stroke along its longer axis; across it, only the pixels within reach
// of the half width are measured.
void raster_stroke(Raster &r, float ax, float ay, float bx, float by, float radius, float value) {
    const float dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    const bool along_x = std::fabs(dx) >= std::fabs(dy);
    const float major_a = along_x ? ax : ay, major_b = along_x ? bx : by;
    const float major_d = along_x ? dx : dy, minor_a = along_x ? ay : ax, minor_d = along_x ? dy : dx;
    const int major_size = along_x ? r.width : r.height, minor_size = along_x ? r.height : r.width;
    const float slope_reach = major_d != 0 ? std::sqrt(len2) / std::fabs(major_d) : 1.0f;
    const float reach = (radius + 1.0f) * slope_reach + 1.0f;

    int first = int(std::floor(std::min(major_a, major_b) - radius - 1.0f));
    int last = int(std::ceil(std::max(major_a, major_b) + radius + 1.0f));
    first = std::max(first, 0);
    last = std::min(last, major_size - 1);
    for (int m = first; m <= last; m++) {
        const float centre = float(m) + 0.5f;
        float t = major_d != 0 ? (centre - major_a) / major_d : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        const float minor_c = minor_a + t * minor_d;
        const int lo = std::max(int(std::floor(minor_c - reach)), 0);
        const int hi = std::min(int(std::ceil(minor_c + reach)), minor_size - 1);
        for (int n = lo; n <= hi; n++) {
            const float px = along_x ? centre : float(n) + 0.5f;
            const float py = along_x ? float(n) + 0.5f : centre;
            const float d = segment_distance(px, py, ax, ay, dx, dy, len2);
            const float cover = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
            if (cover > 0) raster_plot(r, along_x ? m : n, along_x ? n : m, cover * value);
        }
    }
}

// One box blur of the given radius along rows (step 1) or columns (step = width).
void blur_pass(std::vector<float> &data, std::vector<float> &line, int count, int length, size_t step,
               size_t next, int radius) {
    line.resize(size_t(length));
    const float scale = 1.0f / float(2 * radius + 1);
    for (int k = 0; k < count; k++) {
        float *base = data.data() + size_t(k) * next;
        for (int i = 0; i < length; i++) line[size_t(i)] = base[size_t(i) * step];
        float sum = 0;
        for (int i = -radius; i <= radius; i++) sum += line[size_t(std::clamp(i, 0, length - 1))];
        for (int i = 0; i < length; i++) {
            base[size_t(i) * step] = sum * scale;
            sum += line[size_t(std::min(i + radius + 1, length - 1))] - line[size_t(std::max(i - radius, 0))];
        }
    }
}

// The phosphor: the trace fades over a few frames, and a halo at half resolution
// spreads light around bright strokes.
void raster_glow(Raster &r) {
    for (size_t i = 0; i < r.level.size(); i++) r.trace[i] = std::max(r.level[i], r.trace[i] * GLOW_DECAY);

    const int hw = std::max(r.width / 2, 1), hh = std::max(r.height / 2, 1);
    r.blur.assign(size_t(hw) * size_t(hh), 0.0f);
    for (int y = 0; y < r.height; y++)
        for (int x = 0; x < r.width; x++)
            r.blur[size_t(std::min(y / 2, hh - 1)) * size_t(hw) + size_t(std::min(x / 2, hw - 1))] +=
                r.trace[size_t(y) * size_t(r.width) + size_t(x)] * 0.25f;
    const int radius = std::max(1, r.height / 160);
    std::vector<float> line;
    for (int p = 0; p < GLOW_PASSES; p++) {
        blur_pass(r.blur, line, hh, hw, 1, size_t(hw), radius);
        blur_pass(r.blur, line, hw, hh, size_t(hw), 1, radius);
    }
    for (int y = 0; y < r.height; y++)
        for (int x = 0; x < r.width; x++) {
            const size_t i = size_t(y) * size_t(r.width) + size_t(x);
            const float halo = r.blur[size_t(std::min(y / 2, hh - 1)) * size_t(hw) + size_t(std::min(x / 2, hw - 1))];
            r.level[i] = std::min(1.0f, r.trace[i] + GLOW_HALO * halo);
        }
}

}  // namespace

void raster_resize(Raster &r, int width, int height) {
    r.width = width;
    r.height = height;
    const size_t n = size_t(width) * size_t(height);
    r.level.assign(n, 0.0f);
    r.trace.assign(n, 0.0f);
    r.pixels.assign(n, 0);
}

void raster_draw(Raster &r, const Vector *vectors, int32_t count, const RasterLook &look) {
    std::fill(r.level.begin(), r.level.end(), 0.0f);
    const float sx = float(r.width) / float(BEAM_WIDTH), sy = float(r.height) / float(BEAM_HEIGHT);
    const float radius = look.line_width * float(r.height) / RASTER_REFERENCE_HEIGHT * 0.5f;
    for (int32_t i = 0; i < count; i++) {
        const Vector &v = vectors[i];
        // Brightness 0..127 in 128ths, as the window scales its colour.
        const float value = float(v.intensity) / 128.0f;
        const float ax = float(v.x0) * sx, ay = float(v.y0) * sy;
        if (v.x0 == v.x1 && v.y0 == v.y1)
            raster_stroke(r, ax, ay, ax, ay, std::max(radius, RASTER_MIN_DOT_RADIUS), value);
        else
            raster_stroke(r, ax, ay, float(v.x1) * sx, float(v.y1) * sy, radius, value);
    }
    if (look.glow) raster_glow(r);
    for (size_t i = 0; i < r.level.size(); i++) {
        const float l = r.level[i];
        const uint32_t red = uint32_t(float(look.color[0]) * l), green = uint32_t(float(look.color[1]) * l),
                       blue = uint32_t(float(look.color[2]) * l);
        r.pixels[i] = red << 16 | green << 8 | blue;
    }
}
