// The controller ports: the one place where front ends change buttons and joysticks.
#include "machine/controller.h"

#include "machine/beam.h"
#include "machine/psg.h"

static bool controller_valid(int pad, int index, int count) {
    return pad >= 0 && pad < CONTROLLER_PADS && index >= 0 && index < count;
}

void controller_set_button(int pad, int button, bool held) {
    if (!controller_valid(pad, button, CONTROLLER_BUTTONS)) return;
    const uint8_t bit = uint8_t(1u << (pad * CONTROLLER_BUTTONS + button));
    const uint8_t port = psg_get(PSG_BUTTONS);
    psg_set(PSG_BUTTONS, held ? uint8_t(port & ~bit) : uint8_t(port | bit));
}

void controller_set_axis(int pad, int axis, uint8_t value) {
    if (controller_valid(pad, axis, 2)) joy_axis[pad * 2 + axis] = value;
}

uint8_t controller_axis(int pad, int axis) {
    return controller_valid(pad, axis, 2) ? joy_axis[pad * 2 + axis] : AXIS_CENTRE;
}

uint8_t controller_stick_value(int value, bool vertical) {
    // The range is one longer below than above: -32,768 counts as -32,767. Up is
    // negative there and high here: a vertical value is mirrored.
    int v = value < -CONTROLLER_STICK_MAX ? -CONTROLLER_STICK_MAX : value > CONTROLLER_STICK_MAX ? CONTROLLER_STICK_MAX : value;
    if (vertical) v = -v;
    int magnitude = v < 0 ? -v : v;
    if (magnitude <= CONTROLLER_STICK_DEAD_ZONE) return AXIS_CENTRE;
    const int d = magnitude - CONTROLLER_STICK_DEAD_ZONE, range = CONTROLLER_STICK_MAX - CONTROLLER_STICK_DEAD_ZONE;
    // 128 steps below the centre, 127 above it.
    if (v > 0) return uint8_t(AXIS_CENTRE + d * (AXIS_HIGH - AXIS_CENTRE) / range);
    return uint8_t(AXIS_CENTRE - d * (AXIS_CENTRE - AXIS_LOW) / range);
}
