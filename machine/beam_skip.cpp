// Straight runs of the beam in closed form. While the controls hold, the beam moves
// by the same step every cycle, so its positions lie on a line and the cycles in
// which it is inside the display area form one unbroken run.
#include "machine/beam_skip.h"

#include <algorithm>

// The levels beam_step reads, as it reads them; false while ZERO would still move
// the beam to the centre, a step that differs from those that follow it.
static bool beam_skip_step(uint8_t &beam_on, int32_t &dx, int32_t &dy) {
    beam_on = (via.acr & ACR_SR_OUT) ? via.sr_out : via.cb2;
    dx = dy = 0;
    if (via.ca2 == 0) return beam.x == BEAM_CENTRE_X && beam.y == BEAM_CENTRE_Y;
    if (((via.acr & ACR_PB7_T1) ? via.t1_pb7 : (via.orb & ORB_RAMP)) == 0) {
        dx = beam.x_rate;
        dy = beam.y_rate;
    }
    return true;
}

static int64_t beam_floor_div(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
static int64_t beam_ceil_div(int64_t a, int64_t b) { return a >= 0 ? (a + b - 1) / b : -(-a / b); }

struct BeamRun {
    int64_t first, last;  // empty when first > last
};

constexpr int64_t BEAM_RUN_END = int64_t(1) << 40;

// The steps j >= 1 at which p + j * r lies within lo..hi.
static BeamRun beam_run_within(int64_t p, int64_t r, int64_t lo, int64_t hi) {
    BeamRun run{1, BEAM_RUN_END};
    if (r > 0) {
        run.first = beam_ceil_div(lo - p, r);
        run.last = beam_floor_div(hi - p, r);
    } else if (r < 0) {
        run.first = beam_ceil_div(p - hi, -r);
        run.last = beam_floor_div(p - lo, -r);
    } else if (p < lo || p > hi) {
        run.last = 0;
    }
    run.first = std::max<int64_t>(run.first, 1);
    return run;
}

// Positions past the saturation limit are far outside the area, so the limit does
// not change which steps are inside.
static BeamRun beam_run_inside(int32_t dx, int32_t dy) {
    const BeamRun x = beam_run_within(beam.x, dx, 0, BEAM_WIDTH - 1);
    const BeamRun y = beam_run_within(beam.y, dy, 0, BEAM_HEIGHT - 1);
    return {std::max(x.first, y.first), std::min(x.last, y.last)};
}

int32_t beam_quiet_cycles() {
    uint8_t beam_on;
    int32_t dx, dy;
    if (!beam_skip_step(beam_on, dx, dy)) return 0;
    if (beam.seg_open) {
        const bool same = beam_on && dx == beam.seg_dx && dy == beam.seg_dy && beam.brightness == beam.seg_brightness;
        return same ? VIA_QUIET_FOREVER : 0;
    }
    if (!beam_on) return VIA_QUIET_FOREVER;
    // Lit with no segment open: one opens in the first cycle that starts inside.
    if (beam_inside(beam.x, beam.y)) return 0;
    const BeamRun inside = beam_run_inside(dx, dy);
    if (inside.first > inside.last) return VIA_QUIET_FOREVER;
    return static_cast<int32_t>(std::min<int64_t>(inside.first, VIA_QUIET_FOREVER));
}

static int32_t beam_skip_to(int32_t p, int32_t r, int64_t n) {
    const int64_t to = p + r * n;
    return static_cast<int32_t>(std::clamp<int64_t>(to, -BEAM_LIMIT, BEAM_LIMIT));
}

void beam_skip(int32_t n) {
    uint8_t beam_on;
    int32_t dx, dy;
    beam_skip_step(beam_on, dx, dy);
    if ((dx | dy) == 0) return;
    const int32_t x = beam_skip_to(beam.x, dx, n);
    const int32_t y = beam_skip_to(beam.y, dy, n);
    // From inside to inside, a straight line stays inside all the way.
    if (beam.seg_open && beam_inside(beam.x, beam.y) && beam_inside(x, y)) {
        beam.seg_x1 = x;
        beam.seg_y1 = y;
    } else if (beam.seg_open) {
        const BeamRun inside = beam_run_inside(dx, dy);
        const int64_t last = std::min<int64_t>(inside.last, n);
        if (inside.first <= last) {
            beam.seg_x1 = beam_skip_to(beam.x, dx, last);
            beam.seg_y1 = beam_skip_to(beam.y, dy, last);
        }
    }
    beam.x = x;
    beam.y = y;
}
