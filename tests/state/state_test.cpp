// Save and load of the whole machine, on the built-in system ROM's main screen: a
// load puts back exactly what was saved, and every kind of bad state is refused with
// its own message, leaving the machine as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "cpu/cpu.h"
#include "machine/beam.h"
#include "machine/console.h"
#include "machine/psg.h"
#include "machine/state.h"
#include "state_fixture.h"
#include "machine/vector.h"
#include "machine/via.h"
#include "sound/psg_chip.h"

namespace {

// Button 1 held every other 10 frames, so that the screen and the sound registers move.
void run_playing(int n) {
    for (int i = 0; i < n; i++) {
        const bool held = (machine_frames / 10) % 2 == 1;
        psg_set(PSG_BUTTONS, held ? 0xFE : 0xFF);
        machine_run(BURST_CYCLES);
    }
}

// Every vector of the frames drawn since the last look, an empty entry after each frame.
using Drawn = std::vector<std::vector<int32_t>>;
Drawn drawn;
void keep_frame() {
    for (int32_t i = 0; i < vector_count; i++) {
        const Vector &v = vector_current[i];
        drawn.push_back({v.x0, v.y0, v.x1, v.y1, v.intensity});
    }
    drawn.push_back({});
}

Drawn take_drawn() { return std::move(drawn); }

Drawn::const_iterator first_frame_end(const Drawn &d) { return std::find(d.begin(), d.end(), std::vector<int32_t>{}); }

class State : public ::testing::Test {
protected:
    void SetUp() override {
        machine_render_hook = keep_frame;
        machine_with_builtin_rom();
        run_playing(97);
    }
};

// The field of a state's header at offset, as the format lays it out.
void put_u32(Bytes &state, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) state[at + i] = uint8_t(v >> (8 * i));
}

}  // namespace

TEST_F(State, LoadContinuesExactlyAsTheSavedRunDoes) {
    const Bytes saved = save();
    run_playing(120);
    const Bytes after = save();

    // From a machine elsewhere in its run, and from one just reset.
    for (int before : {33, 0}) {
        machine_reset();
        run_playing(before);
        ASSERT_EQ(state_load(saved.data(), saved.size()), STATE_OK);
        EXPECT_EQ(save(), saved) << "loaded after " << before << " bursts";
        EXPECT_EQ(vector_count, 0) << "the display list restarts";
        run_playing(120);
        EXPECT_EQ(save(), after) << "run on after " << before << " bursts";
    }
}

// Saved at many points of the run, in and out of drawing, each one continued twice:
// the same state after, the same pictures, except that the frame of the load lacks
// what was drawn before it.
TEST_F(State, EveryPointOfARunContinuesTheSame) {
    for (int point = 0; point < 60; point++) {
        const Bytes saved = save();
        drawn.clear();
        run_playing(7);
        const Bytes after = save();
        const Drawn pictures = take_drawn();
        // The beam's open segment lives on through a reset: scramble it.
        beam.seg_dx = beam.seg_dy = 12345;
        beam.seg_x0 = beam.seg_y0 = -7;
        ASSERT_EQ(state_load(saved.data(), saved.size()), STATE_OK);
        run_playing(7);
        ASSERT_EQ(save(), after) << "saved at point " << point;
        const Drawn again = take_drawn();
        const auto first_end = first_frame_end(pictures);
        for (auto v = again.begin(); v != first_frame_end(again); ++v)
            ASSERT_NE(std::find(pictures.begin(), first_end, *v), first_end)
                << "a vector the frame of the load did not have, after point " << point;
        ASSERT_EQ(Drawn(first_frame_end(again), again.end()), Drawn(first_end, pictures.end()))
            << "the frames drawn after point " << point;
        machine_run(point * 997);
    }
}

TEST_F(State, SizeIsFixedAndTheHeaderSaysIt) {
    const Bytes s = save();
    EXPECT_EQ(s.size(), state_size());
    EXPECT_EQ(std::string(s.begin(), s.begin() + 8), "QNXSTATE");
    EXPECT_EQ(s[8] | s[9] << 8, int(STATE_VERSION));
    EXPECT_EQ(size_t(s[12] | s[13] << 8 | s[14] << 16), s.size());
}

struct BadState {
    const char *what;
    std::function<Bytes(Bytes)> make;  // from a good state
    StateResult result;
    const char *message;
};

TEST_F(State, BadStatesAreRefusedWithTheirMessageAndChangeNothing) {
    // A state made from a machine changed for a moment, then put back.
    const Bytes rom(system_rom, system_rom + SYSTEM_ROM_SIZE), cart(cartridge_rom, cartridge_rom + CARTRIDGE_ROM_SIZE);
    auto made_with = [&rom, &cart](std::function<void()> change) {
        return [change, &rom, &cart](Bytes) {
            const Bytes good = save();
            change();
            Bytes bad = save();
            std::memcpy(system_rom, rom.data(), rom.size());
            std::memcpy(cartridge_rom, cart.data(), cart.size());
            EXPECT_EQ(state_load(good.data(), good.size()), STATE_OK);
            return bad;
        };
    };
    auto changed = [](std::function<void(Bytes &)> change) {
        return [change](Bytes s) {
            change(s);
            return s;
        };
    };
    const char *not_state = "not a quenrix state file";
    const char *cut = "the state file is cut short";
    const char *damaged = "the state file is damaged";
    const char *impossible = "the state holds values no console can have";
    const BadState cases[] = {
        {"an empty file", [](Bytes) { return Bytes{}; }, STATE_TRUNCATED, cut},
        {"the magic alone", [](Bytes s) { return Bytes(s.begin(), s.begin() + 8); }, STATE_TRUNCATED, cut},
        {"cut in the header", [](Bytes s) { return Bytes(s.begin(), s.begin() + 20); }, STATE_TRUNCATED, cut},
        {"cut in the records", [](Bytes s) { return Bytes(s.begin(), s.begin() + s.size() / 2); }, STATE_TRUNCATED, cut},
        {"the checksum's last byte missing", [](Bytes s) { s.pop_back(); return s; }, STATE_TRUNCATED, cut},
        {"a byte more", [](Bytes s) { s.push_back(0); return s; }, STATE_DAMAGED, damaged},
        {"a RAM byte changed", changed([](Bytes &s) { s[s.size() - 100] ^= 0x01; }), STATE_DAMAGED, damaged},
        {"a register byte changed", changed([](Bytes &s) { s[40] ^= 0x80; }), STATE_DAMAGED, damaged},
        {"the checksum changed", changed([](Bytes &s) { s.back() ^= 0x40; }), STATE_DAMAGED, damaged},
        {"a length that its size matches, not the format's",
         changed([](Bytes &s) { s.resize(s.size() + 4); put_u32(s, 12, uint32_t(s.size())); }), STATE_DAMAGED, damaged},
        {"a text file", [](Bytes) { const char *t = "hello, world\n"; return Bytes(t, t + 13); }, STATE_NOT_A_STATE,
         not_state},
        {"a file of zeros as long as a state", [](Bytes s) { return Bytes(s.size(), 0); }, STATE_NOT_A_STATE, not_state},
        {"the magic's last letter changed", changed([](Bytes &s) { s[7] = 'X'; }), STATE_NOT_A_STATE, not_state},
        {"version 2", changed([](Bytes &s) { put_u32(s, 8, 2); }), STATE_OTHER_VERSION,
         "a state of another quenrix version"},
        {"version 0", changed([](Bytes &s) { put_u32(s, 8, 0); }), STATE_OTHER_VERSION,
         "a state of another quenrix version"},
        {"another system ROM", made_with([] { system_rom[0x100] ^= 0x01; }), STATE_OTHER_ROM,
         "the state was saved with another system ROM"},
        {"another cartridge", made_with([] { cartridge_rom[0x7FFF] = 0x01; }), STATE_OTHER_CARTRIDGE,
         "the state was saved with another cartridge"},
        {"a sound register number beyond 15", made_with([] { psg_select = 16; }), STATE_IMPOSSIBLE, impossible},
        {"a wait state that does not exist", made_with([] { cpu_wait = 3; }), STATE_IMPOSSIBLE, impossible},
        {"nine bits shifted", made_with([] { via.sr_bits = 9; }), STATE_IMPOSSIBLE, impossible},
        {"a beam rate no DAC gives", made_with([] { beam.x_rate = 1 << 28; }), STATE_IMPOSSIBLE, impossible},
        {"a beam beyond its limit", made_with([] { beam.y = BEAM_LIMIT + 1; }), STATE_IMPOSSIBLE, impossible},
        {"a frame countdown below 0", made_with([] { frame_countdown = -1; }), STATE_IMPOSSIBLE, impossible},
        {"a tone count at the longest period", made_with([] { psg_chip.tone_count[2] = 0xFFF; }), STATE_IMPOSSIBLE,
         impossible},
        {"a noise count at the longest period", made_with([] { psg_chip.noise_count = 62; }), STATE_IMPOSSIBLE,
         impossible},
        {"an envelope count at the longest period", made_with([] { psg_chip.envelope_count = 2 * 0xFFFF; }),
         STATE_IMPOSSIBLE, impossible},
    };
    for (const BadState &c : cases) {
        const Bytes bad = c.make(save());
        run_playing(1);
        const Bytes before = save();
        const int32_t vectors = vector_count;
        const StateResult r = state_load(bad.data(), bad.size());
        EXPECT_EQ(r, c.result) << c.what;
        EXPECT_STREQ(state_message(r), c.message) << c.what;
        EXPECT_EQ(save(), before) << c.what << ": the machine changed";
        EXPECT_EQ(vector_count, vectors) << c.what << ": the display list changed";
    }
}

// A state put together by hand, with a checksum that holds: whatever a record byte
// says, the load either refuses it or leaves a machine that runs (under the
// sanitizers: without a fault).
// At its longest periods the sound generator's counters reach one below them, and
// a state holding that loads; one more is refused above.
TEST_F(State, SoundCountersAtTheirHighestLoad) {
    struct Case {
        const char *what;
        uint32_t ticks;
        std::function<uint32_t()> count;
    };
    const Case cases[] = {
        {"tone C", 0xFFF - 1, [] { return uint32_t(psg_chip.tone_count[2]); }},
        {"noise", 62 - 1, [] { return uint32_t(psg_chip.noise_count); }},
        {"envelope", 2 * 0xFFFF - 1, [] { return psg_chip.envelope_count; }},
    };
    for (const Case &c : cases) {
        psg_chip_reset();
        for (int reg = 0; reg < PSG_ENVELOPE_SHAPE; reg++) psg_chip_write(reg, 0xFF);
        psg_chip_write(PSG_MIXER, 0);
        psg_chip_write(PSG_ENVELOPE_SHAPE, PSG_SHAPE_CONT);
        psg_chip_run(c.ticks);
        ASSERT_EQ(c.count(), c.ticks) << c.what;
        const Bytes highest = save();
        EXPECT_EQ(state_load(highest.data(), highest.size()), STATE_OK) << c.what;
        machine_run(FRAME_CYCLES);
    }
}

TEST_F(State, AnyRecordByteIsRefusedOrRuns) {
    const Bytes good = save();
    const size_t records_end = good.size() - 8;
    int refused = 0;
    for (size_t at = 32; at < records_end; at++) {
        for (uint8_t value : {uint8_t(0xFF), uint8_t(0x80), uint8_t(0x01)}) {
            Bytes s = good;
            s[at] = value;
            const uint64_t sum = state_hash(s.data() + 16, records_end - 16);
            for (int i = 0; i < 8; i++) s[records_end + i] = uint8_t(sum >> (8 * i));
            const StateResult r = state_load(s.data(), s.size());
            ASSERT_TRUE(r == STATE_OK || r == STATE_IMPOSSIBLE) << "byte " << at << ": " << state_message(r);
            if (r == STATE_OK)
                machine_run(FRAME_CYCLES);
            else
                refused++;
        }
    }
    EXPECT_GT(refused, 0);
}
