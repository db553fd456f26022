// The keyboard as the controller, plus quit, reset and pause.
//
//   A S D F  -> buttons 1-4: bits 0-3 of sound-chip register 14, 0 while held
//   arrows   -> joy_axis 0 (left 0, right 255) and 1 (down 0, up 255), centre 128
//   Esc      -> quit, status 0        Backspace -> machine reset, on release
//   P        -> pause or resume, on release
//   F5 F8    -> save to, load from the current state slot; F6 F7 choose the slot
//   R        -> run backwards while held      Tab -> run as fast as the host can while held
#pragma once
#include <SDL.h>

void input_poll_events();
void input_key_down(const SDL_keysym &key);
void input_key_up(const SDL_keysym &key);
// The buttons and the joystick as the keys held at this moment say.
void input_sync_held();
