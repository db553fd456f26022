// The window: one SDL 1.2 window with an OpenGL context, and an orthographic view
// that maps the beam's coordinates straight onto it, y growing downwards.
#include "display/video.h"

#include <GL/gl.h>
#include <SDL.h>

#include <cstdio>

#include "host/host.h"

constexpr int32_t VIDEO_MAX_SIDE = 16384;

void video_init(const Options &opts) {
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
    int bpp = info->vfmt->BitsPerPixel;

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
    if (!SDL_SetVideoMode(opts.window_width, opts.window_height, bpp, SDL_OPENGL)) {
        std::fprintf(stderr, "Video mode set failed: %s\n", SDL_GetError());
        host_quit(1);
    }
    video_setup_view(opts);
}

void video_setup_view(const Options &opts) {
    glClearColor(0, 0, 0, 1);
    glViewport(0, 0, opts.window_width, opts.window_height);
    glLineWidth(opts.line_width);
    glPointSize(opts.line_width);
    // The beam's display area, 33,000 x 41,000 units, top-left at (0, 0).
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 33000, 41000, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
