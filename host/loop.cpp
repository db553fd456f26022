// The main loop: serve the events, and run one 20 ms burst of the machine whenever
// more than 20 ms of host time have passed since the last one began. It never sleeps
// and never catches up lost time.
#include <SDL.h>

#include "display/input.h"
#include "display/video.h"
#include "host/host.h"
#include "host/pacing.h"
#include "machine/memory.h"
#include "machine/scheduler.h"

int paused;

void host_act(int action) {
    switch (static_cast<InputAction>(action)) {
    case INPUT_NONE: break;
    case INPUT_QUIT: host_quit(0);
    case INPUT_RESET: machine_reset(); break;
    case INPUT_PAUSE:
        paused = paused ? 0 : 1;
        SDL_WM_SetCaption(paused ? "quenrix - paused" : "quenrix", nullptr);
        break;
    case INPUT_FULLSCREEN: video_toggle_fullscreen(); break;
    case INPUT_GLOW: video_toggle_glow(); break;
    case INPUT_SCREENSHOT: host_screenshot(); break;
    }
}

void host_main_loop() {
    uint32_t last = SDL_GetTicks();
    for (;;) {
        while (InputAction action = input_poll_events()) host_act(action);
        if (paused) continue;
        uint32_t now = SDL_GetTicks();
        if (host_burst_due(now, last)) {
            last = now;
            machine_run(BURST_CYCLES);
        }
    }
}
