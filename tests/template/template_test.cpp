// The cartridge template: its title on the ROM's title screen, then its own loop:
// the text, the box and the tune, frame after frame.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/rom/rom_fixture.h"

namespace {

constexpr int TITLE_FRAMES = 110;  // the title screen lasts three seconds: 90 frames

std::vector<uint8_t> template_image() {
    std::ifstream in(QUENRIX_TEMPLATE_BIN, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Four vectors in a frame that run around a square of the given side, one after
// the other, back to where they started.
bool has_square(const Frame &frame, int32_t side) {
    for (const Vector &first : frame) {
        if (first.x1 - first.x0 != 0 || first.y1 - first.y0 == 0) continue;
        const Vector *v = &first;
        int sides = 1;
        for (; sides < 4; ++sides) {
            const Vector *next = nullptr;
            for (const Vector &w : frame)
                if (&w != v && w.x0 == v->x1 && w.y0 == v->y1 && (w.x0 != w.x1 || w.y0 != w.y1)) next = &w;
            if (!next) break;
            v = next;
        }
        bool closed = sides == 4 && v->x1 == first.x0 && v->y1 == first.y0;
        if (closed && std::abs(first.y1 - first.y0) == side) return true;
    }
    return false;
}

TEST(Template, RunsPastItsTitleThenDrawsAndPlays) {
    std::vector<uint8_t> image = template_image();
    ASSERT_GT(image.size(), 32u) << "no image at " << QUENRIX_TEMPLATE_BIN;
    ASSERT_LE(image.size(), 32768u);
    rom_boot(image.data(), image.size());
    rom_run_frames(30);
    RasterFound title = rom_find_raster(rom_frames.back(), {"MY CARTRIDGE", 0x20, -0x50, -8, 0x50});
    EXPECT_TRUE(title.all()) << "title line: " << title.have << " of its " << title.want << " lines";

    rom_run_frames(TITLE_FRAMES - 30);
    std::set<uint16_t> periods;
    int loud = 0, squares = 0, texts = 0;
    const int frames = 150;  // longer than the tune, so it also starts again
    for (int i = 0; i < frames; ++i) {
        rom_run_frames(1);
        const Frame &f = rom_frames.back();
        texts += rom_find_raster(f, {"HELLO WORLD", 0x30, -0x40, -8, 0x48}).all();
        // The box: $40 steps of the scale $40 a side.
        squares += has_square(f, 0x40 * 0x40);
        if (psg_get(8) & 0x0F) {
            ++loud;
            periods.insert(uint16_t(psg_get(0) | (psg_get(1) & 0x0F) << 8));
        }
    }
    EXPECT_EQ(texts, frames) << "the text in every frame";
    EXPECT_EQ(squares, frames) << "the box in every frame";
    EXPECT_GT(loud, frames / 2) << "the tune sounds most of the time";
    EXPECT_GE(periods.size(), 4u) << "the tune's four notes";
}

}  // namespace
