/*
 * Checks the way from SDL joystick values to what the console reads, with no device needed. The
 * first two tests call the conversion functions alone, for sticks and for hats. The last builds
 * SDL events by hand, passes them to gamepad_event and looks at the shared state this leaves: the
 * sound chip's button register and the four entries of joy_axis.
 */
#include <gtest/gtest.h>

#include <vector>

#include "display/gamepad.h"
#include "machine/beam.h"
#include "machine/controller.h"
#include "machine/console.h"
#include "machine/psg.h"

// SDL's stick values against the console's potentiometer: a dead zone around the
// middle, then the whole range; SDL's up is the console's high end.
TEST(Gamepad, StickValuesCoverTheWholeRange) {
    struct Case {
        const char *what;
        int value;
        bool vertical;
        // The potentiometer's scale: 0 is full left or down, 128 the centre, 255 full right or up.
        uint8_t want;
    };
    // The centre has 127 steps above it and 128 below. Half right is 63.5 steps up, expected as
    // 191 with the fraction dropped; half left is 64 steps down, so 64. The dead zone's edge still
    // gives 128, so the value does not jump as the stick leaves the zone.
    const Case cases[] = {
        {"at rest", 0, false, 128},
        {"inside the dead zone, right", CONTROLLER_STICK_DEAD_ZONE - 1, false, 128},
        {"inside the dead zone, left", -(CONTROLLER_STICK_DEAD_ZONE - 1), false, 128},
        {"the dead zone's edge starts from the centre", CONTROLLER_STICK_DEAD_ZONE, false, 128},
        {"full right", 32767, false, 255},
        {"full left", -32768, false, 0},
        {"half right", CONTROLLER_STICK_DEAD_ZONE + (32767 - CONTROLLER_STICK_DEAD_ZONE) / 2, false, 191},
        {"half left", -(CONTROLLER_STICK_DEAD_ZONE + (32768 - CONTROLLER_STICK_DEAD_ZONE) / 2), false, 64},
        {"full up (SDL's negative)", -32768, true, 255},
        {"full down", 32767, true, 0},
        {"resting vertical stick", 100, true, 128},
        {"slightly up", -(CONTROLLER_STICK_DEAD_ZONE + 1000), true, 132},
    };
    for (const Case &c : cases) EXPECT_EQ(controller_stick_value(c.value, c.vertical), c.want) << c.what;
}

TEST(Gamepad, HatGivesFullDeflection) {
    struct Case {
        const char *what;
        uint8_t hat, x, y;
    };
    // SDL's diagonals are two direction bits set together, so each function must pick out its own
    // axis: up and left gives X 0 and Y 255 from one value.
    const Case cases[] = {
        {"centred", SDL_HAT_CENTERED, 128, 128},
        {"up", SDL_HAT_UP, 128, 255},
        {"down", SDL_HAT_DOWN, 128, 0},
        {"left", SDL_HAT_LEFT, 0, 128},
        {"right", SDL_HAT_RIGHT, 255, 128},
        {"up and left", SDL_HAT_LEFTUP, 0, 255},
        {"down and right", SDL_HAT_RIGHTDOWN, 255, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(gamepad_hat_x(c.hat), c.x) << c.what << ": X";
        EXPECT_EQ(gamepad_hat_y(c.hat), c.y) << c.what << ": Y";
    }
}

// Device events reach the pad of their device's index: 0 is pad 1, 1 is pad 2; a
// third device, other axes, other hats and buttons past the fourth change nothing.
TEST(Gamepad, EventsDriveTheirPad) {
    auto axis = [](int which, int axis, int value) {
        SDL_Event e{};
        e.type = SDL_JOYAXISMOTION;
        e.jaxis.which = uint8_t(which);
        e.jaxis.axis = uint8_t(axis);
        e.jaxis.value = int16_t(value);
        return e;
    };
    auto hat = [](int which, int hat, uint8_t value) {
        SDL_Event e{};
        e.type = SDL_JOYHATMOTION;
        e.jhat.which = uint8_t(which);
        e.jhat.hat = uint8_t(hat);
        e.jhat.value = value;
        return e;
    };
    auto button = [](int which, int button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
        e.jbutton.which = uint8_t(which);
        e.jbutton.button = uint8_t(button);
        e.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        return e;
    };
    struct Case {
        const char *what;
        std::vector<SDL_Event> events;
        // A pressed button is a 0 bit. Buttons 0 and 3 of device 0 take 0xFF to 0xF6; buttons 1
        // and 2 of device 1 clear bits 5 and 6, which leaves 0x9F.
        uint8_t reg14;
        // Pad 1's X and Y, then pad 2's X and Y.
        uint8_t axes[4];
    };
    const Case cases[] = {
        {"pad 1 stick right and up", {axis(0, 0, 32767), axis(0, 1, -32768)}, 0xFF, {255, 255, 128, 128}},
        {"pad 2 stick left and down", {axis(1, 0, -32768), axis(1, 1, 32767)}, 0xFF, {128, 128, 0, 0}},
        {"a second stick and triggers are not the joystick", {axis(0, 2, 32767), axis(0, 3, -32768), axis(1, 4, 9)},
         0xFF, {128, 128, 128, 128}},
        {"a third device is nobody's", {axis(2, 0, 32767), button(2, 0, true)}, 0xFF, {128, 128, 128, 128}},
        {"pad 1 hat", {hat(0, 0, SDL_HAT_RIGHTUP)}, 0xFF, {255, 255, 128, 128}},
        {"pad 2 hat, then centred", {hat(1, 0, SDL_HAT_LEFT), hat(1, 0, SDL_HAT_CENTERED)}, 0xFF,
         {128, 128, 128, 128}},
        {"a second hat is ignored", {hat(0, 1, SDL_HAT_UP)}, 0xFF, {128, 128, 128, 128}},
        {"pad 1 buttons 0-3 are buttons 1-4", {button(0, 0, true), button(0, 3, true)}, 0xF6, {128, 128, 128, 128}},
        {"pad 2 buttons on bits 4-7", {button(1, 1, true), button(1, 2, true)}, 0x9F, {128, 128, 128, 128}},
        {"a release", {button(1, 1, true), button(1, 1, false)}, 0xFF, {128, 128, 128, 128}},
        {"buttons past the fourth do nothing", {button(0, 4, true), button(1, 9, true)}, 0xFF, {128, 128, 128, 128}},
    };
    for (const Case &c : cases) {
        // The state outlives a row: without the reset, the first row's 255s would still be there
        // for the rows that expect a centred stick.
        machine_reset();
        for (const SDL_Event &e : c.events) gamepad_event(e);
        EXPECT_EQ(psg_get(PSG_BUTTONS), c.reg14) << c.what << ": register 14";
        for (int a = 0; a < 4; a++) EXPECT_EQ(joy_axis[a], c.axes[a]) << c.what << ": joy_axis " << a;
    }
}
