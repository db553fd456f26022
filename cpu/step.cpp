// Stub until the instruction step lands.
#include "cpu/cpu.h"

int cpu_step(int, int) { return 1; }
