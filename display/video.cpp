// The window: one SDL 1.2 window with an OpenGL context, and an orthographic view
// that maps the beam's coordinates onto the picture, y growing downwards.
#include "display/video.h"

#include <GL/gl.h>
#include <SDL.h>

#include <cstdio>

#include "host/host.h"

constexpr int32_t VIDEO_MAX_SIDE = 16384;

VideoState video;

VideoView video_fit(int32_t window_width, int32_t window_height, int32_t aspect_width, int32_t aspect_height) {
    int64_t w = window_width, h = window_height;
    if (w * aspect_height > h * aspect_width) {
        w = h * aspect_width / aspect_height;  // wider than the picture: bars left and right
    } else {
        h = w * aspect_height / aspect_width;  // taller: bars above and below
    }
    if (w < 1) w = 1;
    if (h < 1) h = 1;
    return VideoView{int32_t((window_width - w) / 2), int32_t((window_height - h) / 2), int32_t(w), int32_t(h)};
}

static bool video_set_mode(int32_t width, int32_t height, bool fullscreen) {
    Uint32 flags = SDL_OPENGL | (fullscreen ? SDL_FULLSCREEN : SDL_RESIZABLE);
    if (!SDL_SetVideoMode(width, height, video.bpp, flags)) return false;
    video.window_width = width;
    video.window_height = height;
    video.fullscreen = fullscreen;
    video_setup_view();
    return true;
}

void video_init(const Options &opts) {
    video.options = opts;
    host_sdl_started = true;
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::fprintf(stderr, "Video initialization failed: %s\n", SDL_GetError());
        host_quit(1);
    }
    const SDL_VideoInfo *info = SDL_GetVideoInfo();
    if (!info) {
        std::fprintf(stderr, "Video query failed: %s\n", SDL_GetError());
        host_quit(1);
    }
    video.bpp = info->vfmt->BitsPerPixel;
    // Before the first mode is set, the current mode is the desktop's.
    video.desktop_width = info->current_w;
    video.desktop_height = info->current_h;

    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    // SDL refuses a side above 16,384 pixels with "Window is too large.", but near 2^31
    // its own size arithmetic overflows first and it crashes: refuse those the same way.
    if (opts.window_width > VIDEO_MAX_SIDE || opts.window_height > VIDEO_MAX_SIDE) {
        std::fprintf(stderr, "Video mode set failed: %s\n", "Window is too large.");
        host_quit(1);
    }
    if (!video_set_mode(opts.window_width, opts.window_height, false)) {
        std::fprintf(stderr, "Video mode set failed: %s\n", SDL_GetError());
        host_quit(1);
    }
    if (opts.glow) video_toggle_glow();
}

void video_setup_view() {
    const Options &o = video.options;
    video.view = video_fit(video.window_width, video.window_height, o.window_width, o.window_height);
    video.line_width = o.line_width * (float(video.view.height) / float(o.window_height));
    glClearColor(0, 0, 0, 1);
    glViewport(video.view.x, video.view.y, video.view.width, video.view.height);
    glLineWidth(video.line_width);
    glPointSize(video.line_width);
    // The beam's display area, 33,000 x 41,000 units, top-left at (0, 0).
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 33000, 41000, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (video.glow) glow_start();
}

// A failed change leaves the window as it was, with one message; the program goes on.
static void video_change_mode(int32_t width, int32_t height, bool fullscreen) {
    if (video_set_mode(width, height, fullscreen)) return;
    std::fprintf(stderr, "Video mode set failed: %s\n", SDL_GetError());
    int32_t w = video.fullscreen ? video.desktop_width : video.windowed_width;
    int32_t h = video.fullscreen ? video.desktop_height : video.windowed_height;
    video_set_mode(w, h, video.fullscreen);
}

void video_resize(int32_t width, int32_t height) {
    if (video.fullscreen || width <= 0 || height <= 0) return;
    if (width > VIDEO_MAX_SIDE) width = VIDEO_MAX_SIDE;
    if (height > VIDEO_MAX_SIDE) height = VIDEO_MAX_SIDE;
    video.windowed_width = video.window_width;
    video.windowed_height = video.window_height;
    video_change_mode(width, height, false);
}

void video_toggle_fullscreen() {
    if (video.fullscreen) {
        video_change_mode(video.windowed_width, video.windowed_height, false);
    } else {
        video.windowed_width = video.window_width;
        video.windowed_height = video.window_height;
        // A video driver that does not tell the desktop's size gets the window's own.
        if (video.desktop_width <= 0 || video.desktop_height <= 0) {
            video.desktop_width = video.window_width;
            video.desktop_height = video.window_height;
        }
        video_change_mode(video.desktop_width, video.desktop_height, true);
    }
}

void video_toggle_glow() {
    video.glow = !video.glow;
    if (video.glow) glow_start();
    else glow_stop();
}
