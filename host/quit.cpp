// The one way out of the windowed program.
#include <IL/il.h>
#include <SDL.h>

#include <cstdlib>

#include "cpu/fault.h"
#include "host/host.h"

bool host_sdl_started;
bool host_il_started;

void host_quit(int status) {
    // Fault reports still held by the flood limit are counted at the end.
    cpu_fault_flush();
    if (host_il_started) ilShutDown();
    if (host_sdl_started) SDL_Quit();
    std::exit(status);
}
