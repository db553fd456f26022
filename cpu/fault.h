// The processor's fault reports (an op code that does not exist, an undefined
// indexed post-byte, an illegal TFR/EXG register code), kept from flooding the
// output: of each kind, the first few in a second are printed in full and the rest
// counted, the count printed with the next report after that second.
#pragma once
#include <cstdint>

enum CpuFault { CPU_FAULT_OPCODE, CPU_FAULT_POSTBYTE, CPU_FAULT_REGISTER, CPU_FAULT_KINDS };

constexpr int64_t CPU_FAULT_WINDOW_MS = 1000;
// Reports printed in full per kind and window, 5; tests that compare every report
// raise it.
extern int cpu_fault_shown;

// Prints the message (printf format) on standard output, or counts it. Either way a
// report is an effect: a loop that reports on every round is run, not counted.
[[gnu::format(printf, 2, 3)]] void cpu_fault(CpuFault kind, const char *format, ...);
// Prints the counts not yet printed; for the end of a run.
void cpu_fault_flush();
// Forgets every count and window, so that the next report of each kind is printed.
void cpu_fault_reset();
// Milliseconds of a steady clock; tests install their own.
extern int64_t (*cpu_fault_clock)();
