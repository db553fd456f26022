// The main loop: serve the events, run one 20 ms burst of the machine whenever one is
// due, and sleep until the next one is, waking every few milliseconds for the events.
#include <SDL.h>

#include <algorithm>

#include "display/input.h"
#include "display/video.h"
#include "host/host.h"
#include "host/pacing.h"
#include "machine/memory.h"
#include "machine/scheduler.h"

int paused;

// Longest sleep between two looks at the event queue: keys reach the console within
// a few milliseconds, paused or not.
constexpr uint32_t EVENT_POLL_MS = 5;
constexpr uint32_t PAUSED_POLL_MS = 10;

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
    Pacing pacing;
    host_pacing_start(pacing, SDL_GetTicks());
    int64_t burst_end = machine_time;
    for (;;) {
        while (InputAction action = input_poll_events()) host_act(action);
        if (paused) {
            SDL_Delay(PAUSED_POLL_MS);
            // Resuming runs a burst at once and times the next ones from there.
            host_pacing_start(pacing, SDL_GetTicks());
            continue;
        }
        const uint32_t now = SDL_GetTicks();
        if (host_burst_due(pacing, now)) {
            machine_run(host_burst_cycles(burst_end, machine_time));
            continue;
        }
        SDL_Delay(std::min(host_pacing_wait(pacing, now), EVENT_POLL_MS));
    }
}
