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
