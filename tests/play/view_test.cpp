/*
 * Checks video_fit, which places the picture inside the window, against rectangles worked out by
 * hand.
 */
#include <gtest/gtest.h>

#include "display/video.h"

// The picture in a window of any size: the largest rectangle of the asked
// proportions, centred, the rest black bars.
TEST(View, PictureKeepsItsProportionsCentred) {
    struct Case {
        const char *what;
        int32_t window_w, window_h, aspect_w, aspect_h;
        VideoView want;
    };
    // The side that limits the picture fills the window and the other follows, fractions dropped.
    // At 1920x1080 the width is 1080 * 330 / 410 = 869, and the left bar (1920 - 869) / 2 = 525.
    // In the one-pixel window the width would come to 0, yet 1 is expected: the picture never
    // vanishes.
    const Case cases[] = {
        {"the default window is all picture", 330, 410, 330, 410, {0, 0, 330, 410}},
        {"twice the size, too", 660, 820, 330, 410, {0, 0, 660, 820}},
        {"a wide window: bars left and right", 600, 410, 330, 410, {135, 0, 330, 410}},
        {"a tall window: bars above and below", 330, 600, 330, 410, {0, 95, 330, 410}},
        {"a square screen", 1024, 1024, 330, 410, {100, 0, 824, 1024}},
        {"a 16:9 screen", 1920, 1080, 330, 410, {525, 0, 869, 1080}},
        {"the options' own proportions are kept", 800, 300, 400, 300, {200, 0, 400, 300}},
        {"a window of one pixel", 1, 1, 330, 410, {0, 0, 1, 1}},
    };
    for (const Case &c : cases) {
        VideoView v = video_fit(c.window_w, c.window_h, c.aspect_w, c.aspect_h);
        EXPECT_EQ(v.x, c.want.x) << c.what << ": x";
        EXPECT_EQ(v.y, c.want.y) << c.what << ": y";
        EXPECT_EQ(v.width, c.want.width) << c.what << ": width";
        EXPECT_EQ(v.height, c.want.height) << c.what << ": height";
    }
}
