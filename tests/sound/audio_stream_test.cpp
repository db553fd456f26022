// The chip's sound as the device gets it: pitch, levels, noise, timing of writes,
// continuity across bursts, silence at the midpoint.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <cstring>

#include "sound_fixture.h"

namespace {

constexpr double PI = 3.14159265358979323846;

// Power of the samples at one frequency (a single DFT bin).
double power_at(const std::vector<uint8_t> &s, double hz) {
    std::complex<double> sum = 0;
    for (size_t i = 0; i < s.size(); i++)
        sum += (s[i] - 128.0) * std::polar(1.0, -2.0 * PI * hz * double(i) / AUDIO_RATE);
    return std::norm(sum) / double(s.size());
}

int swing(const std::vector<uint8_t> &s) {
    const auto [lo, hi] = std::minmax_element(s.begin(), s.end());
    return *hi - *lo;
}

// The largest change from one sample to the next over [from, to).
int activity(const std::vector<uint8_t> &s, size_t from, size_t to) {
    int most = 0;
    for (size_t i = std::max<size_t>(from, 1); i < to && i < s.size(); i++)
        most = std::max(most, std::abs(int(s[i]) - int(s[i - 1])));
    return most;
}

}  // namespace

// Each channel alone sounds 1,500,000 / (16 x TP) Hz, measured over a second.
TEST(AudioStream, PitchIsTheChipsRule) {
    const int periods[] = {20, 60, 106, 179, 213, 426, 1000, 2000, 4095};
    for (int channel = 0; channel < PSG_CHANNELS; channel++) {
        for (int tp : periods) {
            SoundFixture f;
            f.write({{PSG_MIXER, uint8_t(0x3F & ~(PSG_MIXER_TONE_A << channel))},
                     {psg_amplitude(channel), 15},
                     {psg_tone_fine(channel), uint8_t(tp & 0xFF)},
                     {psg_tone_coarse(channel), uint8_t(tp >> 8)}});
            f.render(AUDIO_RATE / 10);  // the DC blocker settles
            const double want = 93750.0 / tp;
            const double got = measured_hz(f.render(AUDIO_RATE));
            EXPECT_NEAR(got / want, 1.0, 0.005) << "channel " << channel << ", TP " << tp << ": " << got
                                                << " Hz, want " << want;
        }
    }
}

// Coarse $12 is period $212: the same samples as coarse $02.
TEST(AudioStream, CoarseUsesItsLowFourBits) {
    auto play = [](uint8_t coarse) {
        SoundFixture f;
        f.write({{PSG_MIXER, 0x3E}, {PSG_AMPLITUDE_A, 15}, {PSG_TONE_A_FINE, 0x12}, {PSG_TONE_A_COARSE, coarse}});
        return f.render(AUDIO_RATE / 2);
    };
    const std::vector<uint8_t> masked = play(0x12), plain = play(0x02);
    EXPECT_EQ(masked, plain);
    EXPECT_NEAR(measured_hz(plain) / (93750.0 / 0x212), 1.0, 0.01);
}

// Each amplitude level swings about 1/sqrt(2) of the next one up, heard in the output.
TEST(AudioStream, AmplitudeStepsOf3dB) {
    int swings[16];
    for (int level = 0; level < 16; level++) {
        SoundFixture f;
        f.write({{PSG_MIXER, 0x3E}, {PSG_AMPLITUDE_A, uint8_t(level)}, {PSG_TONE_A_FINE, 0xD5}});  // 440 Hz
        f.render(AUDIO_RATE / 5);
        swings[level] = swing(f.render(AUDIO_RATE / 10));
    }
    EXPECT_EQ(swings[0], 0);
    EXPECT_GE(swings[15], 75);
    for (int level = 15; level > 10; level--)
        EXPECT_NEAR(double(swings[level]) / swings[level - 1], std::sqrt(2.0), 0.1) << "level " << level;
    for (int level = 1; level < 16; level++) EXPECT_GE(swings[level], swings[level - 1]) << "level " << level;
}

// The envelope drives a channel with M set: shape 14's triangle at EP 20 makes the
// swing of a fast tone rise and fall every 2 x 256 x 20 cycles.
TEST(AudioStream, EnvelopeShapesTheLevel) {
    SoundFixture f;
    f.write({{PSG_MIXER, 0x3E}, {PSG_AMPLITUDE_A, PSG_AMPLITUDE_M}, {PSG_TONE_A_FINE, 20},
             {PSG_ENVELOPE_FINE, 20}, {PSG_ENVELOPE_SHAPE, PSG_SHAPE_CONT | PSG_SHAPE_ATT | PSG_SHAPE_ALT}});
    const std::vector<uint8_t> s = f.render(AUDIO_RATE);
    // 10,240 cycles a triangle: 150.5 samples; its quiet and loud quarters.
    const double triangle = 2.0 * 256 * 20 * AUDIO_UNITS_PER_CYCLE / AUDIO_UNITS_PER_SAMPLE;
    for (int k = 2; k < 8; k++) {
        const size_t start = size_t(k * triangle);
        const std::vector<uint8_t> quiet(s.begin() + start, s.begin() + start + 10);
        const std::vector<uint8_t> loud(s.begin() + start + size_t(triangle / 2) - 5,
                                        s.begin() + start + size_t(triangle / 2) + 5);
        EXPECT_LE(swing(quiet), 4) << "triangle " << k << " starts quiet";
        EXPECT_GE(swing(loud), 30) << "triangle " << k << " is loud in its middle";
    }
}

// Noise: a longer NP moves the spectrum's first null (at 1,500,000 / (16 x NP) Hz)
// down, so less of the power lies high.
TEST(AudioStream, NoiseCutOffFollowsThePeriod) {
    auto high_share = [](uint8_t np) {
        SoundFixture f;
        f.write({{PSG_MIXER, 0x37}, {PSG_AMPLITUDE_A, 15}, {PSG_NOISE_PERIOD, np}});
        f.render(AUDIO_RATE / 10);
        const std::vector<uint8_t> s = f.render(AUDIO_RATE / 2);
        double low = 0, high = 0;
        for (double hz = 200; hz < 1000; hz += 37) low += power_at(s, hz);
        for (double hz = 5000; hz < 9000; hz += 37) high += power_at(s, hz);
        return high / (low + high);
    };
    const double np2 = high_share(2), np8 = high_share(8), np31 = high_share(31);
    EXPECT_GT(np2, 0.5) << "NP 2: shifts at 46,875 Hz, flat through the audible band";
    EXPECT_LT(np8, np2 * 0.8) << "NP 8: null at 11,719 Hz";
    EXPECT_LT(np31, 0.05) << "NP 31: null at 3,024 Hz, little above 5 kHz";
    EXPECT_GT(np8, np31);
}

// A 5 ms blip written at a known cycle sounds from that cycle's sample for 5 ms.
TEST(AudioStream, BlipHeardAtItsTime) {
    const int64_t on_at = 40000, off_at = on_at + 7500;  // 7,500 cycles: 5 ms
    SoundFixture f;
    audio_stream_write(0, PSG_MIXER, 0x3E);
    audio_stream_write(0, PSG_TONE_A_FINE, 50);  // 1,875 Hz
    audio_stream_write(on_at, PSG_AMPLITUDE_A, 15);
    audio_stream_write(off_at, PSG_AMPLITUDE_A, 0);
    const std::vector<uint8_t> s = f.render(AUDIO_RATE / 10);
    const size_t on = size_t(on_at * 147 / 10000), off = size_t(off_at * 147 / 10000);
    EXPECT_EQ(activity(s, 0, on), 0) << "nothing before the write";
    EXPECT_GE(activity(s, on, on + 22), 20) << "heard within 1 ms of the write";
    EXPECT_GE(activity(s, off - 22, off), 20) << "still sounding in its fifth millisecond";
    EXPECT_LE(activity(s, off + 2, s.size()), 1) << "nothing but the settling after it";
    EXPECT_NEAR(double(off - on) / AUDIO_RATE, 0.005, 0.0001);
}

// Stepped in bursts of any size, the stream is the same sample for sample: nothing
// restarts at a burst or a buffer edge, and a held note's buffers differ as its
// phase moves on.
TEST(AudioStream, NoSeamsBetweenBursts) {
    const Regs chord = {{PSG_MIXER, 0x30}, {PSG_AMPLITUDE_A, 10}, {PSG_AMPLITUDE_B, 12}, {PSG_AMPLITUDE_C, 0x10},
                        {PSG_TONE_A_FINE, 179}, {PSG_TONE_B_FINE, 0x3F}, {PSG_TONE_B_COARSE, 1},
                        {PSG_TONE_C_FINE, 90}, {PSG_ENVELOPE_FINE, 200}, {PSG_ENVELOPE_SHAPE, 0x0E},
                        {PSG_NOISE_PERIOD, 5}};
    SoundFixture whole;
    whole.write(chord);
    const std::vector<uint8_t> one_go = whole.render(AUDIO_RATE);

    const int64_t steps[] = {30000, 1, 7, 30000, 68, 12345, 3, 29999};
    SoundFixture bursts;
    bursts.write(chord);
    std::vector<uint8_t> pieces;
    for (int64_t at = 0, k = 0; pieces.size() < one_go.size(); k++) {
        at += steps[k % std::size(steps)];
        audio_stream_run_to(at);
        bursts.take(pieces);
    }
    pieces.resize(one_go.size());
    EXPECT_EQ(pieces, one_go);

    SoundFixture held;
    held.write({{PSG_MIXER, 0x3E}, {PSG_AMPLITUDE_A, 15}, {PSG_TONE_A_FINE, 179}});  // C5, 523.7 Hz
    std::vector<uint8_t> s = held.render(AUDIO_RATE);
    const std::vector<uint8_t> first(s.begin() + 441 * 10, s.begin() + 441 * 11);
    const std::vector<uint8_t> second(s.begin() + 441 * 11, s.begin() + 441 * 12);
    EXPECT_NE(first, second) << "a held note's buffers follow its phase";
    EXPECT_NEAR(measured_hz(s) / 523.7, 1.0, 0.005) << "C5 at its pitch, not a multiple of 50 Hz";
}

// Long stretches of whole samples come out as they do a sample at a time: through a
// silence long enough for the output stage to settle completely, a held level, and the
// sound starting again. Steps of 67 cycles, under one sample's 68.03, never hold two
// whole samples, so they make every sample on its own.
TEST(AudioStream, SettledStretchesAsSampleBySample) {
    const Regs chord = {{PSG_MIXER, 0x30}, {PSG_AMPLITUDE_A, 10}, {PSG_AMPLITUDE_B, 12}, {PSG_AMPLITUDE_C, 0x10},
                        {PSG_TONE_A_FINE, 179}, {PSG_TONE_B_FINE, 0x3F}, {PSG_ENVELOPE_FINE, 200},
                        {PSG_ENVELOPE_SHAPE, 0x0E}, {PSG_NOISE_PERIOD, 5}};
    const Regs silent = {{PSG_AMPLITUDE_A, 0}, {PSG_AMPLITUDE_B, 0}, {PSG_AMPLITUDE_C, 0}};
    const Regs held = {{PSG_MIXER, 0x3F}, {PSG_AMPLITUDE_B, 13}};
    const std::pair<Regs, int64_t> phases[] = {
        {chord, 450000}, {silent, 3000000}, {held, 2500000}, {chord, 300000}, {silent, 40000}};
    auto play = [&](int64_t step) {
        SoundFixture f;
        std::vector<uint8_t> out;
        int64_t end = 0;
        for (const auto &[regs, cycles] : phases) {
            f.write(regs);
            for (end += cycles; audio_stream.now < end;) {
                audio_stream_run_to(std::min(end, audio_stream.now + step));
                f.take(out);
            }
        }
        return out;
    };
    const std::vector<uint8_t> by_sample = play(67);
    ASSERT_EQ(by_sample.size(), size_t((450000 + 3000000 + 2500000 + 300000 + 40000) * 147 / 10000));
    EXPECT_EQ(play(30000), by_sample);
    EXPECT_EQ(play(500000), by_sample);  // about 7,350 samples a call, within the ring
}

// What a long stretch leaves in the output stage is what the samples one by one leave,
// to the bit, as a save state keeps it: a held level cut off while the stage still
// falls back towards the midpoint, once every sample has become silence, and after
// the stage has stopped moving.
TEST(AudioStream, OutputStageAfterAStretchAsSampleBySample) {
    for (const int64_t cycles : {60000, 1000000, 3000000}) {
        auto play = [cycles](int64_t step) {
            SoundFixture f;
            f.write({{PSG_MIXER, 0x3F}, {PSG_AMPLITUDE_A, 15}});
            std::vector<uint8_t> out;
            while (audio_stream.now < cycles) {
                audio_stream_run_to(std::min(cycles, audio_stream.now + step));
                f.take(out);
            }
            return std::make_pair(out, audio_stream);
        };
        const auto [by_sample, sampled] = play(67);
        const auto [by_stretch, stretched] = play(500000);
        EXPECT_EQ(by_stretch, by_sample) << cycles << " cycles";
        auto bits = [](const AudioStream &a) {
            return std::vector<uint32_t>{std::bit_cast<uint32_t>(a.sum), std::bit_cast<uint32_t>(a.dc_in),
                                         std::bit_cast<uint32_t>(a.dc_out), a.sample_left, a.tick_left};
        };
        EXPECT_EQ(bits(stretched), bits(sampled)) << cycles << " cycles";
    }
}

// Silence sits at 128: at power-on, with every register 0, and once a level held by
// the mixer (no tone, no noise) has settled; a tone starting or stopping moves the
// output by no more than its own swing, and it comes back to 128.
TEST(AudioStream, SilenceAtTheMidpoint) {
    SoundFixture f;
    const std::vector<uint8_t> power_on = f.render(AUDIO_RATE / 10);
    EXPECT_EQ(power_on, std::vector<uint8_t>(power_on.size(), AUDIO_SILENCE));

    f.write({{PSG_MIXER, 0x3F}, {PSG_AMPLITUDE_A, 15}, {PSG_AMPLITUDE_B, 15}});
    const std::vector<uint8_t> step = f.render(AUDIO_RATE / 2);
    EXPECT_LE(*std::max_element(step.begin(), step.end()), 128 + 2 * 80 + 1) << "two channels' step";
    EXPECT_EQ(step.back(), AUDIO_SILENCE) << "the held level settles back to the midpoint";

    f.write({{PSG_AMPLITUDE_A, 0}, {PSG_AMPLITUDE_B, 0}, {PSG_MIXER, 0x3E}, {PSG_TONE_A_FINE, 213}, {PSG_AMPLITUDE_A, 15}});
    f.render(AUDIO_RATE / 2);
    f.write({{PSG_AMPLITUDE_A, 0}});
    const std::vector<uint8_t> after = f.render(AUDIO_RATE / 2);
    EXPECT_LE(activity(after, 1, after.size()), 80) << "stopping a tone is one step at most";
    EXPECT_EQ(after.back(), AUDIO_SILENCE);
}

// A reset of the machine silences the chip without a jump: the stream's time and its
// output stage carry on.
TEST(AudioStream, ResetSilencesWithoutAJump) {
    SoundFixture f;
    f.write({{PSG_MIXER, 0x3E}, {PSG_AMPLITUDE_A, 15}, {PSG_TONE_A_FINE, 213}});
    const std::vector<uint8_t> before = f.render(AUDIO_RATE / 4);
    const int64_t at = audio_stream.now;
    audio_stream_reset_chip();
    EXPECT_EQ(audio_stream.now, at);
    const std::vector<uint8_t> after = f.render(AUDIO_RATE / 2);
    EXPECT_LE(std::abs(int(after[0]) - int(before.back())), 80);
    EXPECT_EQ(after.back(), AUDIO_SILENCE);
}

// A sample's level is the output rounded as lround rounds it, held to 0..255: every
// float from 1/8 to 512 and from -1/8 to -1, where the rounding decides, then a stride
// across all floats whose lround is defined, the tiny ones included.
TEST(AudioStream, LevelRoundsAsLroundAndHolds) {
    auto want = [](float x) {
        const long level = std::lround(x);
        return uint8_t(level < 0 ? 0 : level > 255 ? 255 : level);
    };
    auto bits_of = [](float x) { uint32_t b; std::memcpy(&b, &x, sizeof b); return b; };
    auto float_of = [](uint32_t b) { float x; std::memcpy(&x, &b, sizeof x); return x; };
    struct Span { float from, to; uint32_t stride; };
    const Span spans[] = {
        {0.125f, 512.0f, 1},
        {-0.125f, -1.0f, 1},
        {0.0f, 2.0e9f, 997},
        {-0.0f, -2.0e9f, 997},
    };
    for (const Span &s : spans) {
        const uint32_t end = bits_of(s.to);
        for (uint32_t b = bits_of(s.from); b <= end; b += s.stride) {
            const float x = float_of(b);
            if (audio_level(x) != want(x)) {
                ADD_FAILURE() << "level of " << x << " (bits " << b << "): " << int(audio_level(x))
                              << ", lround gives " << int(want(x));
                return;
            }
        }
    }
    EXPECT_EQ(audio_level(std::nanf("")), 0);
}
