// The scheduler: one CPU instruction, then its cycles for the VIA and the beam.
// An instruction's bus accesses all happen before its cycles are stepped, so a
// register write takes effect from the first cycle of the writing instruction.
#include "machine/scheduler.h"

#include "cpu/cpu.h"
#include "machine/beam.h"
#include "machine/vector.h"
#include "machine/via.h"

int32_t frame_countdown = FRAME_CYCLES;
void (*machine_render_hook)();

void machine_run(int32_t cycles) {
    int32_t budget = cycles;
    while (budget > 0) {
        // The IRQ line is sampled once per step; FIRQ is not wired.
        const int n = cpu_step(via.ifr & IFR_IRQ, 0);
        for (int i = 0; i < n; i++) {
            via_step();
            beam_step();
            via_end_pulses();
        }
        budget -= n;
        frame_countdown -= n;
        // The boundary falls after the instruction that crossed it.
        if (frame_countdown < 0) {
            frame_countdown += FRAME_CYCLES;
            if (machine_render_hook) machine_render_hook();
            vector_frame_end();
        }
    }
}
