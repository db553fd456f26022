// The overlay picture: loaded once by the image library into an OpenGL texture,
// kept for the whole run and drawn behind the vectors of every frame.
#include "display/overlay.h"

#include <GL/gl.h>
#include <IL/il.h>
#include <IL/ilu.h>
// The OpenGL half of ILUT is declared only on request.
#define ILUT_USE_OPENGL
#include <IL/ilut.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "display/overlay_limit.h"
#include "display/video.h"
#include "host/host.h"

// The picture's texture, bound again for every frame: the glow binds one of its own.
static GLuint overlay_texture;

// The image library picks its reader by the file's extension, else by its contents.
static bool overlay_reader_safe(const char *path) {
    ILenum type = ilTypeFromExt(path);
    if (type == IL_TYPE_UNKNOWN) type = ilDetermineType(path);
    return overlay_limit_reader_safe(type);
}

// The load failed: the message, with the reason's line when there is one.
[[noreturn]] static void overlay_fail(const char *path, const char *reason) {
    std::fprintf(stderr, "Can't load overlay (%s).\n%s", path, reason ? reason : "");
    // On some damaged files (a PNM cut short) the library frees the image it was
    // loading yet keeps it in its list, and its shutdown, which also runs at exit,
    // would free it a second time and abort: only SDL is shut down here.
    if (host_sdl_started) SDL_Quit();
    std::fflush(nullptr);
    std::_Exit(1);
}

void overlay_load(const char *path) {
    ILuint image = iluGenImage();
    ilBindImage(image);
    overlay_limit_install();
    const char *refusal = overlay_limit_check_file(path);
    if (refusal) overlay_fail(path, refusal);
    overlay_limit_watch(path);
    if (!overlay_reader_safe(path) || !ilLoadImage(path)) overlay_fail(path, overlay_limit_check_memory());
    if (const char *too_large = overlay_limit_check_image()) overlay_fail(path, too_large);
    GLuint texture;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The texture's colour is multiplied by the current colour: transparency acts
    // as the picture's brightness.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    ilutGLBindTexImage();
    overlay_limit_unwatch();
    // Handing the picture to OpenGL copies it, through the same limit.
    if (const char *refusal = overlay_limit_check_memory()) overlay_fail(path, refusal);
    // The library may have bound a texture of its own: the picture is whatever is bound now.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    overlay_texture = GLuint(bound);
}

void overlay_draw_quad(float transparency) {
    glBindTexture(GL_TEXTURE_2D, overlay_texture);
    glColor3f(transparency, transparency, transparency);
    glEnable(GL_TEXTURE_2D);
    // Only the middle three fifths of the picture across; the library's first row
    // at the bottom of the view.
    video_textured_quad(0.2f, 0.8f);
    glDisable(GL_TEXTURE_2D);
}
