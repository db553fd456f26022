#include "host/pacing.h"

bool host_burst_due(uint32_t now, uint32_t last) {
    // The difference is taken modulo 2^32 and read as signed, so a clock that wraps
    // still gives the small true distance; comparing both ways avoids abs(INT32_MIN).
    int32_t d = int32_t(now - last);
    return d > 20 || d < -20;
}
