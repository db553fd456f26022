// One frame: the overlay or a black background, then every vector of the display
// list in the vector colour scaled by its brightness, then the buffer swap.
#include <GL/gl.h>
#include <SDL.h>

#include "display/overlay.h"
#include "display/video.h"
#include "machine/beam.h"
#include "machine/vector.h"

void video_textured_quad(float s0, float s1) {
    const float w = BEAM_WIDTH, h = BEAM_HEIGHT;
    glBegin(GL_QUADS);
    glTexCoord2f(s1, 1.0f);
    glVertex2f(w, 0.0f);
    glTexCoord2f(s0, 1.0f);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(s0, 0.0f);
    glVertex2f(0.0f, h);
    glTexCoord2f(s1, 0.0f);
    glVertex2f(w, h);
    glEnd();
}

void video_render_frame() {
    if (video.glow) {
        glow_render_frame();
        SDL_GL_SwapBuffers();
        return;
    }
    const Options &o = video.options;
    // The overlay covers the picture; bars beside it still need clearing.
    const bool bars = video.view.width != video.window_width || video.view.height != video.window_height;
    if (!o.overlay_path || bars) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (o.overlay_path) overlay_draw_quad(o.transparency);

    for (int32_t i = 0; i < vector_count; i++) {
        const Vector &v = vector_current[i];
        glColor3ub(video_scale(o.vector_color[0], v.intensity), video_scale(o.vector_color[1], v.intensity),
                   video_scale(o.vector_color[2], v.intensity));
        if (v.x0 == v.x1 && v.y0 == v.y1) {
            glBegin(GL_POINTS);
            glVertex2i(v.x0, v.y0);
            glEnd();
        } else {
            glBegin(GL_LINES);
            glVertex2i(v.x0, v.y0);
            glVertex2i(v.x1, v.y1);
            glEnd();
        }
    }
    SDL_GL_SwapBuffers();
}
