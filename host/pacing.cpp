#include "host/pacing.h"

bool host_burst_due(uint32_t now, uint32_t last) {
    int32_t d = int32_t(now - last);
    return d > 20 || d < -20;
}
