// The window: SDL 1.2 with an OpenGL context, an orthographic view onto the beam's
// coordinates, and one frame drawn per display list. The picture keeps the
// proportions of the window the options asked for; a resized or fullscreen window
// shows it centred between black bars, its lines scaled with its height.
#pragma once
#include <cstdint>

#include "host/options.h"

// Where the picture lies in the window, in pixels from the bottom-left corner, as
// OpenGL's viewport counts them.
struct VideoView {
    int32_t x, y, width, height;
};

struct VideoState {
    Options options;                    // as given to video_init
    int32_t window_width, window_height;
    VideoView view;
    int32_t desktop_width, desktop_height;  // the screen's size, for fullscreen
    int32_t windowed_width, windowed_height;  // the window's size before fullscreen
    int bpp;
    bool fullscreen;
    bool glow;
    float line_width;                   // options' line width scaled to the picture
};

extern VideoState video;

// Brightness 0..127 scales a colour byte: 127 gives 253 of 255, so nothing saturates.
inline uint8_t video_scale(uint8_t component, uint8_t intensity) {
    return static_cast<uint8_t>((component * intensity) >> 7);
}

// The largest rectangle of aspect_w : aspect_h that fits the window, centred.
VideoView video_fit(int32_t window_width, int32_t window_height, int32_t aspect_width, int32_t aspect_height);

void video_init(const Options &opts);
void video_setup_view();
void video_render_frame();
// A quad over the whole picture showing the bound texture's columns s0 to s1, its
// first row at the bottom.
void video_textured_quad(float s0, float s1);
// A resized window, or the other of fullscreen and windowed; the picture follows.
void video_resize(int32_t width, int32_t height);
void video_toggle_fullscreen();
void video_toggle_glow();
// The window's picture as last shown, written to path as a PNG; false if it cannot be.
bool video_save_png(const char *path);

// The glowing look: antialiased strokes, a halo around bright ones and the last
// frames fading out behind them (display/glow.cpp).
void glow_start();
void glow_stop();
void glow_render_frame();
