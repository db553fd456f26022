// Two RetroPads are the console's two controllers: four face buttons are buttons
// 1 to 4, the D-pad deflects the joystick fully, the left analog stick moves it over
// its whole range.
#include "libretro/core.h"

#include "machine/controller.h"

namespace {

// The console's buttons 1-4 by RetroPad button: the two easiest to reach first.
const unsigned BUTTON_MAP[CONTROLLER_BUTTONS] = {RETRO_DEVICE_ID_JOYPAD_B, RETRO_DEVICE_ID_JOYPAD_A,
                                                 RETRO_DEVICE_ID_JOYPAD_Y, RETRO_DEVICE_ID_JOYPAD_X};

const char *const BUTTON_NAMES[CONTROLLER_BUTTONS] = {"Button 1", "Button 2", "Button 3", "Button 4"};

struct PadDirection {
    unsigned id;
    int axis;       // AXIS_X or AXIS_Y
    uint8_t value;  // the console's value at full deflection
    const char *name;
};

// Up and right are the high ends of the console's axes.
const PadDirection DIRECTION_MAP[] = {
    {RETRO_DEVICE_ID_JOYPAD_LEFT, AXIS_X, AXIS_LOW, "Joystick left"},
    {RETRO_DEVICE_ID_JOYPAD_RIGHT, AXIS_X, AXIS_HIGH, "Joystick right"},
    {RETRO_DEVICE_ID_JOYPAD_UP, AXIS_Y, AXIS_HIGH, "Joystick up"},
    {RETRO_DEVICE_ID_JOYPAD_DOWN, AXIS_Y, AXIS_LOW, "Joystick down"},
};

}  // namespace

void libretro_input_describe(retro_environment_t environment) {
    retro_input_descriptor list[CONTROLLER_PADS * 10 + 1] = {};
    int n = 0;
    for (unsigned pad = 0; pad < CONTROLLER_PADS; pad++) {
        for (int b = 0; b < CONTROLLER_BUTTONS; b++)
            list[n++] = {pad, RETRO_DEVICE_JOYPAD, 0, BUTTON_MAP[b], BUTTON_NAMES[b]};
        for (const PadDirection &d : DIRECTION_MAP) list[n++] = {pad, RETRO_DEVICE_JOYPAD, 0, d.id, d.name};
        list[n++] = {pad, RETRO_DEVICE_ANALOG, RETRO_DEVICE_INDEX_ANALOG_LEFT, RETRO_DEVICE_ID_ANALOG_X, "Joystick X"};
        list[n++] = {pad, RETRO_DEVICE_ANALOG, RETRO_DEVICE_INDEX_ANALOG_LEFT, RETRO_DEVICE_ID_ANALOG_Y, "Joystick Y"};
    }
    environment(RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS, list);
}

void libretro_input_apply(retro_input_state_t input_state) {
    for (unsigned pad = 0; pad < CONTROLLER_PADS; pad++) {
        for (int b = 0; b < CONTROLLER_BUTTONS; b++)
            controller_set_button(int(pad), b, input_state(pad, RETRO_DEVICE_JOYPAD, 0, BUTTON_MAP[b]) != 0);
        uint8_t axis[2];
        axis[AXIS_X] = controller_stick_value(
            input_state(pad, RETRO_DEVICE_ANALOG, RETRO_DEVICE_INDEX_ANALOG_LEFT, RETRO_DEVICE_ID_ANALOG_X), false);
        axis[AXIS_Y] = controller_stick_value(
            input_state(pad, RETRO_DEVICE_ANALOG, RETRO_DEVICE_INDEX_ANALOG_LEFT, RETRO_DEVICE_ID_ANALOG_Y), true);
        for (const PadDirection &d : DIRECTION_MAP)
            if (input_state(pad, RETRO_DEVICE_JOYPAD, 0, d.id)) axis[d.axis] = d.value;
        controller_set_axis(int(pad), AXIS_X, axis[AXIS_X]);
        controller_set_axis(int(pad), AXIS_Y, axis[AXIS_Y]);
    }
}
