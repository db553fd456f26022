// How fast the window draws, plain and with the glow: the real renderer in the
// default window (or another -x, -y), fed by the console running a cartridge (the built-in ROM's own
// screen without one). Only the time inside the renderer counts, buffer swap
// included; it prints one "name value" a line.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "data/builtin_rom.h"
#include "display/video.h"
#include "host/loader.h"
#include "host/options.h"
#include "machine/console.h"
#include "machine/vector.h"

namespace {

constexpr int WARM_UP_FRAMES = 200;  // past the system ROM's title
constexpr int TIMED_FRAMES = 300;

double render_seconds;
int frames;
int64_t vectors;

void timed_render() {
    auto start = std::chrono::steady_clock::now();
    vectors += vector_count;
    video_render_frame();
    render_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    frames++;
}

void run_frames(int n) {
    const int until = frames + n;
    while (frames < until) machine_run(BURST_CYCLES);
}

void measure(const char *name) {
    render_seconds = 0;
    vectors = 0;
    frames = 0;
    run_frames(TIMED_FRAMES);
    std::printf("%s_fps %.1f\n", name, frames / render_seconds);
    std::printf("%s_ms_per_frame %.2f\n", name, 1000.0 * render_seconds / frames);
    std::printf("%s_vectors_per_frame %.0f\n", name, double(vectors) / frames);
}

}  // namespace

int main(int argc, char **argv) {
    std::memcpy(system_rom, builtin_rom, SYSTEM_ROM_SIZE);
    std::memset(cartridge_rom, 0, CARTRIDGE_ROM_SIZE);
    // quenrix's own options: a cartridge, a window size.
    host_parse_options(argc, argv, options);
    if (options.cartridge_path) host_load_cartridge(options.cartridge_path);
    video_init(options);
    machine_render_hook = timed_render;
    machine_reset();
    run_frames(WARM_UP_FRAMES);
    std::printf("window %dx%d\n", video.window_width, video.window_height);
    measure("plain");
    video_toggle_glow();
    measure("glow");
    SDL_Quit();
    return 0;
}
