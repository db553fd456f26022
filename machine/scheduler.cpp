// The scheduler: one CPU instruction, then its cycles for the VIA and the beam.
// An instruction's bus accesses all happen before its cycles are stepped, so a
// register write takes effect from the first cycle of the writing instruction.
//
// Most cycles change nothing that the processor or the display list can see: the
// timers count, the beam moves along a straight line. Such cycles are owed and
// settled in one go, at the latest before the instruction that would see them: an
// access to the VIA, the step after the cycle in which something happens (a timer's
// expiry raises IRQ, a shift changes BLANK, a segment ends), a frame boundary and
// the end of the call.
#include "machine/scheduler.h"

#include <algorithm>

#include "cpu/cpu.h"
#include "machine/beam.h"
#include "machine/beam_skip.h"
#include "machine/psg.h"
#include "machine/vector.h"
#include "machine/via.h"

int32_t frame_countdown = FRAME_CYCLES;
int64_t machine_frames;
int64_t machine_time;
void (*machine_render_hook)();

static int32_t machine_owed;   // cycles the processor has run that the VIA and beam have not
static int32_t machine_quiet;  // cycles from the settled state known to be quiet; -1 = not known
constexpr int32_t QUIET_NOT_KNOWN = -1;

static int32_t machine_quiet_cycles() { return std::min(via_quiet_cycles(), beam_quiet_cycles()); }

static void machine_know_quiet() {
    if (machine_quiet == QUIET_NOT_KNOWN) machine_quiet = machine_quiet_cycles();
}

// The owed cycles, each exactly as via_step, beam_step and via_end_pulses would make
// it: quiet stretches in one go, the cycle of an event on its own.
static void machine_settle_owed() {
    if (machine_owed == 0) return;
    int32_t owed = machine_owed;
    int32_t quiet = machine_quiet;
    machine_owed = 0;
    machine_time += owed;
    while (owed > 0) {
        if (quiet == QUIET_NOT_KNOWN) quiet = machine_quiet_cycles();
        if (quiet == 0) {
            via_step();
            beam_step();
            via_end_pulses();
            owed--;
            quiet = QUIET_NOT_KNOWN;
            continue;
        }
        const int32_t run = std::min(quiet, owed);
        via_skip(run);
        beam_skip(run);
        owed -= run;
        quiet -= run;
    }
    machine_quiet = quiet;
}

// The steps of the processor's current run that have finished are owed too.
void machine_catch_up() {
    machine_owed += cpu_run_cycles;
    machine_settle_owed();
    machine_owed = -cpu_run_cycles;
}

static int32_t machine_run_bound;  // the current run's end for the budget and the frame boundary
static int machine_run_irq;        // the IRQ line the current run was started with

// The processor may run on while its owed cycles stay quiet: up to the step that
// owes one more, or that ends the budget or crosses the frame boundary.
static void machine_bound_run() {
    const int64_t quiet_left = int64_t(machine_quiet) - machine_owed + 1;
    cpu_run_limit = int32_t(std::min<int64_t>(machine_run_bound, quiet_left));
}

void machine_recheck() {
    machine_quiet = machine_quiet_cycles();
    machine_bound_run();
    // The line is sampled once per step: a change is seen from the next one.
    if ((via.ifr & IFR_IRQ) != machine_run_irq) cpu_run_limit = 0;
}

void machine_run(int32_t cycles) {
    int32_t budget = cycles;
    // Anything may have changed the machine between calls.
    machine_quiet = QUIET_NOT_KNOWN;
    while (budget > 0) {
        // Until the run ends nothing that the scheduler does after a step can happen.
        // FIRQ is not wired.
        machine_know_quiet();
        machine_run_bound = std::min(budget, frame_countdown + 1);
        machine_run_irq = via.ifr & IFR_IRQ;
        machine_bound_run();
        const int32_t n = cpu_run(machine_run_irq, 0);
        machine_owed += n;
        machine_know_quiet();
        if (machine_owed > machine_quiet) machine_settle_owed();
        budget -= n;
        frame_countdown -= n;
        // The boundary falls after the instruction that crossed it.
        if (frame_countdown < 0) {
            machine_settle_owed();
            frame_countdown += FRAME_CYCLES;
            machine_frames++;
            if (machine_render_hook) machine_render_hook();
            vector_frame_end();
            machine_quiet = QUIET_NOT_KNOWN;
        }
    }
    machine_settle_owed();
    psg_sound_to(machine_time);
}
