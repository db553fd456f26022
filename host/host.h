// The program's spine: start-up, the paced main loop and the one way out.
#pragma once
#include <cstdint>

extern int paused;  // 1 while the P key has paused the emulation
extern bool host_rewinding;     // R held: the console runs backwards
extern bool host_fast_forward;  // Tab held: the console runs as fast as the host can

// What start-up has brought up so far; host_quit shuts down only that, since it is
// also reached from option errors and -h, before either library has started.
extern bool host_sdl_started;
extern bool host_il_started;

[[noreturn]] void host_main(int argc, char **argv);
[[noreturn]] void host_main_loop();
// Does what a key asked of the program (an InputAction of display/input.h).
void host_act(int action);
// The window's picture into the next free quenrix-NNNN.png of the working directory,
// with one progress line naming it.
void host_screenshot();
// The picture beside a cartridge that shares its base name (game.png or game.jpg
// beside game.bin), or null when there is none. The name lives until the next call.
const char *host_overlay_beside(const char *cartridge_path);
// Shuts the image library and SDL down, then ends the process with status.
[[noreturn]] void host_quit(int status);
