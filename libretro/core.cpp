// quenrix as a libretro core: the frontend calls retro_run once per console frame
// (50,000 cycles, 30 a second); the core runs the machine to the next frame boundary,
// draws the display list into its frame buffer and hands over the frame's sound.
#include <libretro.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/builtin_rom.h"
#include "host/loader.h"
#include "host/version.h"
#include "libretro/core.h"
#include "libretro/options.h"
#include "libretro/raster.h"
#include "machine/console.h"
#include "machine/vector.h"

namespace {

// The frontend's callbacks, handed over through the retro_set_ functions below and kept until they
// are set again. log_printf may stay null, in which case core_log writes to standard error.
retro_environment_t environment;
retro_video_refresh_t video_refresh;
retro_audio_sample_batch_t audio_batch;
retro_input_poll_t input_poll;
retro_input_state_t input_state;
retro_log_printf_t log_printf;

LibretroOptions core_options;
Raster core_raster;
// Filled by core_capture_frame while the machine runs and read by raster_draw after machine_run
// has returned, so drawing works on this copy and not on the machine's own list.
Vector core_frame[VECTOR_CAPACITY];  // the display list of the frame last drawn
int32_t core_frame_count;
// Cleared by retro_run before it runs the machine and set by the render hook. A run that ends
// before the boundary leaves it false, and the loop there asks for the remaining cycles.
bool core_frame_drawn;

// The text is formatted here because the frontend's log function takes arguments, not a va_list.
// Anything past 511 characters is cut off.
void core_log(retro_log_level level, const char *format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (log_printf)
        log_printf(level, "[quenrix] %s\n", line);
    else
        std::fprintf(stderr, "[quenrix] %s\n", line);
}

// What the player should see on screen as well as in the log.
void core_tell(const char *text) {
    // The duration is counted in frames: 180 at 30 a second is six seconds.
    retro_message message{text, 180};
    if (environment) environment(RETRO_ENVIRONMENT_SET_MESSAGE, &message);
}

// The machine's render hook while a game is loaded. The count is capped at VECTOR_CAPACITY so that
// the copy stays within core_frame.
void core_capture_frame() {
    core_frame_count = vector_count < VECTOR_CAPACITY ? vector_count : VECTOR_CAPACITY;
    std::memcpy(core_frame, vector_current, sizeof(Vector) * size_t(core_frame_count));
    core_frame_drawn = true;
}

void core_apply_options() {
    LibretroOptions next = libretro_options_read(environment);
    // Compared before core_options is overwritten, since the old values are needed to see what
    // changed.
    const bool resized = next.width != core_options.width || next.height != core_options.height;
    const bool glow_changed = next.look.glow != core_options.look.glow;
    core_options = next;
    // The empty test catches the first call after retro_init: options equal to the defaults count
    // as no change, yet there is no pixel buffer to draw into.
    if (resized || glow_changed || core_raster.pixels.empty())
        raster_resize(core_raster, core_options.width, core_options.height);
    // The frontend learned the size from retro_get_system_av_info, so a later change has to be
    // announced. The aspect ratio stays 330 : 410 whatever the pixel size.
    if (resized) {
        retro_game_geometry geometry{};
        geometry.base_width = unsigned(core_options.width);
        geometry.base_height = unsigned(core_options.height);
        geometry.max_width = LIBRETRO_MAX_WIDTH;
        geometry.max_height = LIBRETRO_MAX_HEIGHT;
        geometry.aspect_ratio = float(LIBRETRO_ASPECT_WIDTH) / float(LIBRETRO_ASPECT_HEIGHT);
        environment(RETRO_ENVIRONMENT_SET_GEOMETRY, &geometry);
    }
}

// A load that failed: its message, as the window prints it, in the log and on screen.
void core_report(const LoadResult &result) {
    char text[1024] = {};
    // One byte less than the array, so that the last byte keeps its zero and even a message that
    // fills the stream is terminated.
    FILE *f = fmemopen(text, sizeof text - 1, "w");
    if (!f) return;
    host_print_load_error(f, result);
    // Closing flushes the stream; only then is the whole message in text.
    std::fclose(f);
    // The message's lines as one.
    for (char *c = text; *c; c++)
        if (*c == '\n') *c = c[1] ? ' ' : '\0';
    core_log(RETRO_LOG_ERROR, "%s", text);
    core_tell(text);
}

// The system ROM file a player put in the frontend's system folder, checked as the
// window's -b option checks its file.
bool core_load_system_rom() {
    const char *dir = nullptr;
    // The call can succeed and still give a null folder, so both are checked.
    if (!environment(RETRO_ENVIRONMENT_GET_SYSTEM_DIRECTORY, &dir) || !dir) {
        core_log(RETRO_LOG_ERROR, "The frontend has no system folder for %s.", LIBRETRO_SYSTEM_ROM_NAME);
        return false;
    }
    const std::string path = std::string(dir) + "/" + LIBRETRO_SYSTEM_ROM_NAME;
    const LoadResult result = host_load_bios(path.c_str());
    if (result.error != LOAD_OK) {
        core_report(result);
        return false;
    }
    core_log(RETRO_LOG_INFO, "System ROM: %s", path.c_str());
    return true;
}

}  // namespace

RETRO_API unsigned retro_api_version() { return RETRO_API_VERSION; }

RETRO_API void retro_set_environment(retro_environment_t cb) {
    environment = cb;
    // A null game is accepted: retro_load_game then leaves the cartridge area zeroed and starts on
    // the system ROM alone.
    bool no_game = true;
    cb(RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME, &no_game);
    libretro_options_declare(cb);
    retro_log_callback logging{};
    log_printf = cb(RETRO_ENVIRONMENT_GET_LOG_INTERFACE, &logging) ? logging.log : nullptr;
}

RETRO_API void retro_set_video_refresh(retro_video_refresh_t cb) { video_refresh = cb; }
// Unused, because libretro_audio_frame delivers the sound in batches.
RETRO_API void retro_set_audio_sample(retro_audio_sample_t) {}
RETRO_API void retro_set_audio_sample_batch(retro_audio_sample_batch_t cb) { audio_batch = cb; }
RETRO_API void retro_set_input_poll(retro_input_poll_t cb) { input_poll = cb; }
RETRO_API void retro_set_input_state(retro_input_state_t cb) { input_state = cb; }

RETRO_API void retro_init() {
    core_options = libretro_options_default();
    core_raster = Raster{};
    core_frame_count = 0;
    libretro_audio_reset();
}

RETRO_API void retro_deinit() {
    core_raster = Raster{};
    // Without this the machine would keep a pointer into the core after the frontend is done with
    // it.
    machine_render_hook = nullptr;
}

RETRO_API void retro_get_system_info(retro_system_info *info) {
    std::memset(info, 0, sizeof *info);
    info->library_name = "quenrix";
    info->library_version = QUENRIX_VERSION_NUMBER;
    info->valid_extensions = "bin|vec";
    // The frontend passes a path instead of the file's contents, as host_load_cartridge opens the
    // file itself.
    info->need_fullpath = true;
    info->block_extract = false;
}

RETRO_API void retro_get_system_av_info(retro_system_av_info *info) {
    std::memset(info, 0, sizeof *info);
    info->geometry.base_width = unsigned(core_options.width);
    info->geometry.base_height = unsigned(core_options.height);
    info->geometry.max_width = LIBRETRO_MAX_WIDTH;
    info->geometry.max_height = LIBRETRO_MAX_HEIGHT;
    info->geometry.aspect_ratio = float(LIBRETRO_ASPECT_WIDTH) / float(LIBRETRO_ASPECT_HEIGHT);
    info->timing.fps = LIBRETRO_FRAMES_PER_SECOND;
    info->timing.sample_rate = LIBRETRO_SAMPLE_RATE;
}

RETRO_API void retro_set_controller_port_device(unsigned, unsigned) {}

RETRO_API bool retro_load_game(const retro_game_info *game) {
    retro_pixel_format format = RETRO_PIXEL_FORMAT_XRGB8888;
    if (!environment(RETRO_ENVIRONMENT_SET_PIXEL_FORMAT, &format)) {
        core_log(RETRO_LOG_ERROR, "The frontend cannot take 32-bit pixels.");
        return false;
    }
    libretro_input_describe(environment);
    core_apply_options();

    // Both images are put back to a known state first, so nothing of an earlier game or system ROM
    // remains when this load brings none of its own.
    std::memcpy(system_rom, builtin_rom, SYSTEM_ROM_SIZE);
    std::memset(cartridge_rom, 0, CARTRIDGE_ROM_SIZE);
    if (core_options.system_rom_file && !core_load_system_rom()) return false;
    if (game && game->path) {
        const LoadResult result = host_load_cartridge(game->path);
        if (result.error != LOAD_OK) {
            core_report(result);
            return false;
        }
        core_log(RETRO_LOG_INFO, "Cartridge: %s", game->path);
    }
    // Reached only when every requested image has loaded. The reset follows the images so that the
    // machine starts on the new ones.
    machine_render_hook = core_capture_frame;
    machine_reset();
    libretro_audio_reset();
    return true;
}

RETRO_API bool retro_load_game_special(unsigned, const retro_game_info *, size_t) { return false; }

RETRO_API void retro_unload_game() { machine_render_hook = nullptr; }

RETRO_API unsigned retro_get_region() { return RETRO_REGION_NTSC; }

// The ROM images stay as loaded. Sound still waiting in the ring is dropped, and interpolation
// starts again from silence.
RETRO_API void retro_reset() {
    machine_reset();
    libretro_audio_reset();
}

RETRO_API void retro_run() {
    bool updated = false;
    // Applied before the frame is drawn, so a new size already holds for this frame's picture.
    if (environment(RETRO_ENVIRONMENT_GET_VARIABLE_UPDATE, &updated) && updated) core_apply_options();

    // Polling comes first: it refreshes the state that libretro_input_apply reads, and the machine
    // then runs the frame with it.
    input_poll();
    libretro_input_apply(input_state);

    // The boundary falls after the instruction that crosses it, so a budget of the
    // cycles left plus one ends the run right after the frame is drawn.
    core_frame_drawn = false;
    while (!core_frame_drawn) machine_run(frame_countdown + 1);

    raster_draw(core_raster, core_frame, core_frame_count, core_options.look);
    // The last argument is the length of a row in bytes, four per pixel: a picture 330 wide has
    // rows of 1,320 bytes.
    video_refresh(core_raster.pixels.data(), unsigned(core_raster.width), unsigned(core_raster.height),
                  size_t(core_raster.width) * sizeof(uint32_t));
    libretro_audio_frame(audio_batch);
}

RETRO_API size_t retro_serialize_size() { return libretro_state_size(); }
RETRO_API bool retro_serialize(void *data, size_t size) { return libretro_state_save(data, size); }
// A refused state returns false to the frontend, with the reason in the log only, not on screen.
RETRO_API bool retro_unserialize(const void *data, size_t size) {
    std::string error;
    if (libretro_state_load(data, size, error)) return true;
    core_log(RETRO_LOG_ERROR, "%s", error.c_str());
    return false;
}

RETRO_API void retro_cheat_reset() {}
RETRO_API void retro_cheat_set(unsigned, bool, const char *) {}

// This and the size below answer for the same id, so a null pointer always goes with a size of 0.
RETRO_API void *retro_get_memory_data(unsigned id) { return id == RETRO_MEMORY_SYSTEM_RAM ? ram : nullptr; }
RETRO_API size_t retro_get_memory_size(unsigned id) { return id == RETRO_MEMORY_SYSTEM_RAM ? RAM_SIZE : 0; }
