// The phosphor's look. Each frame the strokes are drawn antialiased, each three
// times, wide and faint first, so that bright strokes wear a halo; the blending adds
// up, as light does. The picture of the last frames, kept in a texture, comes back
// darkened by PHOSPHOR_DECAY wherever the new frame is darker: a fading trail.
// With an overlay, the strokes and their trail are composed in the picture's
// rectangle first, copied, and then added over the overlay.
#include <GL/gl.h>
#include <SDL.h>

#include "display/overlay.h"
#include "display/video.h"
#include "machine/vector.h"

namespace {

// Below one half, so that a level of 1 rounds down to 0: the trail always fades out.
constexpr float PHOSPHOR_DECAY = 0.45f;

// Width as a multiple of the plain line width, and the pass's opacity.
struct GlowPass {
    float width;
    float alpha;
};
const GlowPass GLOW_PASSES[] = {{6.0f, 0.10f}, {3.0f, 0.25f}, {1.5f, 1.0f}};

GLuint glow_texture;
bool glow_have_trail;  // the texture holds an earlier frame
// GL_MAX blending, where the driver has it: without it the trail is added instead.
using BlendEquation = void (*)(GLenum);
BlendEquation glow_blend_equation;

void glow_draw_trail(float brightness) {
    glBindTexture(GL_TEXTURE_2D, glow_texture);
    glEnable(GL_TEXTURE_2D);
    glColor3f(brightness, brightness, brightness);
    video_textured_quad(0.0f, 1.0f);
    glDisable(GL_TEXTURE_2D);
}

void glow_draw_strokes() {
    const Options &o = video.options;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    for (const GlowPass &pass : GLOW_PASSES) {
        const GLubyte alpha = GLubyte(pass.alpha * 255.0f);
        glLineWidth(video.line_width * pass.width);
        glPointSize(video.line_width * pass.width);
        for (int dots = 0; dots < 2; dots++) {
            glBegin(dots ? GL_POINTS : GL_LINES);
            for (int32_t i = 0; i < vector_count; i++) {
                const Vector &v = vector_current[i];
                if ((v.x0 == v.x1 && v.y0 == v.y1) != bool(dots)) continue;
                glColor4ub(video_scale(o.vector_color[0], v.intensity), video_scale(o.vector_color[1], v.intensity),
                           video_scale(o.vector_color[2], v.intensity), alpha);
                glVertex2i(v.x0, v.y0);
                if (!dots) glVertex2i(v.x1, v.y1);
            }
            glEnd();
        }
    }
}

}  // namespace

void glow_start() {
    if (!glow_texture) glGenTextures(1, &glow_texture);
    glBindTexture(GL_TEXTURE_2D, glow_texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, video.view.width, video.view.height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glow_have_trail = false;
    glow_blend_equation = reinterpret_cast<BlendEquation>(SDL_GL_GetProcAddress("glBlendEquation"));
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POINT_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
}

void glow_stop() {
    glDisable(GL_BLEND);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_POINT_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_DONT_CARE);
    glLineWidth(video.line_width);
    glPointSize(video.line_width);
    glow_have_trail = false;
}

void glow_render_frame() {
    const Options &o = video.options;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glow_draw_strokes();
    if (glow_have_trail) {
        if (glow_blend_equation) glow_blend_equation(GL_MAX);
        glBlendFunc(GL_ONE, GL_ONE);
        glow_draw_trail(PHOSPHOR_DECAY);
        if (glow_blend_equation) glow_blend_equation(GL_FUNC_ADD);
    }
    const VideoView &v = video.view;
    glBindTexture(GL_TEXTURE_2D, glow_texture);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, v.x, v.y, v.width, v.height);
    glow_have_trail = true;
    if (o.overlay_path) {
        glDisable(GL_BLEND);
        overlay_draw_quad(o.transparency);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glow_draw_trail(1.0f);
    }
    glDisable(GL_BLEND);
}
