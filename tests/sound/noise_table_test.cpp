#include <gtest/gtest.h>

#include <cmath>

#include "data/noise_table.h"

TEST(NoiseTable, EveryByteValueAboutEquallyOften) {
    int count[256] = {};
    for (uint32_t i = 0; i < noise_length; i++) count[noise_table[i]]++;
    for (int v = 0; v < 256; v++) {
        EXPECT_GE(count[v], 231) << "value " << v;
        EXPECT_LE(count[v], 252) << "value " << v;
    }
}

// Neighbours at distance 1 to 3 show no linear correlation, and an equal pair of
// neighbours is as rare as chance makes it (1 in 256).
TEST(NoiseTable, NeighboursUncorrelated) {
    double mean = 0;
    for (uint32_t i = 0; i < noise_length; i++) mean += noise_table[i];
    mean /= noise_length;
    double var = 0;
    for (uint32_t i = 0; i < noise_length; i++) var += (noise_table[i] - mean) * (noise_table[i] - mean);
    for (uint32_t lag = 1; lag <= 3; lag++) {
        double cov = 0;
        int equal = 0;
        for (uint32_t i = 0; i + lag < noise_length; i++) {
            cov += (noise_table[i] - mean) * (noise_table[i + lag] - mean);
            equal += noise_table[i] == noise_table[i + lag];
        }
        double r = cov / var;
        // Four standard errors of r for this length: 4 / sqrt(61,832) = 0.016.
        EXPECT_LT(std::fabs(r), 0.016) << "lag " << lag;
        EXPECT_GT(equal, 180) << "lag " << lag;
        EXPECT_LT(equal, 305) << "lag " << lag;
    }
}

// The table is not a ramp or a short repeating pattern: the first bytes differ
// from the bytes one period of any small length later.
TEST(NoiseTable, NoShortPeriod) {
    for (uint32_t period = 1; period <= 4096; period *= 2) {
        int same = 0;
        for (uint32_t i = 0; i < 1000; i++) same += noise_table[i] == noise_table[i + period];
        EXPECT_LT(same, 20) << "period " << period;
    }
}
