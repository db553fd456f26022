// The rewind ring as the window drives it: a state recorded at every frame
// boundary, then frames taken back one at a time.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "host/rewind.h"
#include "machine/console.h"
#include "machine/psg.h"
#include "machine/state.h"
#include "state_fixture.h"

namespace {

// The window's frame boundary: record the state, and here also keep a copy by frame.
std::map<int64_t, Bytes> at_frame;
bool recording;
void record_frame() {
    if (!recording) return;
    rewind_record();
    at_frame[machine_frames] = save();
}

// Button 1 goes down and up with the frame number, so that no two frames are alike.
void play_frames(int n) {
    for (int i = 0; i < n; i++) {
        psg_set(PSG_BUTTONS, (machine_frames / 7) % 2 ? 0xFE : 0xFF);
        machine_run(frame_countdown + 1);
    }
}

class Rewind : public ::testing::Test {
protected:
    void SetUp() override {
        machine_render_hook = record_frame;
        machine_with_builtin_rom();
        rewind_reset();
        at_frame.clear();
        recording = true;
    }
};

}  // namespace

TEST_F(Rewind, FiveSecondsBackIsTheStateOfFiveSecondsBeforeAndForwardAgainTheSame) {
    play_frames(400);
    const Bytes now = save();
    ASSERT_EQ(machine_frames, 400);
    for (int i = 0; i < 150; i++) ASSERT_TRUE(rewind_back());
    EXPECT_EQ(machine_frames, 250);
    EXPECT_EQ(save(), at_frame[250]);

    // Played forward with the same inputs, the console comes back to where it was.
    recording = false;
    play_frames(150);
    EXPECT_EQ(save(), now);
}

TEST_F(Rewind, TheRingHoldsThirtySecondsAndStopsAtItsOldestFrame) {
    play_frames(REWIND_FRAMES + 100);
    EXPECT_EQ(rewind_depth(), REWIND_FRAMES);
    EXPECT_EQ(rewind_bytes(), size_t(REWIND_FRAMES) * state_size());
    for (int i = 0; i < REWIND_FRAMES + 50; i++) ASSERT_TRUE(rewind_back());
    EXPECT_EQ(rewind_depth(), 1);
    EXPECT_EQ(machine_frames, 101) << "the oldest frame kept";
    EXPECT_EQ(save(), at_frame[101]);
}

TEST_F(Rewind, AnEmptyRingChangesNothing) {
    recording = false;
    play_frames(3);
    const Bytes now = save();
    EXPECT_FALSE(rewind_back());
    EXPECT_FALSE(rewind_restore());
    EXPECT_EQ(save(), now);
}

// The window shows a frame taken back by running it once, then returns to its start.
TEST_F(Rewind, RestoreReturnsToTheFrameTakenBack) {
    play_frames(50);
    ASSERT_TRUE(rewind_back());
    const Bytes back = save();
    recording = false;
    play_frames(1);
    ASSERT_TRUE(rewind_restore());
    EXPECT_EQ(save(), back);
    EXPECT_EQ(machine_frames, 49);
}
