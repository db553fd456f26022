// The keyboard as the controller, plus quit, reset and pause.
#pragma once
#include <SDL.h>

void input_poll_events();
void input_key_down(const SDL_keysym &key);
void input_key_up(const SDL_keysym &key);
