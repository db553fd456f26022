// A tone's frequency in the 22,050 Hz stream, for the sound tests of every folder.
#pragma once
#include <cstddef>
#include <cstdint>

// From the tone's rising crossings of the midpoint 128, with the crossing times
// interpolated between samples; 0 when there are fewer than two.
inline double tone_hz(const uint8_t *s, size_t n) {
    double first = -1, last = -1;
    int rises = 0;
    for (size_t i = 1; i < n; i++) {
        const double a = s[i - 1] - 128.0, b = s[i] - 128.0;
        if (a < 0 && b >= 0) {
            const double at = double(i - 1) + (-a) / (b - a);
            if (first < 0) first = at;
            last = at;
            rises++;
        }
    }
    if (rises < 2) return 0;
    return (rises - 1) / ((last - first) / 22050.0);
}
