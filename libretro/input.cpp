// Two RetroPads are the console's two controllers: four face buttons are buttons
// 1 to 4, the D-pad deflects the joystick fully, the left analog stick moves it over
// its whole range.
#include "libretro/core.h"

#include <cstdlib>

#include "machine/beam.h"
#include "machine/psg.h"

namespace {

constexpr int LIBRETRO_PADS = 2;
constexpr int16_t AXIS_DEAD_ZONE = 2600;  // about 8 % of the stick's travel
constexpr uint8_t AXIS_CENTRE = 128;

// The console's buttons 1-4 by RetroPad button: the two easiest to reach first.
const unsigned BUTTON_MAP[4] = {RETRO_DEVICE_ID_JOYPAD_B, RETRO_DEVICE_ID_JOYPAD_A, RETRO_DEVICE_ID_JOYPAD_Y,
                                RETRO_DEVICE_ID_JOYPAD_X};

const char *const BUTTON_NAMES[4] = {"Button 1", "Button 2", "Button 3", "Button 4"};

struct PadDirection {
    unsigned id;
    int axis;       // 0 horizontal, 1 vertical
    uint8_t value;  // the console's value at full deflection
    const char *name;
};

// Up and right are the high ends of the console's axes.
const PadDirection DIRECTION_MAP[] = {
    {RETRO_DEVICE_ID_JOYPAD_LEFT, 0, 0, "Joystick left"},
    {RETRO_DEVICE_ID_JOYPAD_RIGHT, 0, 255, "Joystick right"},
    {RETRO_DEVICE_ID_JOYPAD_UP, 1, 255, "Joystick up"},
    {RETRO_DEVICE_ID_JOYPAD_DOWN, 1, 0, "Joystick down"},
};

// Where the console reads pad 1 and pad 2: buttons in the sound chip's I/O port,
// the joystick's axes through the multiplexer.
void set_pad(int pad, uint8_t buttons_held, uint8_t x, uint8_t y) {
    const int shift = 4 * pad;
    uint8_t port = psg_get(PSG_BUTTONS);
    port = uint8_t((port & ~(0x0F << shift)) | ((~buttons_held & 0x0F) << shift));
    psg_set(PSG_BUTTONS, port);
    joy_axis[2 * pad] = x;
    joy_axis[2 * pad + 1] = y;
}

}  // namespace

uint8_t libretro_axis_value(int16_t axis) {
    int v = axis;
    if (std::abs(v) < AXIS_DEAD_ZONE) return AXIS_CENTRE;
    // The travel past the dead zone spans the whole of the console's half range.
    const int travel = 32767 - AXIS_DEAD_ZONE;
    const int past = v > 0 ? v - AXIS_DEAD_ZONE : v + AXIS_DEAD_ZONE;
    int value = AXIS_CENTRE + (past * 128) / travel;
    if (value < 0) value = 0;
    if (value > 255) value = 255;
    return uint8_t(value);
}

void libretro_input_describe(retro_environment_t environment) {
    retro_input_descriptor list[LIBRETRO_PADS * 10 + 1] = {};
    int n = 0;
    for (unsigned pad = 0; pad < LIBRETRO_PADS; pad++) {
        for (int b = 0; b < 4; b++) list[n++] = {pad, RETRO_DEVICE_JOYPAD, 0, BUTTON_MAP[b], BUTTON_NAMES[b]};
        for (const PadDirection &d : DIRECTION_MAP) list[n++] = {pad, RETRO_DEVICE_JOYPAD, 0, d.id, d.name};
        list[n++] = {pad, RETRO_DEVICE_ANALOG, RETRO_DEVICE_INDEX_ANALOG_LEFT, RETRO_DEVICE_ID_ANALOG_X, "Joystick X"};
        list[n++] = {pad, RETRO_DEVICE_ANALOG, RETRO_DEVICE_INDEX_ANALOG_LEFT, RETRO_DEVICE_ID_ANALOG_Y, "Joystick Y"};
    }
    environment(RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS, list);
}

void libretro_input_apply(retro_input_state_t input_state) {
    for (unsigned pad = 0; pad < LIBRETRO_PADS; pad++) {
        uint8_t held = 0;
        for (int b = 0; b < 4; b++)
            if (input_state(pad, RETRO_DEVICE_JOYPAD, 0, BUTTON_MAP[b])) held |= uint8_t(1u << b);
        uint8_t axis[2];
        axis[0] = libretro_axis_value(
            input_state(pad, RETRO_DEVICE_ANALOG, RETRO_DEVICE_INDEX_ANALOG_LEFT, RETRO_DEVICE_ID_ANALOG_X));
        // The frontend's analog Y grows downwards, the console's upwards.
        const int16_t y = input_state(pad, RETRO_DEVICE_ANALOG, RETRO_DEVICE_INDEX_ANALOG_LEFT, RETRO_DEVICE_ID_ANALOG_Y);
        axis[1] = libretro_axis_value(int16_t(y == -32768 ? 32767 : -y));
        for (const PadDirection &d : DIRECTION_MAP)
            if (input_state(pad, RETRO_DEVICE_JOYPAD, 0, d.id)) axis[d.axis] = d.value;
        set_pad(int(pad), held, axis[0], axis[1]);
    }
}
