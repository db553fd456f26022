// The main loop: serve the events, run one 20 ms burst of the machine whenever one is
// due, and sleep until the next one is, waking every few milliseconds for the events.
// While R is held the bursts run the console backwards through the rewind ring;
// while Tab is held bursts follow each other with no sleep and only some of the
// frames are drawn.
#include <SDL.h>

#include <algorithm>

#include "display/input.h"
#include "display/video.h"
#include "host/host.h"
#include "host/pacing.h"
#include "host/rewind.h"
#include "host/slots.h"
#include "machine/console.h"

int paused;
bool host_rewinding;
bool host_fast_forward;

namespace {

// Fast-forward draws a frame when this much host time has passed since the last,
// and runs this long between two looks at the events.
constexpr uint32_t FAST_DRAW_MS = 20;
constexpr uint32_t FAST_SLICE_MS = 10;

bool recording = true;  // frame boundaries go into the rewind ring
uint32_t last_draw;

// Every frame boundary: the picture, then the state the next frame starts from.
void host_frame() {
    const uint32_t now = SDL_GetTicks();
    if (!host_fast_forward || now - last_draw >= FAST_DRAW_MS) {
        video_render_frame();
        last_draw = now;
    }
    if (recording) rewind_record();
}

// Back one frame, shown by running that frame once without recording it, then
// back at its start again.
void host_rewind_frame() {
    if (!rewind_back()) return;
    recording = false;
    machine_run(frame_countdown + 1);
    recording = true;
    rewind_restore();
}

// A burst's worth of emulated time backwards: a frame whenever 50,000 cycles are due.
void host_rewind_burst() {
    static int32_t owed;
    owed += BURST_CYCLES;
    for (; owed >= FRAME_CYCLES; owed -= FRAME_CYCLES) host_rewind_frame();
}

void host_fast_slice(int64_t &burst_end) {
    const uint32_t start = SDL_GetTicks();
    do machine_run(host_burst_cycles(burst_end, machine_time));
    while (SDL_GetTicks() - start < FAST_SLICE_MS);
}

}  // namespace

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
    case INPUT_SAVE_STATE: slot_save(); break;
    case INPUT_LOAD_STATE:
        if (slot_load()) input_sync_held();
        break;
    case INPUT_SLOT_DOWN: slot_select(-1); break;
    case INPUT_SLOT_UP: slot_select(1); break;
    case INPUT_REWIND: host_rewinding = true; break;
    // Leaving rewind: the console plays on with the keys held now.
    case INPUT_REWIND_END:
        host_rewinding = false;
        input_sync_held();
        break;
    case INPUT_FAST_FORWARD: host_fast_forward = true; break;
    case INPUT_FAST_FORWARD_END: host_fast_forward = false; break;
    }
}

void host_main_loop() {
    machine_render_hook = host_frame;
    rewind_reset();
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
        if (host_fast_forward && !host_rewinding) {
            host_fast_slice(burst_end);
            host_pacing_start(pacing, SDL_GetTicks());
            continue;
        }
        const uint32_t now = SDL_GetTicks();
        if (host_burst_due(pacing, now)) {
            if (host_rewinding)
                host_rewind_burst();
            else
                machine_run(host_burst_cycles(burst_end, machine_time));
            continue;
        }
        SDL_Delay(std::min(host_pacing_wait(pacing, now), EVENT_POLL_MS));
    }
}
