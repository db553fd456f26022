// The analog side: DAC, multiplexer, sample-and-holds, the two integrators that
// steer the beam, and the comparator that reads the joystick.
//
//   DAC input (port A)  -> DAC (bit 7 inverted) -> X integrator, and through the
//                          multiplexer: channel 0 Y hold, 1 offset hold, 2 brightness
//   mux control (port B) -> bit 0 sample-and-hold switch (0 = the selected hold follows
//                          the DAC), bits 1-2 channel, also the pot fed to the comparator
//   RAMP  (0 = the integrators run)
//   ZERO  (0 = beam to the centre)
//   BLANK (0 = beam off)
//   comparator -> 0x20 when the selected pot is above the DAC
#pragma once
#include <cstdint>
#include <limits>

#include "machine/vector.h"

// Display area in beam units: x 0..32,999 left to right, y 0..40,999 top to bottom.
constexpr int32_t BEAM_WIDTH = 33000;
constexpr int32_t BEAM_HEIGHT = 41000;
constexpr int32_t BEAM_CENTRE_X = 16500;
constexpr int32_t BEAM_CENTRE_Y = 20500;

// The integrators saturate here, tens of thousands of screens away from the display
// area, so that a program that never zeroes the beam cannot overflow its position.
// ZERO's step from the limit back to the centre still fits in 32 bits.
constexpr int32_t BEAM_LIMIT = 1 << 30;

// The multiplexer's control bits, and the comparator's output level.
constexpr uint8_t ORB_MUX_SWITCH = 0x01;  // 0 = the selected hold samples the DAC
constexpr uint8_t ORB_MUX_CHANNEL = 0x06;
constexpr uint8_t BEAM_COMPARE_BIT = 0x20;

// The three control lines, each active at 0, as levels for one cycle.
struct BeamControls {
    uint8_t zero;   // 0: the beam returns to the centre
    uint8_t ramp;   // 0: the integrators run
    uint8_t blank;  // 0: the beam is off
};

enum BeamChannel { MUX_Y = 0, MUX_OFFSET = 1, MUX_BRIGHTNESS = 2, MUX_NONE = 3 };

struct BeamState {
    uint8_t dac;             // DAC output: port A with bit 7 inverted
    uint8_t y_hold;          // channel 0 hold: the Y integrator's input
    uint8_t offset_hold;     // channel 1 hold: offset subtracted from both inputs
    uint8_t brightness;      // channel 2 hold: beam brightness 0..127
    uint8_t compare_input;   // joystick value the multiplexer selected
    uint8_t compare_bit;     // comparator output, 0 or 0x20 (port B bit 5)
    int32_t x_rate, y_rate;  // integrator inputs, beam units per cycle
    int32_t x, y;            // beam position, held within +-BEAM_LIMIT
    uint8_t seg_open;        // a visible segment is being traced
    int32_t seg_x0, seg_y0;  // where the open segment started
    int32_t seg_x1, seg_y1;  // last in-area position of the open segment
    int32_t seg_dx, seg_dy;  // the step the segment was opened with
    uint8_t seg_brightness;  // the brightness it was opened with
};

extern BeamState beam;
// Potentiometer values, centre 128, one per multiplexer channel: pad 1 X and Y, pad 2
// X and Y. Front ends change them through machine/controller.h.
extern uint8_t joy_axis[4];

// Power-on state: the holds at mid-scale, the beam at the centre, no segment, the
// pots centred.
void beam_reset();
// A new DAC input: the port A value, whose bit 7 the DAC inverts.
inline void beam_dac(uint8_t port_a) { beam.dac = port_a ^ 0x80; }
// After every write of the DAC input or the multiplexer control: the holds, the
// rates and the comparator.
inline void beam_mux_update(uint8_t control) {
    const int channel = (control & ORB_MUX_CHANNEL) >> 1;
    beam.compare_input = joy_axis[channel];
    if ((control & ORB_MUX_SWITCH) == 0) {
        switch (channel) {
        case MUX_Y: beam.y_hold = beam.dac; break;
        case MUX_OFFSET: beam.offset_hold = beam.dac; break;
        // Only the positive half of the signed port value lights the beam.
        case MUX_BRIGHTNESS: beam.brightness = beam.dac > 128 ? beam.dac - 128 : 0; break;
        default: break;
        }
    }
    beam.compare_bit = beam.compare_input > beam.dac ? BEAM_COMPARE_BIT : 0;
    // X follows the live DAC, Y the held value: a larger held Y moves the beam up.
    beam.x_rate = beam.dac - beam.offset_hold;
    beam.y_rate = beam.offset_hold - beam.y_hold;
}

inline bool beam_inside(int32_t x, int32_t y) {
    return static_cast<uint32_t>(x) < static_cast<uint32_t>(BEAM_WIDTH) &&
           static_cast<uint32_t>(y) < static_cast<uint32_t>(BEAM_HEIGHT);
}

// The same for a position not yet held within the saturation limit.
inline bool beam_inside64(int64_t x, int64_t y) {
    return static_cast<uint64_t>(x) < static_cast<uint64_t>(BEAM_WIDTH) &&
           static_cast<uint64_t>(y) < static_cast<uint64_t>(BEAM_HEIGHT);
}

inline int32_t beam_saturate(int32_t v) {
    // One unsigned compare for the common case, well within the limit.
    if (static_cast<uint32_t>(v) + static_cast<uint32_t>(BEAM_LIMIT) <= 2u * static_cast<uint32_t>(BEAM_LIMIT))
        return v;
    return v > 0 ? BEAM_LIMIT : -BEAM_LIMIT;
}

// This cycle's step: ZERO lands the beam on the centre in one step, whatever RAMP
// is; RAMP lets the integrators run.
inline void beam_step_of(BeamControls c, int32_t &dx, int32_t &dy) {
    dx = dy = 0;
    if (c.zero == 0) {
        dx = BEAM_CENTRE_X - beam.x;
        dy = BEAM_CENTRE_Y - beam.y;
    } else if (c.ramp == 0) {
        dx = beam.x_rate;
        dy = beam.y_rate;
    }
}

// The segment rules for a cycle in which something may end or start a segment: the
// beam is on with no segment open, or the open one is blanked or changes its step or
// brightness. Out of line: most cycles have nothing to do here.
void beam_trace(uint8_t beam_on, int32_t dx, int32_t dy);

// Once per cycle, after the VIA's step: move the beam and trace its segments. A
// segment ends, and becomes one display vector, when the beam is blanked or its step
// or brightness changes; its end is the last position inside the display area.
inline void beam_step(BeamControls c) {
    const uint8_t beam_on = c.blank;
    int32_t dx, dy;
    beam_step_of(c, dx, dy);

    if (beam.seg_open ? (!beam_on || dx != beam.seg_dx || dy != beam.seg_dy ||
                         beam.brightness != beam.seg_brightness)
                      : beam_on)
        beam_trace(beam_on, dx, dy);

    if ((dx | dy) != 0) {
        beam.x = beam_saturate(beam.x + dx);
        beam.y = beam_saturate(beam.y + dy);
        if (beam.seg_open && beam_inside(beam.x, beam.y)) {
            beam.seg_x1 = beam.x;
            beam.seg_y1 = beam.y;
        }
    }
}

// While the controls hold, the beam moves by the same step every cycle; the board
// settles such straight runs in one go.
constexpr int32_t BEAM_QUIET_FOREVER = std::numeric_limits<int32_t>::max();

// How many cycles from now beam_step would only move the beam (and the end of the
// open segment), with these controls held: no segment opens, ends or splits.
// BEAM_QUIET_FOREVER if that lasts for ever. Inline for the common answers: an open
// segment that runs on or ends at once, a dark beam that stays dark.
int32_t beam_quiet_far(BeamControls c);
inline int32_t beam_quiet(BeamControls c) {
    if (c.zero == 0) return beam_quiet_far(c);
    const bool ramp = c.ramp == 0;
    if (beam.seg_open) {
        const int32_t dx = ramp ? beam.x_rate : 0, dy = ramp ? beam.y_rate : 0;
        const bool same = c.blank && dx == beam.seg_dx && dy == beam.seg_dy && beam.brightness == beam.seg_brightness;
        return same ? BEAM_QUIET_FOREVER : 0;
    }
    if (!c.blank) return BEAM_QUIET_FOREVER;
    return beam_quiet_far(c);
}

// Where n steps of r take a coordinate, held within the saturation limit.
inline int32_t beam_skip_to(int32_t p, int32_t r, int64_t n) {
    const int64_t to = p + r * n;
    if (static_cast<uint64_t>(to) + static_cast<uint64_t>(BEAM_LIMIT) <= 2u * static_cast<uint64_t>(BEAM_LIMIT))
        return static_cast<int32_t>(to);
    return to > 0 ? BEAM_LIMIT : -BEAM_LIMIT;
}

// n cycles at once, n no more than beam_quiet(c), the controls held throughout:
// exactly what n times beam_step(c) would do. Inline for a beam that stands still,
// moves with no segment open, or runs from inside the area to inside it: a straight
// line stays inside all the way. The rest, a segment open that does not run from
// inside to inside, out of line.
void beam_advance_moving(int32_t n, int32_t dx, int32_t dy);
inline void beam_advance(int32_t n, BeamControls c) {
    int32_t dx, dy;
    beam_step_of(c, dx, dy);
    if ((dx | dy) == 0) return;
    const int64_t x = beam.x + int64_t(dx) * n, y = beam.y + int64_t(dy) * n;
    if (beam.seg_open) {
        // Inside the area is well within the saturation limit.
        if (beam_inside(beam.x, beam.y) && beam_inside64(x, y)) {
            beam.seg_x1 = beam.x = static_cast<int32_t>(x);
            beam.seg_y1 = beam.y = static_cast<int32_t>(y);
            return;
        }
        beam_advance_moving(n, dx, dy);
        return;
    }
    // Both well within the limit, the common case, in one compare.
    constexpr uint64_t limit = BEAM_LIMIT;
    if (((static_cast<uint64_t>(x) + limit) | (static_cast<uint64_t>(y) + limit)) < 2 * limit) {
        beam.x = static_cast<int32_t>(x);
        beam.y = static_cast<int32_t>(y);
        return;
    }
    beam.x = beam_skip_to(beam.x, dx, n);
    beam.y = beam_skip_to(beam.y, dy, n);
}

// BLANK as a shift register drives it: its level changes in cycle first + i * period
// from now (i from 0, count of them), to bit 7 - i of bits.
struct BeamBlanking {
    int32_t first, period;
    uint8_t bits;
    int32_t count;
};
// n cycles with ZERO and RAMP held as in c, BLANK at c.blank until the blanking pattern
// changes it: exactly what n times beam_step would do with those levels.
void beam_advance_blanked(int32_t n, BeamControls c, BeamBlanking blanking);
