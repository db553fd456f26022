// Stub until the scheduler lands.
#include "machine/scheduler.h"
#include "cpu/cpu.h"

int32_t frame_countdown = FRAME_CYCLES;
void (*machine_render_hook)();
void machine_run(int32_t cycles) { while (cycles > 0) cycles -= cpu_step(0, 0) + 1; }
