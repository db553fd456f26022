// The libretro core's pieces: picture and sound formats, and the glue between the
// frontend's callbacks and the console (controllers, sound, images, save states).
#pragma once
#include <libretro.h>

#include <cstddef>
#include <cstdint>
#include <string>

// The console's screen is 330 : 410; the picture may be made up to four times that.
constexpr int LIBRETRO_ASPECT_WIDTH = 330;
constexpr int LIBRETRO_ASPECT_HEIGHT = 410;
constexpr int LIBRETRO_MAX_WIDTH = 1320;
constexpr int LIBRETRO_MAX_HEIGHT = 1640;
// 1,500,000 cycles a second in frames of 50,000.
constexpr double LIBRETRO_FRAMES_PER_SECOND = 30.0;
constexpr int LIBRETRO_SAMPLE_RATE = 44100;
constexpr int LIBRETRO_FRAME_SAMPLES = 1470;  // 44,100 / 30

// Tells the frontend which pad controls are the console's, then reads them each frame.
void libretro_input_describe(retro_environment_t environment);
void libretro_input_apply(retro_input_state_t input_state);

// The sound of one frame, as stereo 16-bit samples at LIBRETRO_SAMPLE_RATE.
void libretro_audio_reset();
void libretro_audio_frame(retro_audio_sample_batch_t batch);

// Save states in the format of the window's slots.
size_t libretro_state_size();
bool libretro_state_save(void *data, size_t size);
bool libretro_state_load(const void *data, size_t size, std::string &error);
