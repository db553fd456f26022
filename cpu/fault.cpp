// Fault reports, at most cpu_fault_shown of a kind in full per window of
// CPU_FAULT_WINDOW_MS, then one line with the count of the rest.
#include "cpu/fault.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>

#include "cpu/cpu.h"

namespace {

struct FaultWindow {
    bool open;
    int64_t start;  // clock reading at the window's first report
    int shown;      // reports printed in full in this window
    int64_t held;   // reports counted but not printed
};

FaultWindow windows[CPU_FAULT_KINDS];

const char *const kind_names[CPU_FAULT_KINDS] = {"unknown op codes", "undefined post-bytes",
                                                 "illegal exgtfr regs"};

int64_t steady_ms() {
    auto t = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(t).count();
}

void print_held(int kind) {
    FaultWindow &w = windows[kind];
    if (w.held == 0) return;
    std::printf("%lld more %s\n", (long long)w.held, kind_names[kind]);
    w.held = 0;
}

}  // namespace

int64_t (*cpu_fault_clock)() = steady_ms;
int cpu_fault_shown = 5;

void cpu_fault(CpuFault kind, const char *format, ...) {
    cpu_side_effects = 1;
    FaultWindow &w = windows[kind];
    int64_t now = cpu_fault_clock();
    if (!w.open || now - w.start >= CPU_FAULT_WINDOW_MS) {
        print_held(kind);
        w = FaultWindow{true, now, 0, 0};
    }
    if (w.shown >= cpu_fault_shown) {
        w.held++;
        return;
    }
    w.shown++;
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
}

void cpu_fault_flush() {
    for (int kind = 0; kind < CPU_FAULT_KINDS; kind++) print_held(kind);
    std::fflush(stdout);
}

void cpu_fault_reset() {
    for (FaultWindow &w : windows) w = FaultWindow{};
}
