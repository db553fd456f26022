// The multiplexer and sample-and-holds, sampled on every write of a VIA port.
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
