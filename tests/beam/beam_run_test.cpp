// The beam's straight runs: whatever beam_quiet promises, beam_advance must leave the
// beam exactly as that many cycles of beam_step would, and those cycles must not
// open, end or split a segment. States are drawn at random around the edges of the
// display area and the saturation limit, where the closed form has its cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>

#include "machine/beam.h"
#include "machine/vector.h"
#include "tests/beam/beam_compare.h"

namespace {

constexpr int32_t MAX_CYCLES = 6000;  // the longest run stepped cycle by cycle

std::string describe(const BeamState &b, BeamControls c) {
    std::ostringstream os;
    os << "x " << b.x << " y " << b.y << " rates " << b.x_rate << "," << b.y_rate << " brightness "
       << int(b.brightness) << " seg_open " << int(b.seg_open) << " seg step " << b.seg_dx << ","
       << b.seg_dy << " seg brightness " << int(b.seg_brightness) << " seg end " << b.seg_x1 << ","
       << b.seg_y1 << " zero " << int(c.zero) << " ramp " << int(c.ramp) << " blank " << int(c.blank);
    return os.str();
}

// A coordinate near one of the places where a run changes: an edge of the area, the
// middle, far outside, the saturation limit.
int32_t coordinate(std::mt19937 &rng, int32_t size, int32_t reach) {
    std::uniform_int_distribution<int32_t> near(-reach, reach);
    switch (rng() % 6) {
    case 0: return near(rng);
    case 1: return size - 1 + near(rng);
    case 2: return size / 2 + near(rng);
    case 3: return BEAM_LIMIT - std::abs(near(rng));
    case 4: return -BEAM_LIMIT + std::abs(near(rng));
    default: return std::uniform_int_distribution<int32_t>(-3 * size, 4 * size)(rng);
    }
}

BeamControls controls(std::mt19937 &rng) {
    return BeamControls{uint8_t(rng() % 8 != 0), uint8_t(rng() % 4 == 0), uint8_t(rng() % 3 != 0)};
}

TEST(BeamRun, AdvanceMatchesStepByStepForWhatQuietAllows) {
    std::mt19937 rng(1707);
    std::uniform_int_distribution<int32_t> rate(-255, 255);
    int compared = 0, crossing = 0;
    for (int round = 0; round < 4000; round++) {
        beam_reset();
        vector_reset();
        beam.x_rate = rng() % 5 == 0 ? 0 : rate(rng);
        beam.y_rate = rng() % 5 == 0 ? 0 : rate(rng);
        const int32_t reach = std::max(std::abs(beam.x_rate), std::abs(beam.y_rate)) * MAX_CYCLES / 2 + 2;
        beam.x = coordinate(rng, BEAM_WIDTH, reach);
        beam.y = coordinate(rng, BEAM_HEIGHT, reach);
        if (rng() % 10 == 0) {
            beam.x = BEAM_CENTRE_X;
            beam.y = BEAM_CENTRE_Y;
        }
        beam.brightness = uint8_t(rng() % 128);
        const BeamControls c = controls(rng);
        beam.seg_open = uint8_t(rng() % 2);
        beam.seg_x0 = beam.seg_x1 = beam.x;
        beam.seg_y0 = beam.seg_y1 = beam.y;
        // Mostly the step the cycles will take, so that the open segment runs on.
        beam.seg_dx = c.ramp == 0 && rng() % 4 != 0 ? beam.x_rate : rate(rng);
        beam.seg_dy = c.ramp == 0 && rng() % 4 != 0 ? beam.y_rate : rate(rng);
        if (c.ramp != 0 && rng() % 2 == 0) beam.seg_dx = beam.seg_dy = 0;
        beam.seg_brightness = rng() % 4 != 0 ? beam.brightness : uint8_t(rng() % 128);

        const int32_t quiet = beam_quiet(c);
        ASSERT_GE(quiet, 0) << describe(beam, c);
        if (quiet == 0) continue;
        const int32_t n_max = std::min(quiet, MAX_CYCLES);
        const int32_t picks[] = {1, 2, 1 + int32_t(rng() % uint32_t(n_max)), n_max};
        const BeamState start = beam;
        const std::string what = describe(start, c);
        const bool inside_before = beam_inside(beam.x, beam.y);

        // The reference: cycle by cycle, nothing recorded, the segment only extended.
        BeamState stepped[4];
        for (int32_t i = 1; i <= n_max; i++) {
            beam_step(c);
            ASSERT_EQ(vector_count, 0) << what << ": a vector recorded in quiet cycle " << i;
            ASSERT_EQ(beam.seg_open, start.seg_open) << what << ": cycle " << i;
            for (int k = 0; k < 4; k++)
                if (picks[k] == i) stepped[k] = beam;
        }
        if (inside_before != beam_inside(beam.x, beam.y)) crossing++;

        for (int k = 0; k < 4; k++) {
            beam = start;
            beam_advance(picks[k], c);
            expect_same_beam(stepped[k], beam, what + ", " + std::to_string(picks[k]) + " cycles in one go");
            compared++;
        }
        if (testing::Test::HasFailure()) return;
    }
    // The draw must reach the cases it is for: runs that leave or enter the area.
    EXPECT_GT(compared, 4000);
    EXPECT_GT(crossing, 50) << compared;
}

// A run that lasts for ever, far longer than any stepped reference, against its own
// cycles counted in chunks: the saturation limit is reached and held.
TEST(BeamRun, LongRunsSaturateAsEveryCycleWould) {
    struct Case {
        const char *what;
        int32_t x, y, x_rate, y_rate;
        uint8_t seg_open;
    };
    const Case cases[] = {
        {"dark, out of the right edge to the limit", 30000, 100, 255, -1, 0},
        {"lit, from inside through the top-left corner to the limit", 200, 300, -255, -254, 1},
        {"lit, along the bottom edge and out", 10, BEAM_HEIGHT - 1, 7, 0, 1},
        {"dark, at the limit pushing outwards", BEAM_LIMIT - 3, -BEAM_LIMIT + 1, 200, -200, 0},
    };
    const BeamControls lit{1, 0, 1};
    for (const Case &c : cases) {
        const int32_t chunks[] = {4'500'000, 1, 700'000, 3};
        BeamState want, got;
        for (int way = 0; way < 2; way++) {
            beam_reset();
            vector_reset();
            beam.x = beam.seg_x0 = beam.seg_x1 = c.x;
            beam.y = beam.seg_y0 = beam.seg_y1 = c.y;
            beam.x_rate = beam.seg_dx = c.x_rate;
            beam.y_rate = beam.seg_dy = c.y_rate;
            beam.seg_open = c.seg_open;
            beam.seg_brightness = beam.brightness;
            const BeamControls ctl = c.seg_open ? lit : BeamControls{1, 0, 0};
            for (int32_t n : chunks) {
                ASSERT_GE(beam_quiet(ctl), n) << c.what;
                if (way == 0)
                    for (int32_t i = 0; i < n; i++) beam_step(ctl);
                else
                    beam_advance(n, ctl);
            }
            (way == 0 ? want : got) = beam;
        }
        expect_same_beam(want, got, c.what);
    }
}

}  // namespace
