// One frame: the overlay or a black background, then every vector of the display
// list in the vector colour scaled by its brightness, then the buffer swap.
#include "display/video.h"

#include <GL/gl.h>
#include <SDL.h>

#include "display/overlay.h"
#include "host/options.h"
#include "machine/vector.h"

// Brightness 0..127 scales a colour byte: 127 gives 253 of 255, so nothing saturates.
static GLubyte video_scale(uint8_t component, uint8_t intensity) {
    return static_cast<GLubyte>((component * intensity) >> 7);
}

void video_render_frame() {
    if (options.overlay_path)
        overlay_draw_quad();
    else
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    for (int32_t i = 0; i < vector_count; i++) {
        const Vector &v = vector_current[i];
        glColor3ub(video_scale(options.vector_color[0], v.intensity),
                   video_scale(options.vector_color[1], v.intensity),
                   video_scale(options.vector_color[2], v.intensity));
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
