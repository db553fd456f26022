#include "host/pacing.h"

#include "machine/console.h"

void host_pacing_start(Pacing &p, uint32_t now) { p.due = now; }

bool host_burst_due(Pacing &p, uint32_t now) {
    const int32_t late = int32_t(now - p.due);
    if (late < 0) return false;
    p.due = late > int32_t(PACING_STALL_MS) ? now + BURST_MS : p.due + BURST_MS;
    return true;
}

uint32_t host_pacing_wait(const Pacing &p, uint32_t now) {
    const int32_t early = int32_t(p.due - now);
    return early > 0 ? uint32_t(early) : 0;
}

int32_t host_burst_cycles(int64_t &burst_end, int64_t machine_now) {
    // A first burst, or one after a jump of the machine's time, starts from where it stands.
    if (machine_now < burst_end - BURST_CYCLES || machine_now >= burst_end + BURST_CYCLES) burst_end = machine_now;
    burst_end += BURST_CYCLES;
    return int32_t(burst_end - machine_now);
}
