// The analog side: DAC, multiplexer, sample-and-holds, the two integrators that
// steer the beam, and the comparator that reads the joystick.
#pragma once
#include <cstdint>

// Display area in beam units: x 0..32,999 left to right, y 0..40,999 top to bottom.
constexpr int32_t BEAM_WIDTH = 33000;
constexpr int32_t BEAM_HEIGHT = 41000;
constexpr int32_t BEAM_CENTRE_X = 16500;
constexpr int32_t BEAM_CENTRE_Y = 20500;

struct BeamState {
    uint8_t dac;             // DAC output: port A with bit 7 inverted
    uint8_t y_hold;          // channel 0 hold: the Y integrator's input
    uint8_t offset_hold;     // channel 1 hold: offset subtracted from both inputs
    uint8_t brightness;      // channel 2 hold: beam brightness 0..127
    uint8_t compare_input;   // joystick value the multiplexer selected
    uint8_t compare_bit;     // comparator output, 0 or 0x20 (port B bit 5)
    int32_t x_rate, y_rate;  // integrator inputs, beam units per cycle
    int32_t x, y;            // beam position
    uint8_t seg_open;        // a visible segment is being traced
    int32_t seg_x0, seg_y0;  // where the open segment started
    int32_t seg_x1, seg_y1;  // last in-area position of the open segment
    int32_t seg_dx, seg_dy;  // the step the segment was opened with
    uint8_t seg_brightness;  // the brightness it was opened with
};

extern BeamState beam;
// Potentiometer values, centre 128: 0 horizontal, 1 vertical, 2 and 3 unused.
extern uint8_t joy_axis[4];

// After every port write, once dac is updated: the holds, rates and comparator.
void beam_mux_update();
// Once per cycle, after via_step: move the beam and trace its segments.
void beam_step();
