// Stub until the keyboard lands.
#include "display/input.h"

void input_poll_events() {}
void input_key_down(const SDL_keysym &) {}
void input_key_up(const SDL_keysym &) {}
