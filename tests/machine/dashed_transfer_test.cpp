// Dashed lines: a shift register in a shift-out mode switching BLANK while the beam
// runs. The board settles such a stretch in one go: the VIA hands over its coming
// shifts (via_shifts_out), the beam follows the levels they put out
// (beam_advance_blanked) and the VIA moves through them (via_advance_shifting). For
// random patterns, shift clock periods, divider phases, beam positions around the
// area's edges and the saturation limit, that must leave the VIA, the beam and the
// display list exactly as the same cycles of machine_cycle do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "machine/beam.h"
#include "machine/console.h"
#include "machine/vector.h"
#include "machine/via.h"
#include "tests/beam/beam_compare.h"
#include "tests/beam/beam_fixture.h"

namespace {

constexpr int32_t MAX_CYCLES = 6000;

struct Chips {
    ViaState via;
    BeamState beam;
    std::vector<Vector> vectors;
};

Chips chips_now() { return {via, beam, std::vector<Vector>(vector_current, vector_current + vector_count)}; }

void restore(const Chips &c) {
    via = c.via;
    beam = c.beam;
    vector_reset();
    for (const Vector &v : c.vectors) vector_add(v.x0, v.y0, v.x1, v.y1, v.intensity);
}

std::string describe(const Chips &c, int32_t n) {
    std::ostringstream os;
    os << n << " cycles from: sr " << int(c.via.sr) << " bits " << int(c.via.sr_bits) << " out "
       << int(c.via.sr_out) << " acr " << int(c.via.acr) << " ier " << int(c.via.ier) << " latch "
       << int(c.via.t2_latch_lo) << " divider " << int(c.via.sr_divider) << " phase " << int(c.via.sr_phase)
       << " ca2 " << int(c.via.ca2) << " orb " << int(c.via.orb) << "; beam " << c.beam.x << "," << c.beam.y
       << " rates " << c.beam.x_rate << "," << c.beam.y_rate << " brightness " << int(c.beam.brightness)
       << " seg_open " << int(c.beam.seg_open) << " seg step " << c.beam.seg_dx << "," << c.beam.seg_dy;
    return os.str();
}

void expect_same(const Chips &want, const Chips &got, const std::string &what) {
    const ViaState &a = want.via, &b = got.via;
    EXPECT_EQ(a.sr, b.sr) << what;
    EXPECT_EQ(a.sr_bits, b.sr_bits) << what;
    EXPECT_EQ(a.sr_out, b.sr_out) << what;
    EXPECT_EQ(a.sr_divider, b.sr_divider) << what;
    EXPECT_EQ(a.sr_phase, b.sr_phase) << what;
    EXPECT_EQ(a.ifr, b.ifr) << what;
    EXPECT_EQ(a.t1_counter, b.t1_counter) << what;
    EXPECT_EQ(a.t2_counter, b.t2_counter) << what;
    EXPECT_EQ(a.t1_pb7, b.t1_pb7) << what;
    EXPECT_EQ(a.ca2, b.ca2) << what;
    EXPECT_EQ(a.cb2, b.cb2) << what;
    expect_same_beam(want.beam, got.beam, what);
    ASSERT_EQ(want.vectors.size(), got.vectors.size()) << what << ": vectors recorded";
    for (size_t i = 0; i < want.vectors.size(); i++) {
        const Vector &v = want.vectors[i], &w = got.vectors[i];
        EXPECT_TRUE(v.x0 == w.x0 && v.y0 == w.y0 && v.x1 == w.x1 && v.y1 == w.y1 && v.intensity == w.intensity)
            << what << ": vector " << i << " expected (" << v.x0 << "," << v.y0 << ")-(" << v.x1 << "," << v.y1
            << ") " << int(v.intensity) << ", got (" << w.x0 << "," << w.y0 << ")-(" << w.x1 << "," << w.y1
            << ") " << int(w.intensity);
    }
}

// Near the places where a run changes: an area edge, the middle, the saturation limit.
int32_t coordinate(std::mt19937 &rng, int32_t size, int32_t reach) {
    std::uniform_int_distribution<int32_t> near(-reach, reach);
    switch (rng() % 7) {
    case 0: return near(rng);
    case 1: return size - 1 + near(rng);
    // Just inside an edge: a dash that leaves the area.
    case 5: return int32_t(rng() % 2000);
    case 6: return size - 1 - int32_t(rng() % 2000);
    case 2: return size / 2 + near(rng);
    case 3: return BEAM_LIMIT - std::abs(near(rng));
    default: return -BEAM_LIMIT + std::abs(near(rng));
    }
}

uint8_t pattern(std::mt19937 &rng) {
    static const uint8_t dashes[] = {0xAA, 0x55, 0xF0, 0x0F, 0x81, 0x7E, 0xCC, 0x01, 0x80, 0xFE};
    return rng() % 2 ? dashes[rng() % std::size(dashes)] : uint8_t(rng());
}

// A VIA in a shift-out mode with a transfer under way and no pulse waiting, the timers
// running or not, and a beam anywhere with its controls from the VIA's lines.
void random_start(std::mt19937 &rng) {
    static const uint8_t modes[] = {SR_OUT_FREE_T2, SR_OUT_T2, SR_OUT_T2, SR_OUT_CLOCK};
    via_reset();
    beam_reset();
    vector_reset();
    via.acr = uint8_t(modes[rng() % std::size(modes)] << ACR_SR_SHIFT);
    if (rng() % 3 == 0) via.acr |= ACR_PB7_T1;
    if (rng() % 3 == 0) via.acr |= ACR_T1_FREE_RUN;
    via.pcr = rng() % 4 ? 0xEE : 0xCC;  // ZERO off, or on
    via.ca2 = via.pcr == 0xEE;
    via.orb = uint8_t(rng() % 2 ? 0x01 : 0x81);  // RAMP on or off while ORB drives it
    via.sr = pattern(rng);
    via.sr_bits = uint8_t(rng() % 8);
    via.sr_out = uint8_t(rng() % 2);
    via.t2_latch_lo = uint8_t(rng() % 3 ? rng() % 6 : rng() % 256);
    via.sr_divider = uint8_t(rng() % 2 ? rng() % (via.t2_latch_lo + 1u) : rng() % 256);
    via.sr_phase = uint8_t(rng() % 2);
    via.ier = uint8_t(rng() % 3 == 0 ? IFR_SR : 0);
    via.t1_running = uint8_t(rng() % 2);
    via.t1_armed = uint8_t(rng() % 2);
    via.t1_pb7 = uint8_t(rng() % 2 ? ORB_PB7 : 0);
    via.t1_counter = uint16_t(rng());
    via.t2_running = uint8_t(rng() % 2);
    via.t2_armed = uint8_t(rng() % 2);
    via.t2_counter = uint16_t(rng());

    std::uniform_int_distribution<int32_t> rate(-255, 255);
    beam.x_rate = rng() % 5 == 0 ? 0 : rate(rng);
    beam.y_rate = rng() % 5 == 0 ? 0 : rate(rng);
    const int32_t reach = std::max(std::abs(beam.x_rate), std::abs(beam.y_rate)) * MAX_CYCLES / 2 + 2;
    beam.x = coordinate(rng, BEAM_WIDTH, reach);
    beam.y = coordinate(rng, BEAM_HEIGHT, reach);
    if (rng() % 4 == 0) {
        beam.x = BEAM_CENTRE_X + int32_t(rng() % 2000) - 1000;
        beam.y = BEAM_CENTRE_Y + int32_t(rng() % 2000) - 1000;
    }
    beam.brightness = uint8_t(rng() % 128);
    beam.seg_open = uint8_t(rng() % 2 && beam_inside(beam.x, beam.y));
    beam.seg_x0 = beam.seg_x1 = beam.x;
    beam.seg_y0 = beam.seg_y1 = beam.y;
    const bool ramp = via_pb7() == 0;
    beam.seg_dx = ramp && rng() % 4 ? beam.x_rate : 0;
    beam.seg_dy = ramp && rng() % 4 ? beam.y_rate : 0;
    beam.seg_brightness = rng() % 4 ? beam.brightness : uint8_t(rng() % 128);
}

// What the board does with a stretch in one go, as far as one call of each may reach.
void in_one_go(int32_t n) {
    const ViaShifts s = via_shifts_out();
    beam_advance_blanked(n, machine_beam_controls(), BeamBlanking{s.first, s.period, s.bits, s.count});
    via_advance_shifting(n, s);
}

TEST(DashedTransfer, OneGoMatchesEveryCycleWithinTheVIAsSeenStretch) {
    std::mt19937 rng(4242);
    int compared = 0, vectors = 0, saturated = 0;
    for (int round = 0; round < 6000; round++) {
        random_start(rng);
        // As far as nothing the processor could see happens, and a free-running
        // rotation one turn at a time.
        int32_t n_max = std::min(via_quiet().seen, MAX_CYCLES);
        const ViaShifts s = via_shifts_out();
        if (via_sr_mode() == SR_OUT_FREE_T2) n_max = std::min(n_max, s.first + 7 * s.period);
        if (n_max <= 0) continue;
        const int32_t picks[] = {1, s.first, s.first + s.period - 1, s.first + s.period,
                                 1 + int32_t(rng() % uint32_t(n_max)), n_max};
        const Chips start = chips_now();
        for (int32_t n : picks) {
            if (n < 1 || n > n_max) continue;
            restore(start);
            test_cycles(n);
            const Chips want = chips_now();
            restore(start);
            in_one_go(n);
            expect_same(want, chips_now(), describe(start, n));
            if (testing::Test::HasFailure()) return;
            compared++;
            vectors += int(want.vectors.size());
            if (std::abs(want.beam.x) == BEAM_LIMIT || std::abs(want.beam.y) == BEAM_LIMIT) saturated++;
        }
    }
    // The draw must reach what it is for: dashes drawn, and runs held at the limit.
    EXPECT_GT(compared, 20000);
    EXPECT_GT(vectors, 4000);
    EXPECT_GT(saturated, 100);
}

// The VIA's own stretches, cycle by cycle from the same starts: through `quiet` cycles
// BLANK holds and no enabled flag rises, through `seen` no enabled flag rises, and a
// transfer's quiet stretch ends no sooner than it must: short of a timer's expiry, the
// next cycle changes BLANK or raises the enabled flag.
TEST(DashedTransfer, QuietStretchesHoldAndEndAtTheShiftThatShows) {
    std::mt19937 rng(1717);
    int ended_by_shift = 0;
    for (int round = 0; round < 6000; round++) {
        random_start(rng);
        const ViaQuiet q = via_quiet();
        const int32_t timers = std::min(via_quiet_timer1(), via.t2_running && via.t2_armed
                                                               ? int32_t(via.t2_counter)
                                                               : VIA_QUIET_FOREVER);
        const int32_t upto = std::min(q.seen, MAX_CYCLES);
        const uint8_t blank = via_cb2(), seen_flags = via.ifr & via.ier & 0x7F;
        const Chips start = chips_now();
        int32_t cycle = 0;
        for (; cycle < upto; cycle++) {
            via_step();
            via_end_pulses();
            if (cycle < q.quiet) {
                ASSERT_EQ(blank, via_cb2()) << describe(start, cycle + 1);
            }
            ASSERT_EQ(seen_flags, via.ifr & via.ier & 0x7F) << describe(start, cycle + 1);
        }
        if (q.quiet >= std::min(timers, MAX_CYCLES)) continue;
        restore(start);
        for (cycle = 0; cycle <= q.quiet; cycle++) {
            via_step();
            via_end_pulses();
        }
        const bool shows = via_cb2() != blank || (via.ifr & via.ier & 0x7F) != seen_flags;
        EXPECT_TRUE(shows) << "nothing shows after the quiet stretch: " << describe(start, q.quiet + 1);
        if (testing::Test::HasFailure()) return;
        ended_by_shift++;
    }
    EXPECT_GT(ended_by_shift, 1000);
}

}  // namespace
