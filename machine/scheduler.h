// The emulation scheduler: whole CPU instructions interleaved with per-cycle steps
// of the VIA and the beam, cut into frames of 50,000 cycles.
#pragma once
#include <cstdint>

constexpr int32_t FRAME_CYCLES = 50000;
constexpr int32_t BURST_CYCLES = 30000;

extern int32_t frame_countdown;  // cycles left until the next frame boundary
extern int64_t machine_frames;   // frame boundaries passed since the last reset
// Emulated cycles since the program started that the VIA and the beam have been
// stepped through (a reset does not restart it): the time of the sound chip's writes.
extern int64_t machine_time;

// The renderer called at every frame boundary, before the list's frame ends. The
// window installs video_render_frame; tests and tools install their own. May be null.
extern void (*machine_render_hook)();

// Runs at least that many cycles (up to the end of the instruction that reaches
// them); the sound chip's output is made up to the end.
void machine_run(int32_t cycles);

// Inside machine_run the VIA and the beam may lag behind the processor by a stretch
// of cycles in which nothing happens but counting down and moving. A VIA access that
// reads a counter or changes anything calls machine_catch_up first: it steps them up
// to the start of the current instruction's cycles. One that changes anything calls
// machine_recheck after: it looks for the quiet stretch again from the state the
// access has left, and ends the processor's run if the IRQ line has changed.
void machine_catch_up();
void machine_recheck();
