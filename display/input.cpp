// Key presses and releases between bursts of emulation: the machine only ever
// sees the keyboard state as it stands when a burst begins.
#include "display/input.h"

#include "host/host.h"
#include "machine/beam.h"
#include "machine/memory.h"
#include "machine/psg.h"
#include "machine/scheduler.h"

namespace {

constexpr int JOY_HORIZONTAL = 0;
constexpr int JOY_VERTICAL = 1;
constexpr uint8_t JOY_CENTRE = 128;

enum KeyAction { KEY_QUIT, KEY_BUTTON, KEY_AXIS, KEY_RESET, KEY_PAUSE };

struct KeyBinding {
    SDLKey sym;
    KeyAction action;
    int target;      // button bit, or joy_axis entry
    uint8_t press;   // joy_axis value while held
};

const KeyBinding KEY_MAP[] = {
    {SDLK_ESCAPE, KEY_QUIT, 0, 0},
    {SDLK_a, KEY_BUTTON, 0, 0},
    {SDLK_s, KEY_BUTTON, 1, 0},
    {SDLK_d, KEY_BUTTON, 2, 0},
    {SDLK_f, KEY_BUTTON, 3, 0},
    {SDLK_UP, KEY_AXIS, JOY_VERTICAL, 255},
    {SDLK_DOWN, KEY_AXIS, JOY_VERTICAL, 0},
    {SDLK_RIGHT, KEY_AXIS, JOY_HORIZONTAL, 255},
    {SDLK_LEFT, KEY_AXIS, JOY_HORIZONTAL, 0},
    {SDLK_BACKSPACE, KEY_RESET, 0, 0},
    {SDLK_p, KEY_PAUSE, 0, 0},
};

const KeyBinding *input_binding(SDLKey sym) {
    for (const KeyBinding &b : KEY_MAP)
        if (b.sym == sym) return &b;
    return nullptr;
}

constexpr int BUTTONS = 4;
// When each button's last press reached the console, in emulated cycles.
int64_t input_pressed_at[BUTTONS];

// A release that comes before the console has run a whole frame with the button
// held waits: press and release within one poll would otherwise never be seen.
// While paused nothing runs, and nothing waits.
bool input_release_waits(const SDL_Event &event) {
    if (event.type != SDL_KEYUP || paused) return false;
    const KeyBinding *b = input_binding(event.key.keysym.sym);
    return b && b->action == KEY_BUTTON && machine_time - input_pressed_at[b->target] < FRAME_CYCLES;
}

void input_toggle_pause() {
    paused = paused ? 0 : 1;
    SDL_WM_SetCaption(paused ? "quenrix - paused" : "quenrix", nullptr);
}

}  // namespace

void input_poll_events() {
    SDL_Event event;
    SDL_PumpEvents();
    // A waiting release stays first in the queue, and the events after it too, in order.
    while (SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) > 0) {
        if (input_release_waits(event)) break;
        SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_ALLEVENTS);
        switch (event.type) {
        case SDL_KEYDOWN: input_key_down(event.key.keysym); break;
        case SDL_KEYUP: input_key_up(event.key.keysym); break;
        case SDL_QUIT: host_quit(0);
        default: break;
        }
    }
}

void input_key_down(const SDL_keysym &key) {
    const KeyBinding *b = input_binding(key.sym);
    if (!b) return;
    switch (b->action) {
    case KEY_QUIT: host_quit(0);
    case KEY_BUTTON:
        psg_set(PSG_BUTTONS, static_cast<uint8_t>(psg_get(PSG_BUTTONS) & ~(1u << b->target)));
        input_pressed_at[b->target] = machine_time;
        break;
    case KEY_AXIS: joy_axis[b->target] = b->press; break;
    case KEY_RESET:
    case KEY_PAUSE: break;
    }
}

void input_key_up(const SDL_keysym &key) {
    const KeyBinding *b = input_binding(key.sym);
    if (!b) return;
    switch (b->action) {
    case KEY_QUIT: break;
    case KEY_BUTTON:
        psg_set(PSG_BUTTONS, static_cast<uint8_t>(psg_get(PSG_BUTTONS) | (1u << b->target)));
        break;
    case KEY_AXIS: joy_axis[b->target] = JOY_CENTRE; break;
    case KEY_RESET: machine_reset(); break;
    case KEY_PAUSE: input_toggle_pause(); break;
    }
}
