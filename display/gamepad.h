// Gamepads and joysticks through SDL 1.2's joystick API: the first two devices found
// at start-up become controllers 1 and 2, alongside the keyboard.
//
//   axis 0, 1      -> the pad's joystick X and Y, over the console's whole range
//   hat (D-pad)    -> full deflection
//   buttons 0-3    -> buttons 1-4
#pragma once
#include <SDL.h>

#include <cstdint>

// A hat's SDL_HAT_* bits as the two potentiometers.
uint8_t gamepad_hat_x(uint8_t hat);
uint8_t gamepad_hat_y(uint8_t hat);

// Opens up to two devices; without a joystick subsystem or a device it does nothing.
void gamepad_open();
// Applies one SDL joystick event to the controllers; other events are left alone.
void gamepad_event(const SDL_Event &event);
