// The window's picture as the user last saw it, read back from the front buffer
// and written by the image library as a PNG.
#include <GL/gl.h>
#include <IL/il.h>

#include <vector>

#include "display/video.h"

bool video_save_png(const char *path) {
    const int32_t w = video.window_width, h = video.window_height;
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 3);
    glReadBuffer(GL_FRONT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glReadBuffer(GL_BACK);

    ILuint image = 0;
    ilGenImages(1, &image);
    ilBindImage(image);
    // OpenGL's rows run bottom to top, as a new image of the library's has them.
    bool ok = ilTexImage(ILuint(w), ILuint(h), 1, 3, IL_RGB, IL_UNSIGNED_BYTE, pixels.data());
    // The library refuses to overwrite a file unless told to: nothing is lost.
    if (ok) ok = ilSave(IL_PNG, path);
    ilDeleteImages(1, &image);
    return ok;
}
