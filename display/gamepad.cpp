// Joystick events to the controller ports. SDL 1.2 sees only the devices present
// when its joystick subsystem starts: a pad must be plugged in before start-up.
#include "display/gamepad.h"

#include "machine/controller.h"

namespace {

// Open for the whole run: SDL reports only the devices that are open.
SDL_Joystick *gamepad_devices[CONTROLLER_PADS];

}  // namespace

uint8_t gamepad_hat_x(uint8_t hat) {
    if (hat & SDL_HAT_LEFT) return AXIS_LOW;
    if (hat & SDL_HAT_RIGHT) return AXIS_HIGH;
    return AXIS_CENTRE;
}

uint8_t gamepad_hat_y(uint8_t hat) {
    if (hat & SDL_HAT_UP) return AXIS_HIGH;
    if (hat & SDL_HAT_DOWN) return AXIS_LOW;
    return AXIS_CENTRE;
}

void gamepad_open() {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) < 0) return;
    int count = SDL_NumJoysticks();
    for (int pad = 0; pad < CONTROLLER_PADS && pad < count; pad++) gamepad_devices[pad] = SDL_JoystickOpen(pad);
    SDL_JoystickEventState(SDL_ENABLE);
}

void gamepad_event(const SDL_Event &event) {
    switch (event.type) {
    case SDL_JOYAXISMOTION:
        if (event.jaxis.axis == AXIS_X || event.jaxis.axis == AXIS_Y)
            controller_set_axis(event.jaxis.which, event.jaxis.axis,
                                controller_stick_value(event.jaxis.value, event.jaxis.axis == AXIS_Y));
        break;
    case SDL_JOYHATMOTION:
        if (event.jhat.hat == 0) {
            controller_set_axis(event.jhat.which, AXIS_X, gamepad_hat_x(event.jhat.value));
            controller_set_axis(event.jhat.which, AXIS_Y, gamepad_hat_y(event.jhat.value));
        }
        break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        controller_set_button(event.jbutton.which, event.jbutton.button, event.type == SDL_JOYBUTTONDOWN);
        break;
    default: break;
    }
}
