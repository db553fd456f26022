// The keyboard as the two controllers, plus the keys that ask something of the
// program, which the host acts on.
//
//   A S D F  -> pad 1 buttons 1-4       arrows   -> pad 1 joystick
//   1 2 3 4  -> pad 2 buttons 1-4       I J K L  -> pad 2 joystick (up, left, down, right)
//   Esc      -> quit                    Backspace -> reset, on release
//   P        -> pause or resume, on release
//   F11, Alt+Enter -> fullscreen        G -> the screen's glow      F12 -> screenshot
//   F5 F8    -> save to, load from the current state slot; F6 F7 choose the slot
//   R        -> run backwards while held  Tab -> run as fast as the host can while held
#pragma once
#include <SDL.h>

enum InputAction {
    INPUT_NONE,
    INPUT_QUIT,
    INPUT_RESET,
    INPUT_PAUSE,
    INPUT_FULLSCREEN,
    INPUT_GLOW,
    INPUT_SCREENSHOT,
    INPUT_SAVE_STATE,
    INPUT_LOAD_STATE,
    INPUT_SLOT_DOWN,
    INPUT_SLOT_UP,
    INPUT_REWIND,
    INPUT_REWIND_END,
    INPUT_FAST_FORWARD,
    INPUT_FAST_FORWARD_END,
};

// Handles pending events until one asks for an action, and returns it; INPUT_NONE
// once the queue is empty. The controllers change here, the host does the rest.
InputAction input_poll_events();
InputAction input_key_down(const SDL_keysym &key);
InputAction input_key_up(const SDL_keysym &key);
// After a state is loaded: the controllers as the keys held at this moment say,
// not as they were when the state was saved.
void input_sync_held();
