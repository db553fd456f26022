// The device path with no pad plugged in: SDL 1.2 here runs on SDL 2, whose virtual
// joystick stands in for a gamepad. Attached before our joystick start-up, it is
// found and opened as pad 1, and its stick, D-pad and buttons arrive as SDL 1.2
// joystick events through the window's event loop to the controller ports.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "display/gamepad.h"
#include "display/input.h"
#include "machine/beam.h"
#include "machine/console.h"
#include "machine/psg.h"

namespace {

// The few SDL 2 calls the stand-in needs, looked up in the library SDL 1.2 loads.
struct Sdl2 {
    int (*init_sub_system)(uint32_t);
    int (*attach_virtual)(int type, int axes, int buttons, int hats);
    void *(*open)(int index);
    int (*set_axis)(void *joystick, int axis, int16_t value);
    int (*set_button)(void *joystick, int button, uint8_t value);
    int (*set_hat)(void *joystick, int hat, uint8_t value);
};

constexpr uint32_t SDL2_INIT_JOYSTICK = 0x200;
constexpr int SDL2_JOYSTICK_TYPE_GAMECONTROLLER = 1;

bool load_sdl2(Sdl2 &s) {
    void *lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_GLOBAL);
    if (!lib) return false;
    s.init_sub_system = reinterpret_cast<int (*)(uint32_t)>(dlsym(lib, "SDL_InitSubSystem"));
    s.attach_virtual = reinterpret_cast<int (*)(int, int, int, int)>(dlsym(lib, "SDL_JoystickAttachVirtual"));
    s.open = reinterpret_cast<void *(*)(int)>(dlsym(lib, "SDL_JoystickOpen"));
    s.set_axis = reinterpret_cast<int (*)(void *, int, int16_t)>(dlsym(lib, "SDL_JoystickSetVirtualAxis"));
    s.set_button = reinterpret_cast<int (*)(void *, int, uint8_t)>(dlsym(lib, "SDL_JoystickSetVirtualButton"));
    s.set_hat = reinterpret_cast<int (*)(void *, int, uint8_t)>(dlsym(lib, "SDL_JoystickSetVirtualHat"));
    return s.init_sub_system && s.attach_virtual && s.open && s.set_axis && s.set_button && s.set_hat;
}

// Serves the queue a few times: SDL polls a joystick's state while pumping events.
void serve_events() {
    for (int i = 0; i < 5; i++) {
        while (input_poll_events() != INPUT_NONE) {
        }
        SDL_Delay(5);
    }
}

}  // namespace

TEST(GamepadDevice, AVirtualPadDrivesControllerOne) {
    Sdl2 sdl2{};
    if (!load_sdl2(sdl2)) GTEST_SKIP() << "SDL 1.2 does not run on an SDL 2 with virtual joysticks here";
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            // SDL drops joystick events while none of its windows has the keyboard's
            // focus, which the dummy driver's never has.
            setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
            if (SDL_Init(SDL_INIT_VIDEO) < 0 || !SDL_SetVideoMode(64, 64, 0, 0)) std::_Exit(3);
            if (sdl2.init_sub_system(SDL2_INIT_JOYSTICK) < 0) std::_Exit(4);
            int index = sdl2.attach_virtual(SDL2_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 1);
            void *pad = index < 0 ? nullptr : sdl2.open(index);
            if (!pad) std::_Exit(5);
            machine_reset();
            gamepad_open();
            if (SDL_NumJoysticks() < 1) std::_Exit(6);

            sdl2.set_axis(pad, 0, 32767);   // full right
            sdl2.set_axis(pad, 1, -32768);  // full up
            sdl2.set_button(pad, 2, 1);     // button 3
            serve_events();
            if (joy_axis[0] != 255 || joy_axis[1] != 255) std::_Exit(7);
            if (psg_get(PSG_BUTTONS) != 0xFB) std::_Exit(8);

            sdl2.set_axis(pad, 0, 0);
            sdl2.set_axis(pad, 1, 0);
            sdl2.set_button(pad, 2, 0);
            sdl2.set_hat(pad, 0, SDL_HAT_LEFTDOWN);
            serve_events();
            if (joy_axis[0] != 0 || joy_axis[1] != 0) std::_Exit(9);
            if (psg_get(PSG_BUTTONS) != 0xFF) std::_Exit(10);
            if (joy_axis[2] != 128 || joy_axis[3] != 128) std::_Exit(11);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
