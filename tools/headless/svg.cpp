// A display list as an SVG picture: white scaled by intensity, as the window draws
// with its default colour, in the beam's own coordinates.
#include "machine/vector.h"
#include "tools/headless/debug.h"

void headless_write_svg_to(FILE *f, const Vector *vectors, int32_t count) {
    std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 33000 41000\" width=\"330\" height=\"410\">\n"
               "<rect x=\"0\" y=\"0\" width=\"33000\" height=\"41000\" fill=\"black\"/>\n",
               f);
    for (int i = 0; i < count; i++) {
        const Vector &v = vectors[i];
        int c = (255 * v.intensity) >> 7;
        if (v.x0 == v.x1 && v.y0 == v.y1)
            std::fprintf(f, "<circle cx=\"%d\" cy=\"%d\" r=\"60\" fill=\"rgb(%d,%d,%d)\"/>\n", v.x0, v.y0, c, c, c);
        else
            std::fprintf(f,
                         "<line x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\" stroke=\"rgb(%d,%d,%d)\" "
                         "stroke-width=\"100\"/>\n",
                         v.x0, v.y0, v.x1, v.y1, c, c, c);
    }
    std::fputs("</svg>\n", f);
}
