// A cartridge image of up to 32 KB, run for two emulated seconds on the built-in
// system ROM. After every step the frame counter is back in its range; at every
// frame boundary the display list holds at most its capacity, all of it on screen.
//
// The ROM's own start-up and title screen last about three seconds before it jumps
// into a cartridge, so the image then runs two more seconds from its first byte, the
// ROM still mapped: the image's bytes reach the processor as code, not only as a
// header for the ROM to read.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cpu/cpu.h"
#include "data/builtin_rom.h"
#include "machine/beam.h"
#include "machine/console.h"
#include "machine/vector.h"

namespace {

// Two seconds of the 1.5 MHz clock: 3,000,000 cycles, 60 frames of 50,000.
constexpr int kFrames = 60;
int frames;

[[noreturn]] void broken(const char *what, long value) {
    std::fprintf(stderr, "machine fuzz: %s (%ld) after %d frames\n", what, value, frames);
    std::abort();
}

void check_frame() {
    if (vector_count < 0 || vector_count > VECTOR_CAPACITY) broken("vector_count out of range", vector_count);
    for (int32_t i = 0; i < vector_count; i++) {
        const Vector &v = vector_current[i];
        if (!beam_inside(v.x0, v.y0) || !beam_inside(v.x1, v.y1)) broken("vector outside the display area", i);
        if (v.intensity > 127) broken("vector brightness above 127", v.intensity);
    }
    frames++;
}

// One step per call, so that the counter is seen after each one.
void run_two_seconds() {
    frames = 0;
    while (frames < kFrames) {
        machine_run(1);
        if (frame_countdown < 0 || frame_countdown > FRAME_CYCLES) broken("frame_countdown out of range", frame_countdown);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > size_t(CARTRIDGE_ROM_SIZE)) return -1;
    std::memcpy(system_rom, builtin_rom, SYSTEM_ROM_SIZE);
    std::memset(cartridge_rom, 0, sizeof cartridge_rom);
    if (size) std::memcpy(cartridge_rom, data, size);
    machine_render_hook = check_frame;

    machine_reset();
    run_two_seconds();

    machine_reset();
    cpu.pc = 0x0000;
    run_two_seconds();
    return 0;
}
