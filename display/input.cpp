// Key presses and releases between bursts of emulation: the machine only ever
// sees the controllers as they stand when a burst begins.
#include "display/input.h"

#include "display/gamepad.h"
#include "display/video.h"
#include "host/host.h"
#include "machine/console.h"
#include "machine/controller.h"

namespace {

// KEY_ACTION_HELD asks for its action on the press and for the action's end on the release.
enum KeyKind { KEY_ACTION_DOWN, KEY_ACTION_UP, KEY_ACTION_HELD, KEY_BUTTON, KEY_AXIS };

struct KeyBinding {
    SDLKey sym;
    int mod;         // modifiers that must be held too; 0 = any or none
    KeyKind kind;
    InputAction action;
    int pad;         // controller 0 or 1
    int target;      // button 0-3, or AXIS_X / AXIS_Y
    uint8_t press;   // the axis value while held
};

const KeyBinding KEY_MAP[] = {
    {SDLK_ESCAPE, 0, KEY_ACTION_DOWN, INPUT_QUIT, 0, 0, 0},
    {SDLK_a, 0, KEY_BUTTON, INPUT_NONE, 0, 0, 0},
    {SDLK_s, 0, KEY_BUTTON, INPUT_NONE, 0, 1, 0},
    {SDLK_d, 0, KEY_BUTTON, INPUT_NONE, 0, 2, 0},
    {SDLK_f, 0, KEY_BUTTON, INPUT_NONE, 0, 3, 0},
    {SDLK_UP, 0, KEY_AXIS, INPUT_NONE, 0, AXIS_Y, AXIS_HIGH},
    {SDLK_DOWN, 0, KEY_AXIS, INPUT_NONE, 0, AXIS_Y, AXIS_LOW},
    {SDLK_RIGHT, 0, KEY_AXIS, INPUT_NONE, 0, AXIS_X, AXIS_HIGH},
    {SDLK_LEFT, 0, KEY_AXIS, INPUT_NONE, 0, AXIS_X, AXIS_LOW},
    {SDLK_BACKSPACE, 0, KEY_ACTION_UP, INPUT_RESET, 0, 0, 0},
    {SDLK_p, 0, KEY_ACTION_UP, INPUT_PAUSE, 0, 0, 0},
    {SDLK_1, 0, KEY_BUTTON, INPUT_NONE, 1, 0, 0},
    {SDLK_2, 0, KEY_BUTTON, INPUT_NONE, 1, 1, 0},
    {SDLK_3, 0, KEY_BUTTON, INPUT_NONE, 1, 2, 0},
    {SDLK_4, 0, KEY_BUTTON, INPUT_NONE, 1, 3, 0},
    {SDLK_i, 0, KEY_AXIS, INPUT_NONE, 1, AXIS_Y, AXIS_HIGH},
    {SDLK_k, 0, KEY_AXIS, INPUT_NONE, 1, AXIS_Y, AXIS_LOW},
    {SDLK_l, 0, KEY_AXIS, INPUT_NONE, 1, AXIS_X, AXIS_HIGH},
    {SDLK_j, 0, KEY_AXIS, INPUT_NONE, 1, AXIS_X, AXIS_LOW},
    {SDLK_F11, 0, KEY_ACTION_DOWN, INPUT_FULLSCREEN, 0, 0, 0},
    {SDLK_RETURN, KMOD_ALT, KEY_ACTION_DOWN, INPUT_FULLSCREEN, 0, 0, 0},
    {SDLK_g, 0, KEY_ACTION_DOWN, INPUT_GLOW, 0, 0, 0},
    {SDLK_F12, 0, KEY_ACTION_DOWN, INPUT_SCREENSHOT, 0, 0, 0},
    {SDLK_F5, 0, KEY_ACTION_DOWN, INPUT_SAVE_STATE, 0, 0, 0},
    {SDLK_F6, 0, KEY_ACTION_DOWN, INPUT_SLOT_DOWN, 0, 0, 0},
    {SDLK_F7, 0, KEY_ACTION_DOWN, INPUT_SLOT_UP, 0, 0, 0},
    {SDLK_F8, 0, KEY_ACTION_DOWN, INPUT_LOAD_STATE, 0, 0, 0},
    {SDLK_r, 0, KEY_ACTION_HELD, INPUT_REWIND, 0, 0, 0},
    {SDLK_TAB, 0, KEY_ACTION_HELD, INPUT_FAST_FORWARD, 0, 0, 0},
};

InputAction input_held_end(InputAction action) {
    return action == INPUT_REWIND ? INPUT_REWIND_END : INPUT_FAST_FORWARD_END;
}

const KeyBinding *input_binding(const SDL_keysym &key) {
    for (const KeyBinding &b : KEY_MAP)
        if (b.sym == key.sym && (b.mod == 0 || (key.mod & b.mod) != 0)) return &b;
    return nullptr;
}

// When each button's last press reached the console, in emulated cycles.
int64_t input_pressed_at[CONTROLLER_PADS][CONTROLLER_BUTTONS];

// A release that comes before the console has run a whole frame with the button
// held waits: press and release within one poll would otherwise never be seen.
// While paused nothing runs, and nothing waits.
bool input_release_waits(const SDL_Event &event) {
    if (event.type != SDL_KEYUP || paused) return false;
    const KeyBinding *b = input_binding(event.key.keysym);
    if (!b || b->kind != KEY_BUTTON) return false;
    // A rewind or a load may have taken the console back before the press: then the
    // press has no frame to wait for, and waiting would hold up every event after it.
    const int64_t held_for = machine_time - input_pressed_at[b->pad][b->target];
    return held_for >= 0 && held_for < FRAME_CYCLES;
}

}  // namespace

InputAction input_poll_events() {
    SDL_Event event;
    SDL_PumpEvents();
    // A waiting release stays first in the queue, and the events after it too, in order.
    while (SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) > 0) {
        if (input_release_waits(event)) break;
        SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_ALLEVENTS);
        InputAction action = INPUT_NONE;
        switch (event.type) {
        case SDL_KEYDOWN: action = input_key_down(event.key.keysym); break;
        case SDL_KEYUP: action = input_key_up(event.key.keysym); break;
        case SDL_VIDEORESIZE: video_resize(event.resize.w, event.resize.h); break;
        case SDL_QUIT: action = INPUT_QUIT; break;
        default: gamepad_event(event); break;
        }
        if (action != INPUT_NONE) return action;
    }
    return INPUT_NONE;
}

InputAction input_key_down(const SDL_keysym &key) {
    const KeyBinding *b = input_binding(key);
    if (!b) return INPUT_NONE;
    switch (b->kind) {
    case KEY_ACTION_DOWN:
    case KEY_ACTION_HELD: return b->action;
    case KEY_BUTTON:
        controller_set_button(b->pad, b->target, true);
        input_pressed_at[b->pad][b->target] = machine_time;
        break;
    case KEY_AXIS: controller_set_axis(b->pad, b->target, b->press); break;
    case KEY_ACTION_UP: break;
    }
    return INPUT_NONE;
}

InputAction input_key_up(const SDL_keysym &key) {
    const KeyBinding *b = input_binding(key);
    if (!b) return INPUT_NONE;
    switch (b->kind) {
    case KEY_ACTION_UP: return b->action;
    case KEY_ACTION_HELD: return input_held_end(b->action);
    case KEY_BUTTON: controller_set_button(b->pad, b->target, false); break;
    case KEY_AXIS: controller_set_axis(b->pad, b->target, AXIS_CENTRE); break;
    case KEY_ACTION_DOWN: break;
    }
    return INPUT_NONE;
}

void input_sync_held() {
    for (int pad = 0; pad < CONTROLLER_PADS; pad++) {
        for (int button = 0; button < CONTROLLER_BUTTONS; button++) controller_set_button(pad, button, false);
        controller_set_axis(pad, AXIS_X, AXIS_CENTRE);
        controller_set_axis(pad, AXIS_Y, AXIS_CENTRE);
    }
    const Uint8 *held = SDL_GetKeyState(nullptr);
    for (const KeyBinding &b : KEY_MAP) {
        if ((b.kind != KEY_BUTTON && b.kind != KEY_AXIS) || !held[b.sym]) continue;
        SDL_keysym key{};
        key.sym = b.sym;
        input_key_down(key);
    }
}
