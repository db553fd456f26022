// When the main loop runs its next burst of emulation: one every 20 ms of host time,
// each timed from when the previous one was due, so the console keeps its own clock.
#pragma once
#include <cstdint>

constexpr uint32_t BURST_MS = 20;  // a burst of 30,000 cycles is 20 ms of the console
// Further behind than this (a stall, a slow host, a debugger) the loop starts timing
// again from now instead of running the missed bursts back to back.
constexpr uint32_t PACING_STALL_MS = 100;

struct Pacing {
    uint32_t due;  // host tick (ms) at which the next burst is due
};

// The next burst is due at once.
void host_pacing_start(Pacing &p, uint32_t now);
// True when a burst is due at tick now; the next one is then set 20 ms later. The
// tick count may wrap: differences are taken modulo 2^32.
bool host_burst_due(Pacing &p, uint32_t now);
// Milliseconds from now until the next burst is due; 0 when it is due.
uint32_t host_pacing_wait(const Pacing &p, uint32_t now);

// The cycles to ask of the next burst, given the emulated cycle the machine stands at.
// A burst ends after the instruction that reaches its budget, a few cycles late; the
// next one is that much shorter, so that the bursts keep exactly to 30,000 cycles each
// and the console's clock to the host's. `burst_end` is where the last burst was to end.
int32_t host_burst_cycles(int64_t &burst_end, int64_t machine_now);
