// The noise source of the synthesis: constant, uniformly distributed random bytes.
#pragma once
#include <cstdint>

constexpr uint32_t noise_length = 61832;
extern const uint8_t (&noise_table)[noise_length];
