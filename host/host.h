// The program's spine: start-up, the paced main loop and the one way out.
#pragma once
#include <cstdint>

extern int paused;  // 1 while the P key has paused the emulation

[[noreturn]] void host_main(int argc, char **argv);
[[noreturn]] void host_main_loop();
// Shuts the image library and SDL down, then ends the process with status.
[[noreturn]] void host_quit(int status);
