// The multiplexer and sample-and-holds, sampled on every write of the DAC input or
// the multiplexer control, the segment rules that turn the beam's visible travel
// into display vectors, and the beam's straight runs in closed form.
#include "machine/beam.h"

#include <algorithm>
#include <bit>

// beam_reset gives both their power-on values.
BeamState beam;
uint8_t joy_axis[4] = {128, 128, 128, 128};

void beam_reset() {
    beam.offset_hold = 0x80;
    beam.dac = 0x80;
    beam.y_hold = 0x80;
    beam.brightness = 0;
    for (uint8_t &axis : joy_axis) axis = 128;
    beam.compare_input = 0x80;
    beam.compare_bit = 0;
    beam.x_rate = 0;
    beam.y_rate = 0;
    beam.x = BEAM_CENTRE_X;
    beam.y = BEAM_CENTRE_Y;
    beam.seg_open = 0;
}

static void beam_open_segment(int32_t dx, int32_t dy) {
    beam.seg_open = 1;
    beam.seg_x0 = beam.seg_x1 = beam.x;
    beam.seg_y0 = beam.seg_y1 = beam.y;
    beam.seg_dx = dx;
    beam.seg_dy = dy;
    beam.seg_brightness = beam.brightness;
}

[[gnu::always_inline]] static inline void beam_close_segment() {
    vector_add(beam.seg_x0, beam.seg_y0, beam.seg_x1, beam.seg_y1, beam.seg_brightness);
    beam.seg_open = 0;
}

// The position tested is the one before this cycle's move.
void beam_trace(uint8_t beam_on, int32_t dx, int32_t dy) {
    if (beam.seg_open) {
        if (beam_on && dx == beam.seg_dx && dy == beam.seg_dy && beam.brightness == beam.seg_brightness) return;
        // Blanked, or a new step or brightness: the segment ends, and a new one may start.
        beam_close_segment();
    }
    if (beam_on && beam_inside(beam.x, beam.y)) beam_open_segment(dx, dy);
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

// While the controls hold, the beam moves by the same step every cycle, so its
// positions lie on a line and the cycles in which it is inside the display area
// form one unbroken run. ZERO is the exception while the beam is not yet at the
// centre: its first step differs from those that follow.
int32_t beam_quiet_far(BeamControls c) {
    const uint8_t beam_on = c.blank;
    int32_t dx, dy;
    if (c.zero == 0 && (beam.x != BEAM_CENTRE_X || beam.y != BEAM_CENTRE_Y)) return 0;
    beam_step_of(c, dx, dy);
    if (beam.seg_open) {
        const bool same = beam_on && dx == beam.seg_dx && dy == beam.seg_dy && beam.brightness == beam.seg_brightness;
        return same ? BEAM_QUIET_FOREVER : 0;
    }
    if (!beam_on) return BEAM_QUIET_FOREVER;
    // Lit with no segment open: one opens in the first cycle that starts inside.
    if (beam_inside(beam.x, beam.y)) return 0;
    const BeamRun inside = beam_run_inside(dx, dy);
    if (inside.first > inside.last) return BEAM_QUIET_FOREVER;
    return static_cast<int32_t>(std::min<int64_t>(inside.first, BEAM_QUIET_FOREVER));
}

void beam_advance_moving(int32_t n, int32_t dx, int32_t dy) {
    const BeamRun inside = beam_run_inside(dx, dy);
    const int64_t last = std::min<int64_t>(inside.last, n);
    if (inside.first <= last) {
        beam.seg_x1 = beam_skip_to(beam.x, dx, last);
        beam.seg_y1 = beam_skip_to(beam.y, dy, last);
    }
    beam.x = beam_skip_to(beam.x, dx, n);
    beam.y = beam_skip_to(beam.y, dy, n);
}

// n cycles with the controls held: the straight runs in one go, each cycle that opens
// or ends a segment on its own. dx and dy are the step with ZERO off.
[[gnu::always_inline]] static inline void beam_run_held(int32_t n, BeamControls c, int32_t dx, int32_t dy) {
    if (n <= 0) return;
    // The common runs of dashed drawing in one go: a dark one, which ends the open
    // segment in its first cycle, and a lit one that opens a segment inside the area and
    // stays inside.
    if (c.zero && !c.blank) {
        if (beam.seg_open) beam_close_segment();
        beam.x = beam_skip_to(beam.x, dx, n);
        beam.y = beam_skip_to(beam.y, dy, n);
        return;
    }
    if (c.zero && !beam.seg_open && beam_inside(beam.x, beam.y)) {
        const int64_t x = beam.x + int64_t(dx) * n, y = beam.y + int64_t(dy) * n;
        if (beam_inside64(x, y)) {
            beam_open_segment(dx, dy);
            beam.seg_x1 = beam.x = static_cast<int32_t>(x);
            beam.seg_y1 = beam.y = static_cast<int32_t>(y);
            return;
        }
    }
    while (n > 0) {
        const int32_t quiet = beam_quiet(c);
        if (quiet >= n) {
            beam_advance(n, c);
            return;
        }
        if (quiet > 0) beam_advance(quiet, c);
        beam_step(c);
        n -= quiet + 1;
    }
}

[[gnu::always_inline]] static inline void beam_runs_blanked(int32_t n, BeamControls c, BeamBlanking blanking) {
    // The changes, as bits from bit 7 down: a level that differs from the one before it.
    const uint32_t levels = blanking.bits;
    c.blank = c.blank != 0;
    uint32_t changes = (levels ^ (levels >> 1 | uint32_t(c.blank) << 7)) & (0xFF00u >> blanking.count) & 0xFF;
    int32_t done = 0;
    // The rates hold throughout; taken once, as the display list's stores could reach them.
    const int32_t dx = c.ramp ? 0 : beam.x_rate, dy = c.ramp ? 0 : beam.y_rate;
    while (changes) {
        const int32_t i = std::countl_zero(changes) - 24;
        changes ^= 0x80u >> i;
        // The cycle of a change is the first one with the new level.
        const int32_t change = blanking.first + i * blanking.period;
        if (change > n) break;
        beam_run_held(change - 1 - done, c, dx, dy);
        // Each change turns the level over.
        c.blank ^= 1;
        done = change - 1;
    }
    beam_run_held(n - done, c, dx, dy);
}

void beam_advance_blanked(int32_t n, BeamControls c, BeamBlanking blanking) {
    // A copy for ZERO off, dashed lines and raster text, whose runs need not test it.
    if (c.zero)
        beam_runs_blanked(n, BeamControls{1, c.ramp, c.blank}, blanking);
    else
        beam_runs_blanked(n, c, blanking);
}
