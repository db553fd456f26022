// The noise source: every byte value 0..255 the same number of times (241 or 242),
// in an order shuffled at compile time from a fixed seed, so neighbours are
// uncorrelated and every build holds the same bytes.
#include "data/noise_table.h"

namespace {

// SplitMix64: a small, well-mixed generator that a constant expression can run.
constexpr uint64_t noise_next(uint64_t &state) {
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

struct NoiseBytes {
    uint8_t bytes[noise_length];
};

constexpr NoiseBytes noise_generate() {
    NoiseBytes table{};
    for (uint32_t i = 0; i < noise_length; i++) table.bytes[i] = static_cast<uint8_t>(i);
    uint64_t state = 0x5155454E52495831ull;
    // Fisher-Yates: every order of the bytes is equally likely.
    for (uint32_t i = noise_length - 1; i > 0; i--) {
        uint32_t j = static_cast<uint32_t>(noise_next(state) % (i + 1));
        uint8_t t = table.bytes[i];
        table.bytes[i] = table.bytes[j];
        table.bytes[j] = t;
    }
    return table;
}

constexpr NoiseBytes noise_bytes = noise_generate();

}  // namespace

const uint8_t (&noise_table)[noise_length] = noise_bytes.bytes;
