// figure_check SHOT.ppm SCALE [RRGGBB]: checks a screenshot of the figure cartridge's
// window drawn in the vector colour RRGGBB (default white). Along every stroke of the
// figure a pixel within reach must have that colour scaled by the stroke's
// brightness; every pixel farther from all strokes must be black. Prints what it found and
// exits 0 when the picture is right.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Checks the screenshot in two opposite passes: one walks along the strokes looking for missing
// colour, the other scans all pixels for light where none belongs. Strokes are kept at scale 1 and
// multiplied by the scale where they are used. An unreadable picture or a wrong window size stops
// the check at once, because the later coordinates would mean nothing, while faults in the two
// passes are counted so that both get reported. The exit code is 0 for a good picture, 1 for a bad
// one and 2 for wrong arguments.
struct Stroke {
    const char *what;
    double x0, y0, x1, y1;  // pixels of the 330 x 410 window
    int intensity;          // the brightness the cartridge draws it with
};

const Stroke kStrokes[] = {
    {"square top", 115, 55, 215, 55, 127},
    {"square right", 215, 55, 215, 155, 127},
    {"square bottom", 215, 155, 115, 155, 127},
    {"square left", 115, 155, 115, 55, 127},
    {"diagonal", 115, 255, 215, 355, 64},
    {"dot", 265, 105, 265, 105, 127},
};

struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    // Rows are stored top to bottom with three bytes per pixel: in a 330 wide image, pixel (2, 1)
    // starts at byte 996. There is no range check, so callers must stay inside w and h.
    const unsigned char *at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; }
};

// Skips white space and # comments, then collects characters up to the next white space, which it
// also consumes. After the last header field exactly one byte is taken that way, leaving the file
// at the first pixel byte. Returns false when the file ends before a token starts.
bool read_token(FILE *f, std::string &tok) {
    tok.clear();
    int c;
    while ((c = std::fgetc(f)) != EOF) {
        if (c == '#') {
            while ((c = std::fgetc(f)) != EOF && c != '\n') {}
        } else if (!std::isspace(c)) {
            break;
        }
    }
    while (c != EOF && !std::isspace(c)) {
        tok.push_back(static_cast<char>(c));
        c = std::fgetc(f);
    }
    return !tok.empty();
}

bool load_ppm(const char *path, Image &img) {
    FILE *f = std::fopen(path, "rb");
    if (!f) return false;
    std::string magic, w, h, max;
    // The && chain reads the fields in file order and stops at the first bad one. Only P6 with a
    // maximum of 255 is accepted, so that one byte is one channel.
    bool ok = read_token(f, magic) && magic == "P6" && read_token(f, w) && read_token(f, h) &&
              read_token(f, max) && max == "255";
    if (ok) {
        img.w = std::atoi(w.c_str());
        img.h = std::atoi(h.c_str());
        img.rgb.resize(static_cast<size_t>(img.w) * img.h * 3);
        // A file with fewer pixel bytes than the header promises is refused.
        ok = img.w > 0 && img.h > 0 && std::fread(img.rgb.data(), 1, img.rgb.size(), f) == img.rgb.size();
    }
    std::fclose(f);
    return ok;
}

// Distance in screenshot pixels from a point to the nearest point of the scaled stroke.
double distance_to(const Stroke &s, double scale, double px, double py) {
    const double x0 = s.x0 * scale, y0 = s.y0 * scale, x1 = s.x1 * scale, y1 = s.y1 * scale;
    const double dx = x1 - x0, dy = y1 - y0;
    // The dot has no length, and the projection below would divide by zero.
    if (dx == 0 && dy == 0) return std::hypot(px - x0, py - y0);
    double t = ((px - x0) * dx + (py - y0) * dy) / (dx * dx + dy * dy);
    // Clamping keeps the nearest point on the stroke. For the square's top at scale 1, the point
    // (225, 55) gives t 1.1, which becomes 1, and the distance is 10.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: figure_check SHOT.ppm SCALE [RRGGBB]\n");
        return 2;
    }
    // Text that is not a number gives 0, which the size check below then rejects.
    const int scale = std::atoi(argv[2]);
    const unsigned long rgb = argc == 4 ? std::strtoul(argv[3], nullptr, 16) : 0xFFFFFF;
    const int colour[3] = {int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)};
    Image img;
    if (!load_ppm(argv[1], img)) {
        std::printf("cannot read %s as a binary PPM\n", argv[1]);
        return 1;
    }
    int faults = 0;
    if (img.w != 330 * scale || img.h != 410 * scale) {
        std::printf("window is %d x %d, want %d x %d\n", img.w, img.h, 330 * scale, 410 * scale);
        return 1;
    }
    // Every few pixels along each stroke, away from its ends, some pixel within
    // reach has the stroke's grey.
    const double reach = 1.5 * scale;
    for (const Stroke &s : kStrokes) {
        int want[3];
        // Intensity counts in 128ths: a channel of 255 becomes 253 at intensity 127, and 127 at
        // intensity 64.
        for (int c = 0; c < 3; c++) want[c] = (colour[c] * s.intensity) >> 7;
        int missing = 0, samples = 0;
        // 46 samples from 0.05 to 0.95; the limit of 0.951 absorbs the rounding that builds up in
        // t. For the dot they all fall on the same point.
        for (double t = 0.05; t < 0.951; t += 0.02) {
            samples++;
            const double cx = (s.x0 + t * (s.x1 - s.x0)) * scale;
            const double cy = (s.y0 + t * (s.y1 - s.y0)) * scale;
            bool found = false;
            for (int y = static_cast<int>(cy - reach - 1); y <= cy + reach + 1 && !found; y++) {
                for (int x = static_cast<int>(cx - reach - 1); x <= cx + reach + 1 && !found; x++) {
                    if (x < 0 || y < 0 || x >= img.w || y >= img.h) continue;
                    // Measured from the pixel's centre, hence the 0.5. At scale 2 a pixel may lie
                    // up to 3.75 away.
                    if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) > reach + 0.75) continue;
                    const unsigned char *p = img.at(x, y);
                    // A difference of up to 6 per channel is allowed.
                    found = std::abs(p[0] - want[0]) <= 6 && std::abs(p[1] - want[1]) <= 6 &&
                            std::abs(p[2] - want[2]) <= 6;
                }
            }
            if (!found) missing++;
        }
        if (missing) {
            std::printf("%s: %d of %d points along the stroke have no pixel of colour (%d, %d, %d)\n", s.what,
                        missing, samples, want[0], want[1], want[2]);
            faults++;
        }
    }
    // Far from every stroke the window is black.
    const double margin = 3.0 * scale;
    int lit = 0, first_x = -1, first_y = -1;
    for (int y = 0; y < img.h; y++) {
        for (int x = 0; x < img.w; x++) {
            const unsigned char *p = img.at(x, y);
            if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
            bool near = false;
            for (const Stroke &s : kStrokes) near = near || distance_to(s, scale, x + 0.5, y + 0.5) <= margin;
            if (!near) {
                // Counts all stray pixels but keeps only the first position, in row order, for the
                // message.
                if (lit++ == 0) {
                    first_x = x;
                    first_y = y;
                }
            }
        }
    }
    if (lit) {
        const unsigned char *p = img.at(first_x, first_y);
        std::printf("%d pixels lit away from the figure, the first at (%d, %d): (%d, %d, %d)\n", lit, first_x,
                    first_y, p[0], p[1], p[2]);
        faults++;
    }
    if (faults == 0) std::printf("figure as expected at scale %d in %06lx\n", scale, rgb);
    return faults ? 1 : 0;
}
