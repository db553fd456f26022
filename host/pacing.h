// When the main loop runs its next burst of emulation.
#pragma once
#include <cstdint>

// True when more than 20 ms lie between the two tick readings, either way round.
bool host_burst_due(uint32_t now, uint32_t last);
