// A small libretro frontend: loads quenrix_libretro.so with dlopen, as RetroArch
// does, and checks what the core hands over: the picture, the sound, the pads, the
// save states and repeated start-ups.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <libretro.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The core's entry points, looked up by name at run time. dlsym knows nothing of types, so each
// signature here has to agree with libretro.h; a wrong one would still compile.
struct Core {
    void *handle;
    void (*init)();
    void (*deinit)();
    void (*set_environment)(retro_environment_t);
    void (*set_video_refresh)(retro_video_refresh_t);
    void (*set_audio_sample)(retro_audio_sample_t);
    void (*set_audio_sample_batch)(retro_audio_sample_batch_t);
    void (*set_input_poll)(retro_input_poll_t);
    void (*set_input_state)(retro_input_state_t);
    void (*get_system_info)(retro_system_info *);
    void (*get_system_av_info)(retro_system_av_info *);
    bool (*load_game)(const retro_game_info *);
    void (*unload_game)();
    void (*run)();
    size_t (*serialize_size)();
    bool (*serialize)(void *, size_t);
    bool (*unserialize)(const void *, size_t);
    void *(*get_memory_data)(unsigned);
};

// F is deduced from the Core member, which gives the cast its type. A failed ASSERT returns from
// bind alone, leaving that member null while the caller carries on.
template <typename F>
void bind(void *handle, F &f, const char *name) {
    f = reinterpret_cast<F>(dlsym(handle, name));
    ASSERT_NE(f, nullptr) << name;
}

Core core;

// What the frontend side holds: the options' values, the pads, the last picture and
// every sample since the last clear.
std::string system_dir;
// environment() hands the core pointers into these strings, so they hold only until the list is
// next changed.
std::vector<std::pair<std::string, std::string>> option_values;
// A test sets this after editing option_values during a run; environment() reports it once and
// clears it.
bool options_changed;
// Indexed by port, then by RETRO_DEVICE_ID_JOYPAD number; nonzero means held.
int16_t pad_buttons[2][16];
// Left stick only, indexed by port, then by axis.
int16_t pad_analog[2][2];
// Rows are packed without padding, whatever pitch the core used.
std::vector<uint32_t> picture;
unsigned picture_width, picture_height;
// Left and right samples alternate, so one sound frame takes two entries.
std::vector<int16_t> sound;

bool environment(unsigned cmd, void *data) {
    switch (cmd) {
    case RETRO_ENVIRONMENT_GET_SYSTEM_DIRECTORY:
        *static_cast<const char **>(data) = system_dir.c_str();
        return true;
    // Answers false for an option the test has not set, which leaves the core to its default. The
    // loop runs to the end, so the last of several equal keys would count.
    case RETRO_ENVIRONMENT_GET_VARIABLE: {
        auto *v = static_cast<retro_variable *>(data);
        v->value = nullptr;
        for (auto &[key, value] : option_values)
            if (key == v->key) v->value = value.c_str();
        return v->value != nullptr;
    }
    case RETRO_ENVIRONMENT_GET_VARIABLE_UPDATE:
        *static_cast<bool *>(data) = options_changed;
        // Cleared on reading, so one change is reported to the core once and not on each later
        // frame.
        options_changed = false;
        return true;
    case RETRO_ENVIRONMENT_SET_PIXEL_FORMAT:
        // Other formats are turned down because video() copies four bytes per pixel and
        // lit_pixels() masks off the colour bits of that layout.
        return *static_cast<retro_pixel_format *>(data) == RETRO_PIXEL_FORMAT_XRGB8888;
    // Accepted without being acted on; the picture size is taken from the video callback instead.
    case RETRO_ENVIRONMENT_SET_VARIABLES:
    case RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME:
    case RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS:
    case RETRO_ENVIRONMENT_SET_GEOMETRY:
    case RETRO_ENVIRONMENT_SET_MESSAGE:
        return true;
    default:
        return false;
    }
}

void video(const void *data, unsigned width, unsigned height, size_t pitch) {
    // The previous picture stays, since that is what would still be on the screen.
    if (!data) return;  // a duplicated frame
    picture_width = width;
    picture_height = height;
    picture.resize(size_t(width) * height);
    // Copied row by row because pitch is in bytes and may exceed width * 4.
    for (unsigned y = 0; y < height; y++)
        std::memcpy(&picture[size_t(y) * width], static_cast<const uint8_t *>(data) + y * pitch, width * 4);
}

// Samples sent one at a time are dropped, so the sound checks count only what arrives through
// audio_batch.
void audio_sample(int16_t, int16_t) {}
// A frame is one sample for each side, hence frames * 2 values. Returning frames tells the core
// that everything was taken.
size_t audio_batch(const int16_t *data, size_t frames) {
    sound.insert(sound.end(), data, data + frames * 2);
    return frames;
}
// Nothing to fetch: tests write the pad arrays directly between runs.
void input_poll() {}
// The limits on port and id keep the lookups inside the arrays; anything else reads as not pressed
// or centred.
int16_t input_state(unsigned port, unsigned device, unsigned index, unsigned id) {
    if (port > 1) return 0;
    if (device == RETRO_DEVICE_JOYPAD && id < 16) return pad_buttons[port][id];
    if (device == RETRO_DEVICE_ANALOG && index == RETRO_DEVICE_INDEX_ANALOG_LEFT && id < 2) return pad_analog[port][id];
    return 0;
}

// Loads the library once for the suite and starts the core anew for each test. As the library
// stays loaded, its static data outlives a test, so init and deinit have to leave the core ready
// for the next one.
class LibretroCore : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // RTLD_NOW resolves the functions the library needs at once, so a missing one fails here
        // with a dlerror text instead of in the middle of a test. RTLD_LOCAL keeps its symbols
        // from being used to resolve other libraries.
        core.handle = dlopen(QUENRIX_LIBRETRO_CORE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(core.handle, nullptr) << dlerror();
        bind(core.handle, core.init, "retro_init");
        bind(core.handle, core.deinit, "retro_deinit");
        bind(core.handle, core.set_environment, "retro_set_environment");
        bind(core.handle, core.set_video_refresh, "retro_set_video_refresh");
        bind(core.handle, core.set_audio_sample, "retro_set_audio_sample");
        bind(core.handle, core.set_audio_sample_batch, "retro_set_audio_sample_batch");
        bind(core.handle, core.set_input_poll, "retro_set_input_poll");
        bind(core.handle, core.set_input_state, "retro_set_input_state");
        bind(core.handle, core.get_system_info, "retro_get_system_info");
        bind(core.handle, core.get_system_av_info, "retro_get_system_av_info");
        bind(core.handle, core.load_game, "retro_load_game");
        bind(core.handle, core.unload_game, "retro_unload_game");
        bind(core.handle, core.run, "retro_run");
        bind(core.handle, core.serialize_size, "retro_serialize_size");
        bind(core.handle, core.serialize, "retro_serialize");
        bind(core.handle, core.unserialize, "retro_unserialize");
        bind(core.handle, core.get_memory_data, "retro_get_memory_data");
    }

    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folder.
        system_dir = ::testing::TempDir() + "quenrix_libretro_" + std::to_string(getpid());
        std::filesystem::create_directories(system_dir);
        // Reset before the core starts, because the callbacks may read these values as soon as
        // they are registered.
        option_values.clear();
        options_changed = false;
        std::memset(pad_buttons, 0, sizeof pad_buttons);
        std::memset(pad_analog, 0, sizeof pad_analog);
        picture.clear();
        sound.clear();
        // The order RetroArch calls them in.
        core.set_environment(environment);
        core.init();
        core.set_video_refresh(video);
        core.set_audio_sample(audio_sample);
        core.set_audio_sample_batch(audio_batch);
        core.set_input_poll(input_poll);
        core.set_input_state(input_state);
    }

    void TearDown() override {
        // Also runs when a test loaded nothing or has already unloaded, so the core must accept an
        // unload without a game.
        core.unload_game();
        core.deinit();
        std::filesystem::remove_all(system_dir);
    }

    // A null path passes a null info, which starts the core without content. Otherwise only the
    // path is filled in and data stays null, so the core has to read the file itself.
    static bool load(const char *path) {
        retro_game_info info{};
        info.path = path;
        return core.load_game(path ? &info : nullptr);
    }

    static void run_frames(int n) {
        for (int i = 0; i < n; i++) core.run();
    }

    static size_t lit_pixels() {
        size_t n = 0;
        // The top byte of XRGB8888 carries no colour, so it is masked off; otherwise a black pixel
        // with that byte set would count as lit.
        for (uint32_t p : picture) n += (p & 0xFFFFFF) != 0;
        return n;
    }

    // The direct-boot stand-in ROM, through the option that asks for the system folder's file.
    static void use_direct_boot() {
        // Has to be called before load(), which fails if the option is set and the file is absent.
        std::filesystem::copy_file(QUENRIX_DIRECT_BOOT, system_dir + "/quenrix_system.bin");
        option_values.push_back({"quenrix_system_rom", "quenrix_system.bin from the system folder"});
    }

    // Addresses count from 0xC800, the first byte of the block, so 0xC80F reads offset 15. There
    // is no range check; callers must stay inside the RAM.
    static uint8_t ram_at(uint16_t address) {
        return static_cast<uint8_t *>(core.get_memory_data(RETRO_MEMORY_SYSTEM_RAM))[address - 0xC800];
    }
};

// Rises through zero of the left channel, as a frequency.
double measured_pitch(const std::vector<int16_t> &samples) {
    // Crossings are counted against the mean, not against 0, so a constant offset in the signal
    // does not hide them. Thirty video frames give 30 * 1470 = 44100 sound frames, exactly one
    // second, so there each rise adds 1 Hz to the result.
    size_t frames = samples.size() / 2;
    double sum = 0;
    for (size_t i = 0; i < frames; i++) sum += samples[2 * i];
    double mean = sum / double(frames);
    int rises = 0;
    for (size_t i = 1; i < frames; i++)
        if (samples[2 * (i - 1)] < mean && samples[2 * i] >= mean) rises++;
    return rises * 44100.0 / double(frames);
}

TEST_F(LibretroCore, DescribesItselfAndTheConsolesTiming) {
    retro_system_info info{};
    core.get_system_info(&info);
    EXPECT_STREQ(info.library_name, "quenrix");
    EXPECT_STREQ(info.valid_extensions, "bin|vec");
    EXPECT_TRUE(info.library_version && *info.library_version);
    retro_system_av_info av{};
    core.get_system_av_info(&av);
    // The default picture is twice 330 by 410 in each direction, so the aspect ratio below is
    // unchanged by the scaling.
    EXPECT_EQ(av.geometry.base_width, 660u);
    EXPECT_EQ(av.geometry.base_height, 820u);
    EXPECT_NEAR(av.geometry.aspect_ratio, 330.0 / 410.0, 1e-6);
    EXPECT_DOUBLE_EQ(av.timing.fps, 30.0);
    EXPECT_DOUBLE_EQ(av.timing.sample_rate, 44100.0);
}

TEST_F(LibretroCore, NoContentShowsTheBuiltInRomsScreen) {
    ASSERT_TRUE(load(nullptr));
    run_frames(10);
    ASSERT_EQ(picture_width, 660u);
    ASSERT_EQ(picture_height, 820u);
    EXPECT_GT(lit_pixels(), 500u);
    // One frame's sound a frame, in stereo.
    EXPECT_EQ(sound.size(), size_t(10 * 1470 * 2));
}

TEST_F(LibretroCore, PictureSizeAndLineWidthFollowTheOptions) {
    ASSERT_TRUE(load(nullptr));
    run_frames(5);
    const size_t thin = lit_pixels();
    option_values = {{"quenrix_resolution", "330x410"}, {"quenrix_line_width", "4"}};
    // Without this the running core would not be told that the values differ, and would have no
    // cause to ask again.
    options_changed = true;
    run_frames(5);
    EXPECT_EQ(picture_width, 330u);
    EXPECT_EQ(picture_height, 410u);
    // At a quarter of the pixels, strokes four times as wide light more than a quarter as many.
    EXPECT_GT(lit_pixels(), thin / 4 * 2);
}

// A size the option does not offer, from a hand-edited options file, keeps the
// default picture; none may exceed the largest the core declared.
TEST_F(LibretroCore, PictureSizesBeyondTheDeclaredLargestAreRefused) {
    // The first two are one pixel too wide and one too high, so each limit is tested by itself;
    // the last starts with a valid size but has text after it.
    const char *const refused[] = {"1321x1640", "1320x1641", "4000x4000", "0x410", "330x410 and more"};
    for (const char *value : refused) {
        option_values = {{"quenrix_resolution", value}};
        // options_changed stays false here, so the value has to be read during the load itself. A
        // refused size must not make the load fail.
        ASSERT_TRUE(load(nullptr)) << value;
        run_frames(1);
        EXPECT_EQ(picture_width, 660u) << value;
        EXPECT_EQ(picture_height, 820u) << value;
        core.unload_game();
    }
    // Exactly the largest size, to show that the limit itself is still allowed.
    option_values = {{"quenrix_resolution", "1320x1640"}};
    ASSERT_TRUE(load(nullptr));
    run_frames(1);
    EXPECT_EQ(picture_width, 1320u);
    EXPECT_EQ(picture_height, 1640u);
}

TEST_F(LibretroCore, GlowSpreadsLightAroundTheStrokes) {
    ASSERT_TRUE(load(nullptr));
    run_frames(5);
    const size_t plain = lit_pixels();
    option_values = {{"quenrix_glow", "enabled"}};
    options_changed = true;
    run_frames(5);
    // At least half as many lit pixels again as without glow.
    EXPECT_GT(lit_pixels(), plain * 3 / 2);
    option_values = {{"quenrix_glow", "disabled"}};
    options_changed = true;
    run_frames(5);
    // An exact match works only if the screen shows the same drawing as at the first count, so
    // this relies on a picture that stands still.
    EXPECT_EQ(lit_pixels(), plain);
}

TEST_F(LibretroCore, SharedCartridgeDrawsItsPicture) {
    const std::string cart = std::string(QUENRIX_CARTS_DIR) + "/vecpong.bin";
    // The cartridge may be absent from a checkout; that skips the test instead of failing it.
    if (!std::filesystem::exists(cart)) GTEST_SKIP() << cart << " is not there";
    ASSERT_TRUE(load(cart.c_str()));
    // 150 frames are five seconds of console time at 30 a second.
    run_frames(150);
    EXPECT_GT(lit_pixels(), 500u);
}

TEST_F(LibretroCore, RefusesContentTheLoaderRefuses) {
    const std::string big = system_dir + "/big.bin";
    // One byte more than 32768. The temporary stream closes at the end of the statement, so the
    // file is complete before the load reads it.
    std::ofstream(big, std::ios::binary) << std::string(32769, '\x12');
    EXPECT_FALSE(load(big.c_str()));
    EXPECT_FALSE(load(system_dir.c_str()));  // a directory
    EXPECT_FALSE(load((system_dir + "/missing.bin").c_str()));
    // The system ROM option with no file in the system folder.
    option_values.push_back({"quenrix_system_rom", "quenrix_system.bin from the system folder"});
    // Starting without content works in other tests, so the missing ROM file is what has to cause
    // the refusal here.
    EXPECT_FALSE(load(nullptr));
}

TEST_F(LibretroCore, ButtonOneOfPadOneSoundsTheTestCartridgesTone) {
    use_direct_boot();
    ASSERT_TRUE(load(QUENRIX_PLAY_CART));
    run_frames(10);
    // Drops the sound of the first ten frames, so start-up noise does not count towards the peak.
    sound.clear();
    run_frames(30);
    int peak = 0;
    for (int16_t s : sound) peak = std::max(peak, std::abs(int(s)));
    EXPECT_LT(peak, 600) << "silent while no button is held";

    pad_buttons[0][RETRO_DEVICE_ID_JOYPAD_B] = 1;
    // Gives the cartridge time to notice the button before the measured stretch begins.
    run_frames(5);
    sound.clear();
    run_frames(30);
    // Period 500 of the chip's 1.5 MHz clock: 1,500,000 / (16 x 500) = 187.5 Hz.
    EXPECT_NEAR(measured_pitch(sound), 187.5, 187.5 * 0.01);
}

TEST_F(LibretroCore, PadsReachTheConsole) {
    ASSERT_TRUE(load(nullptr));
    run_frames(5);
    pad_buttons[0][RETRO_DEVICE_ID_JOYPAD_A] = 1;  // button 2 of pad 1
    pad_buttons[1][RETRO_DEVICE_ID_JOYPAD_X] = 1;  // button 4 of pad 2
    pad_analog[0][RETRO_DEVICE_ID_ANALOG_X] = 32767;
    run_frames(5);
    // The ROM's button state: bits 0-3 pad 1, 4-7 pad 2, 1 = held.
    EXPECT_EQ(ram_at(0xC80F), 0x82);
    // Full right on the stick is the top of the console's range.
    EXPECT_GE(int8_t(ram_at(0xC81B)), 120);
    pad_buttons[0][RETRO_DEVICE_ID_JOYPAD_A] = 0;
    pad_buttons[1][RETRO_DEVICE_ID_JOYPAD_X] = 0;
    pad_analog[0][RETRO_DEVICE_ID_ANALOG_X] = 0;
    // The direction pad has to move the same axis as the stick, so the stick is centred first;
    // otherwise it could not be told which of the two took effect.
    pad_buttons[0][RETRO_DEVICE_ID_JOYPAD_LEFT] = 1;
    run_frames(5);
    // A direction is not a button, so the button byte must be empty again.
    EXPECT_EQ(ram_at(0xC80F), 0x00);
    // The byte is signed, so full left reads as a value near -128.
    EXPECT_LE(int8_t(ram_at(0xC81B)), -120);
}

TEST_F(LibretroCore, StateRoundTripContinuesTheSameWay) {
    const std::string cart = std::string(QUENRIX_CARTS_DIR) + "/vecpong.bin";
    // Falls back to the built-in screen without the cartridge, so the round trip is tested either
    // way.
    ASSERT_TRUE(load(std::filesystem::exists(cart) ? cart.c_str() : nullptr));
    run_frames(60);
    const size_t size = core.serialize_size();
    ASSERT_GT(size, 1024u);
    std::vector<uint8_t> state(size);
    ASSERT_TRUE(core.serialize(state.data(), size));
    // These 40 frames are played, undone by unserialize and played again; with the same pads both
    // runs must end alike.
    run_frames(40);
    const std::vector<uint32_t> later = picture;
    // Copied, because get_memory_data points at live memory that the second run overwrites.
    std::vector<uint8_t> ram_later(static_cast<uint8_t *>(core.get_memory_data(RETRO_MEMORY_SYSTEM_RAM)),
                                   static_cast<uint8_t *>(core.get_memory_data(RETRO_MEMORY_SYSTEM_RAM)) + 1024);
    ASSERT_TRUE(core.unserialize(state.data(), size));
    run_frames(40);
    EXPECT_EQ(picture, later);
    EXPECT_EQ(0, std::memcmp(ram_later.data(), core.get_memory_data(RETRO_MEMORY_SYSTEM_RAM), 1024));
    // A damaged state is refused and changes nothing.
    std::vector<uint8_t> bad = state;
    // Flips one byte but keeps the length, so only a check of the contents can reveal the damage.
    bad[bad.size() / 2] ^= 0xFF;
    EXPECT_FALSE(core.unserialize(bad.data(), bad.size()));
    // An intact beginning that stops halfway must be refused as well.
    EXPECT_FALSE(core.unserialize(state.data(), size / 2));
}

// Goes through the full cycle three times. Only the environment callback is registered again after
// deinit, so the core has to keep the video, sound and input callbacks from SetUp.
TEST_F(LibretroCore, StartsAgainAfterEveryUnload) {
    for (int round = 0; round < 3; round++) {
        ASSERT_TRUE(load(nullptr));
        run_frames(3);
        EXPECT_GT(lit_pixels(), 100u) << "round " << round;
        core.unload_game();
        core.deinit();
        // Without this the next round could count the lit pixels of an old picture.
        picture.clear();
        core.set_environment(environment);
        core.init();
    }
}

}  // namespace
