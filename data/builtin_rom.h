// The built-in system ROM image, mapped at 0xE000-0xFFFF when no -b file is given.
#pragma once
#include <cstdint>

constexpr int BUILTIN_ROM_SIZE = 8192;
extern const uint8_t builtin_rom[BUILTIN_ROM_SIZE];
