// The console's two controller ports, as every front end drives them.
//
//   buttons  -> the sound chip's I/O port, register 14, 0 while held:
//               pad 1 buttons 1-4 on bits 0-3, pad 2 buttons 1-4 on bits 4-7
//   joystick -> two potentiometers per pad on the multiplexer, centre 128:
//               pad 1 X channel 0, Y channel 1; pad 2 X channel 2, Y channel 3
#pragma once
#include <cstdint>

constexpr int CONTROLLER_PADS = 2;
constexpr int CONTROLLER_BUTTONS = 4;

enum ControllerAxis { AXIS_X = 0, AXIS_Y = 1 };

// Potentiometer values: X 0 left, 255 right; Y 0 down, 255 up.
constexpr uint8_t AXIS_LOW = 0;
constexpr uint8_t AXIS_CENTRE = 128;
constexpr uint8_t AXIS_HIGH = 255;

// A stick's deflection as gamepad interfaces report it (-32,768 left or up .. 32,767
// right or down) as the console's potentiometer (X 0 left .. 255 right, Y 0 down ..
// 255 up), with a dead zone in which a resting stick reads centred.
constexpr int CONTROLLER_STICK_MAX = 32767;
constexpr int CONTROLLER_STICK_DEAD_ZONE = 3200;
uint8_t controller_stick_value(int value, bool vertical);

// pad 0 or 1, button 0..3, axis AXIS_X or AXIS_Y; anything else is ignored, so that a
// front end may pass a device's numbers unchecked.
void controller_set_button(int pad, int button, bool held);
void controller_set_axis(int pad, int axis, uint8_t value);
uint8_t controller_axis(int pad, int axis);
