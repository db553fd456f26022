// Stub until the beam lands.
#include "machine/beam.h"

BeamState beam;
uint8_t joy_axis[4] = {128, 128, 128, 128};
void beam_mux_update() {}
void beam_step() {}
