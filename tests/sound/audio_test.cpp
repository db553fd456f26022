#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "data/noise_table.h"
#include "machine/psg.h"
#include "sound/audio.h"

namespace {

using Regs = std::vector<std::pair<int, uint8_t>>;

// Registers 0-15 cleared, then the listed ones set; one buffer synthesised from
// a buffer filled with 0xAA, so unwritten bytes would show.
std::vector<uint8_t> synth(const Regs &regs, int len = AUDIO_BUFFER_SAMPLES) {
    for (int r = 0; r < 16; r++) psg_set(r, 0);
    for (auto [r, v] : regs) psg_set(r, v);
    std::vector<uint8_t> out(len, 0xAA);
    audio_callback(nullptr, out.data(), len);
    return out;
}

std::string show(const std::vector<uint8_t> &v, size_t n) {
    std::string s;
    for (size_t i = 0; i < n && i < v.size(); i++) s += std::to_string(v[i]) + " ";
    return s;
}

uint32_t first_index_of(uint8_t value) {
    for (uint32_t i = 0; i < noise_length; i++)
        if (noise_table[i] == value) return i;
    return 0;
}

const std::vector<uint8_t> kChannelAlone = {30, 45, 52, 56, 28, 14, 37, 48, 24, 12, 36, 48};

}  // namespace

struct SequenceCase {
    const char *what;
    Regs regs;
    std::vector<uint8_t> first;  // the first output samples
};

TEST(AudioCallback, OutputSamples) {
    const SequenceCase cases[] = {
        {"channel A alone, period 100", {{7, 0x3E}, {8, 15}, {0, 100}}, kChannelAlone},
        {"amplitude bit 4 ignored", {{7, 0x3E}, {8, 0x1F}, {0, 100}}, kChannelAlone},
        {"amplitude high nibble ignored", {{7, 0x3E}, {8, 0xFF}, {0, 100}}, kChannelAlone},
        {"channel C sounds, B's period pair of 0 is silent",
         {{7, 0x39}, {9, 15}, {10, 15}, {4, 100}}, kChannelAlone},
        {"channel B alone through coarse byte", {{7, 0x3D}, {9, 15}, {2, 0x64}, {3, 0}}, kChannelAlone},
        {"period 4,094 sounds", {{7, 0x3E}, {8, 15}, {0, 0xFE}, {1, 0x0F}},
         {30, 45, 52, 56, 58, 59, 59, 59, 59, 59, 59, 59}},
        {"period 4,095 is silent", {{7, 0x3E}, {8, 15}, {0, 0xFF}, {1, 0x0F}}, std::vector<uint8_t>(12, 0)},
        {"coarse 0x10 is silent", {{7, 0x3E}, {8, 15}, {0, 100}, {1, 0x10}}, std::vector<uint8_t>(12, 0)},
        {"tone bit set is silent", {{7, 0x3F}, {8, 15}, {0, 100}}, std::vector<uint8_t>(12, 0)},
        {"amplitude 0 is silent", {{7, 0x3E}, {8, 0x10}, {0, 100}}, std::vector<uint8_t>(12, 0)},
    };
    for (const SequenceCase &c : cases) {
        std::vector<uint8_t> got = synth(c.regs);
        std::vector<uint8_t> head(got.begin(), got.begin() + c.first.size());
        EXPECT_EQ(head, c.first) << c.what << ": expected " << show(c.first, 12) << "got " << show(got, 12);
    }
}

// Silence is the byte 0 over the whole buffer, whatever else the registers hold.
TEST(AudioCallback, WholeBufferSilent) {
    const std::pair<const char *, Regs> cases[] = {
        {"all registers 0", {}},
        {"mixer 0xFF with loud channels",
         {{7, 0xFF}, {0, 100}, {2, 50}, {4, 20}, {6, 1}, {8, 15}, {9, 15}, {10, 15}}},
        {"tones and noise on, amplitudes 0", {{7, 0x00}, {0, 100}, {2, 50}, {4, 20}}},
        {"buttons and envelope registers do not sound", {{11, 0xFF}, {12, 0xFF}, {13, 0xFF}, {14, 0x00}}},
    };
    for (const auto &[what, regs] : cases) {
        std::vector<uint8_t> got = synth(regs);
        EXPECT_EQ(got, std::vector<uint8_t>(AUDIO_BUFFER_SAMPLES, 0)) << what << ": got " << show(got, 12);
    }
}

// One channel at amplitude 60: the output is 30 or more exactly while the level is
// high, since the filter only halves the distance to 60 or to 0.
TEST(AudioCallback, SquareWaveShape) {
    struct ShapeCase { const char *what; uint8_t fine, coarse; std::string levels; };
    const ShapeCase cases[] = {
        {"period 100: first high stretch two samples longer", 100, 0, "HHHHLLHHLLHHLLHH"},
        {"period 30: toggles at every sample from sample 1", 30, 0, "HHLHLHLHLHLH"},
        {"period 1000: high 0-21, then every 20 samples",
         0xE8, 0x03, std::string(22, 'H') + std::string(20, 'L') + std::string(20, 'H') + "L"},
        {"period 150: half-waves of 3 samples", 150, 0, "HHHHHLLLHHHLLLHHH"},
    };
    for (const ShapeCase &c : cases) {
        std::vector<uint8_t> got = synth({{7, 0x3E}, {8, 15}, {0, c.fine}, {1, c.coarse}});
        std::string levels;
        for (size_t i = 0; i < c.levels.size(); i++) levels += got[i] >= 30 ? 'H' : 'L';
        EXPECT_EQ(levels, c.levels) << c.what;
    }
}

// The filter starts from 0 in every buffer: the first sample is half the mix.
TEST(AudioCallback, FirstSampleHalved) {
    uint32_t at = first_index_of(201);  // (201 * 60) >> 9 = 23 per noise channel
    struct HalfCase { const char *what; Regs regs; uint8_t first; };
    const HalfCase cases[] = {
        {"one tone at 60", {{7, 0x3E}, {8, 15}, {0, 100}}, 30},
        {"one tone at 28", {{7, 0x3E}, {8, 7}, {0, 100}}, 14},
        {"one tone at 4: 2", {{7, 0x3E}, {8, 1}, {0, 100}}, 2},
        {"three tones at 60", {{7, 0x38}, {8, 15}, {9, 15}, {10, 15}, {0, 100}, {2, 100}, {4, 100}}, 90},
        {"three noise channels of 23, rounded down", {{7, 0x07}, {8, 15}, {9, 15}, {10, 15}}, 34},
        {"noise of channel B only", {{7, 0x2F}, {9, 15}}, 11},
    };
    for (const HalfCase &c : cases) {
        noise_pos = at;
        std::vector<uint8_t> got = synth(c.regs);
        EXPECT_EQ(got[0], c.first) << c.what;
    }
}

// The mix of three tones and three noise shares can reach 267: it saturates at 255
// instead of wrapping, and every mix that fits is unchanged.
TEST(AudioCallback, LoudMixSaturates) {
    struct SatCase { const char *what; uint8_t noise; uint8_t first; };
    const SatCase cases[] = {
        {"180 + 3 x 20 = 240 fits", 171, 120},
        {"180 + 3 x 25 = 255 fits", 214, 127},
        {"180 + 3 x 26 = 258 saturates (wrapping gives 1)", 222, 127},
        {"180 + 3 x 29 = 267 saturates (wrapping gives 5)", 255, 127},
    };
    for (const SatCase &c : cases) {
        noise_pos = first_index_of(c.noise);
        std::vector<uint8_t> got =
            synth({{7, 0x00}, {8, 15}, {9, 15}, {10, 15}, {0, 0xE8}, {1, 3}, {2, 0xE8}, {3, 3}, {4, 0xE8}, {5, 3}});
        EXPECT_EQ(got[0], c.first) << c.what;
    }
    // All tones high and the noise never below 214 would hold the mix at 255: the
    // filter then climbs towards 255 without ever falling back.
    noise_pos = 0;
    std::vector<uint8_t> got = synth({{7, 0x38}, {8, 15}, {9, 15}, {10, 15}, {0, 0xE8}, {1, 3}, {2, 0xE8},
                                      {3, 3}, {4, 0xE8}, {5, 3}});
    for (int i = 1; i < 20; i++) EXPECT_GE(got[i], got[i - 1]) << "sample " << i << " of three high tones";
}

// Register 6 sets how far the noise position moves per sample, at every sample,
// whether or not noise is mixed in.
TEST(AudioCallback, NoiseIncrement) {
    struct IncCase { const char *what; uint8_t reg6, mixer; uint32_t inc; };
    const IncCase cases[] = {
        {"period 0 counts as 16", 0, 0x07, 7},   {"period 1", 1, 0x07, 117},
        {"period 2", 2, 0x07, 58},               {"period 8", 8, 0x07, 14},
        {"period 16", 16, 0x07, 7},              {"period 31", 31, 0x07, 3},
        {"bits 5-7 ignored", 0xE1, 0x07, 117},   {"advances with noise off", 1, 0xFF, 117},
    };
    for (const IncCase &c : cases) {
        noise_pos = 0;
        synth({{6, c.reg6}, {7, c.mixer}, {8, 15}});
        EXPECT_EQ(noise_pos, AUDIO_BUFFER_SAMPLES * c.inc % noise_length) << c.what;
    }
}

// The next buffer reads the noise where the previous one stopped, and the position
// wraps past the end of the table without ever reaching its length.
TEST(AudioCallback, NoiseContinuesAcrossBuffersAndStaysInTable) {
    const Regs noise_a = {{6, 1}, {7, 0x37}, {8, 15}};
    noise_pos = 0;
    synth(noise_a);
    uint32_t after_first = noise_pos;
    ASSERT_EQ(after_first, 441u * 117u);
    std::vector<uint8_t> second = synth(noise_a);
    EXPECT_EQ(second[0], ((noise_table[after_first] * 60) >> 9) >> 1) << "second buffer's first noise byte";

    noise_pos = noise_length - 1;
    synth(noise_a, 1);
    EXPECT_EQ(noise_pos, 116u) << "one step of 117 from the last byte";

    noise_pos = 0;
    uint64_t total = 0;
    for (int buffer = 0; buffer < 300; buffer++) {
        synth(noise_a);
        total += 441 * 117;
        ASSERT_LT(noise_pos, noise_length) << "buffer " << buffer;
        ASSERT_EQ(noise_pos, total % noise_length) << "buffer " << buffer;
    }
}

// The audio thread synthesises while the main thread writes the registers, without
// a lock: each buffer comes from whole register values (run under ThreadSanitizer
// this also shows that no access races).
TEST(AudioCallback, RegistersChangingDuringSynthesis) {
    // Every mix of old and new values the audio thread can see is one of the two.
    for (int r = 0; r < 16; r++) psg_set(r, 0);
    psg_set(7, 0x3F);
    std::vector<std::vector<uint8_t>> buffers(40, std::vector<uint8_t>(AUDIO_BUFFER_SAMPLES));
    std::thread audio([&] {
        for (auto &b : buffers) audio_callback(nullptr, b.data(), AUDIO_BUFFER_SAMPLES);
    });
    for (int k = 0; k < 20000; k++) {
        // Either all three channels silent or channel A alone at amplitude 15.
        psg_set(7, k & 1 ? 0x3E : 0x3F);
        psg_set(8, 15);
        psg_set(0, 100);
        psg_set(14, static_cast<uint8_t>(k));
    }
    audio.join();
    for (size_t n = 0; n < buffers.size(); n++) {
        const std::vector<uint8_t> &b = buffers[n];
        bool silent = std::all_of(b.begin(), b.end(), [](uint8_t v) { return v == 0; });
        bool channel_a = std::equal(kChannelAlone.begin(), kChannelAlone.end(), b.begin());
        EXPECT_TRUE(silent || channel_a) << "buffer " << n << ": " << show(b, 12);
    }
}
