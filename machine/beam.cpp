// The multiplexer and sample-and-holds, sampled on every write of a VIA port, and the
// segment rules that turn the beam's visible travel into display vectors.
#include "machine/beam.h"

// machine_reset gives both their power-on values.
BeamState beam;
uint8_t joy_axis[4] = {128, 128, 128, 128};

void beam_mux_update() {
    const int channel = (via.orb & ORB_MUX_CHANNEL) >> 1;
    beam.compare_input = joy_axis[channel];
    if ((via.orb & ORB_MUX_SWITCH) == 0) {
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

static void beam_open_segment(int32_t dx, int32_t dy) {
    beam.seg_open = 1;
    beam.seg_x0 = beam.seg_x1 = beam.x;
    beam.seg_y0 = beam.seg_y1 = beam.y;
    beam.seg_dx = dx;
    beam.seg_dy = dy;
    beam.seg_brightness = beam.brightness;
}

static void beam_record_segment() {
    vector_add(beam.seg_x0, beam.seg_y0, beam.seg_x1, beam.seg_y1, beam.seg_brightness);
}

// The position tested is the one before this cycle's move.
void beam_trace(uint8_t beam_on, int32_t dx, int32_t dy) {
    const bool inside = beam_inside(beam.x, beam.y);
    if (!beam.seg_open) {
        if (beam_on && inside) beam_open_segment(dx, dy);
    } else if (!beam_on) {
        beam.seg_open = 0;
        beam_record_segment();
    } else if (dx != beam.seg_dx || dy != beam.seg_dy || beam.brightness != beam.seg_brightness) {
        beam_record_segment();
        if (inside)
            beam_open_segment(dx, dy);
        else
            beam.seg_open = 0;
    }
}
