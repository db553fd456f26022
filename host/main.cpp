// Start-up: memories, command line, window, image library, images, sound, machine,
// in that order; any failing step ends the program with its own message.
#include <IL/il.h>
#include <IL/ilu.h>
#include <IL/ilut.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/builtin_rom.h"
#include "display/gamepad.h"
#include "display/overlay.h"
#include "display/video.h"
#include "host/host.h"
#include "host/loader.h"
#include "host/options.h"
#include "machine/console.h"
#include "sound/audio.h"
#include "sound/audio_ring.h"

namespace {

// Progress lines are flushed at once so that they appear before a slow step, also
// when standard output is a pipe.
void progress(const char *line) {
    std::fputs(line, stdout);
    std::fflush(stdout);
}

// The device is opened without an obtained format, so SDL converts to it whatever the
// device takes: the stream is always 22,050 Hz unsigned 8-bit mono.
void open_audio() {
    SDL_AudioSpec desired{};
    desired.freq = AUDIO_RATE;
    desired.format = AUDIO_U8;
    desired.channels = 1;
    desired.samples = AUDIO_BUFFER_SAMPLES;
    desired.callback = audio_callback;
    desired.userdata = nullptr;
    if (SDL_OpenAudio(&desired, nullptr) < 0) {
        std::fprintf(stderr, "Couldn't open audio: %s\n", SDL_GetError());
        std::exit(-1);
    }
    // One buffer of silence ahead: the device's request and the burst that fills the
    // ring come at unrelated moments of each 20 ms, so the device never waits for one.
    audio_ring_clear();
    audio_ring_limit = AUDIO_LATENCY_LIMIT;
    uint8_t silence[AUDIO_BUFFER_SAMPLES];
    std::memset(silence, AUDIO_SILENCE, sizeof silence);
    audio_ring_put(silence, AUDIO_BUFFER_SAMPLES);
}

// A failed load ends the program with the loader's message.
void check_load(const LoadResult &r) {
    if (r.error == LOAD_OK) return;
    host_print_load_error(stderr, r);
    host_quit(1);
}

}  // namespace

void host_main(int argc, char **argv) {
    static_assert(BUILTIN_ROM_SIZE == SYSTEM_ROM_SIZE);
    std::memcpy(system_rom, builtin_rom, SYSTEM_ROM_SIZE);
    std::memset(cartridge_rom, 0, CARTRIDGE_ROM_SIZE);
    host_parse_options(argc, argv, options);

    // Without -o, a picture named like the cartridge beside it is the overlay.
    if (!options.overlay_path && options.cartridge_path)
        options.overlay_path = host_overlay_beside(options.cartridge_path);

    progress("Initializing SDL\n");
    video_init(options);
    SDL_WM_SetCaption("quenrix", nullptr);
    gamepad_open();

    // The image library's OpenGL binding needs the window's context, opened above.
    progress("Initializing DevIL\n");
    host_il_started = true;
    ilInit();
    iluInit();
    ilutInit();
    ilutRenderer(ILUT_OPENGL);

    if (options.bios_path) check_load(host_load_bios(options.bios_path));
    if (options.cartridge_path) check_load(host_load_cartridge(options.cartridge_path));
    if (options.overlay_path) {
        progress("Loading overlay (this may take a while)\n");
        overlay_load(options.overlay_path);
    }

    // The audio thread starts here, before the machine's reset: it plays the ring's
    // silence until the first burst has filled it.
    open_audio();
    SDL_PauseAudio(0);
    progress("Done\n");

    machine_reset();
    paused = 0;
    host_main_loop();
}
