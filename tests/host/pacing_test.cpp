#include <gtest/gtest.h>

#include <cstdint>

#include "host/pacing.h"

struct PacingCase {
    const char *what;
    uint32_t now, last;
    bool due;
};

const PacingCase kPacing[] = {
    {"no time passed", 1000, 1000, false},
    {"exactly 20 ms is not enough", 1020, 1000, false},
    {"21 ms starts a burst", 1021, 1000, true},
    {"a long stall still gives one burst", 90000, 1000, true},
    {"clock 30 ms back starts a burst", 970, 1000, true},
    {"clock 20 ms back does not", 980, 1000, false},
    {"clock 21 ms back does", 979, 1000, true},
    {"wrap of the 32-bit tick count, 21 ms", 5, 0xFFFFFFF0u, true},
    {"wrap of the 32-bit tick count, 20 ms", 4, 0xFFFFFFF0u, false},
    {"half the tick range apart", 0x80000000u, 0, true},
};

TEST(Pacing, BurstDueOnlyBeyond20ms) {
    for (const PacingCase &c : kPacing) {
        EXPECT_EQ(host_burst_due(c.now, c.last), c.due)
            << c.what << ": now " << c.now << ", last " << c.last << ", expected " << c.due;
    }
}
