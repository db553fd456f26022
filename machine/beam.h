// The analog side: DAC, multiplexer, sample-and-holds, the two integrators that
// steer the beam, and the comparator that reads the joystick.
//
//   port A -> DAC (bit 7 inverted) -> X integrator, and through the multiplexer:
//             channel 0 Y hold, 1 offset hold, 2 brightness hold, 3 nothing
//   PB0    -> sample-and-hold switch (0 = the selected hold follows the DAC)
//   PB1-2  -> multiplexer channel, also the joystick pot fed to the comparator
//   PB7 or timer 1's PB7 -> RAMP (0 = integrators run)
//   CA2    -> ZERO (0 = beam to the centre)
//   CB2 or the shift register's output -> BLANK (0 = beam off)
#pragma once
#include <cstdint>

#include "machine/vector.h"
#include "machine/via.h"

// Display area in beam units: x 0..32,999 left to right, y 0..40,999 top to bottom.
constexpr int32_t BEAM_WIDTH = 33000;
constexpr int32_t BEAM_HEIGHT = 41000;
constexpr int32_t BEAM_CENTRE_X = 16500;
constexpr int32_t BEAM_CENTRE_Y = 20500;

// The integrators saturate here, tens of thousands of screens away from the display
// area, so that a program that never zeroes the beam cannot overflow its position.
// ZERO's step from the limit back to the centre still fits in 32 bits.
constexpr int32_t BEAM_LIMIT = 1 << 30;

// Port B bits that steer the multiplexer, and the comparator's bit in port B reads.
constexpr uint8_t ORB_MUX_SWITCH = 0x01;  // 0 = the selected hold samples the DAC
constexpr uint8_t ORB_MUX_CHANNEL = 0x06;
constexpr uint8_t ORB_RAMP = 0x80;
constexpr uint8_t BEAM_COMPARE_BIT = 0x20;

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

// After every port write, once dac is updated: the holds, rates and comparator.
void beam_mux_update();

inline bool beam_inside(int32_t x, int32_t y) {
    return static_cast<uint32_t>(x) < static_cast<uint32_t>(BEAM_WIDTH) &&
           static_cast<uint32_t>(y) < static_cast<uint32_t>(BEAM_HEIGHT);
}

inline int32_t beam_saturate(int32_t v) {
    return v > BEAM_LIMIT ? BEAM_LIMIT : (v < -BEAM_LIMIT ? -BEAM_LIMIT : v);
}

// The segment rules for a cycle in which something may end or start a segment: the
// beam is on with no segment open, or the open one is blanked or changes its step or
// brightness. Out of line: most cycles have nothing to do here.
void beam_trace(uint8_t beam_on, int32_t dx, int32_t dy);

// Once per cycle, after via_step: move the beam and trace its segments. A segment
// ends, and becomes one display vector, when the beam is blanked or its step or
// brightness changes; its end is the last position inside the display area.
inline void beam_step() {
    const uint8_t acr = via.acr;
    const uint8_t beam_on = (acr & ACR_SR_OUT) ? via.sr_out : via.cb2;
    int32_t dx = 0, dy = 0;
    if (via.ca2 == 0) {
        dx = BEAM_CENTRE_X - beam.x;
        dy = BEAM_CENTRE_Y - beam.y;
    } else if (((acr & ACR_PB7_T1) ? via.t1_pb7 : (via.orb & ORB_RAMP)) == 0) {
        dx = beam.x_rate;
        dy = beam.y_rate;
    }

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
