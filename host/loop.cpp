// The main loop: serve the events, and run one 20 ms burst of the machine whenever
// more than 20 ms of host time have passed since the last one began. It never sleeps
// and never catches up lost time.
#include <SDL.h>

#include "display/input.h"
#include "host/host.h"
#include "host/pacing.h"
#include "machine/console.h"

int paused;

void host_main_loop() {
    uint32_t last = SDL_GetTicks();
    for (;;) {
        input_poll_events();
        if (paused) continue;
        uint32_t now = SDL_GetTicks();
        if (host_burst_due(now, last)) {
            last = now;
            machine_run(BURST_CYCLES);
        }
    }
}
