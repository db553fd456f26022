// The pitch of every tune of the ROM, measured from the periods it writes to the
// chip: an AY-3-8912 clocked at 1.5 MHz sounds a tone period P at
// 1,500,000 / (16 x P) Hz and reads only the low 4 bits of a coarse register.
#include <cmath>

#include "rom_audio.h"
#include "sound_calls.h"

namespace {

constexpr uint16_t INIT_MUSIC_CHK = 0xF687, DO_SOUND = 0xF289;
constexpr int TUNE_FRAMES_MAX = 600;
constexpr double CENTS_TOLERANCE = 30;  // rounding of the period and the vibrato's step

// Cents from A4 = 440 Hz.
double cents(double hz) { return 1200 * std::log2(hz / 440.0); }

// How far a pitch is from the nearest note of the equal-tempered scale, in cents.
double off_scale(double hz) {
    double c = cents(hz);
    return std::abs(c - 100 * std::round(c / 100));
}

struct Tune {
    uint16_t address;
    const char *first;  // its first tone, on channel A
    int semitones;      // that note from A4
};

// The first notes as the tunes are written (api_tunes.asm): each heard in its octave.
const Tune kTunes[] = {
    {0xFD0D, "G4", -2}, {0xFD1D, "C5", 3},  {0xFD81, "G4", -2}, {0xFDD3, "E5", 7},  {0xFE38, "A4", 0},
    {0xFE76, "G4", -2}, {0xFEC6, "C5", 3},  {0xFEF8, "A5", 12}, {0xFF26, "C5", 3},  {0xFF44, "C4", -9},
    {0xFF62, "G5", 10}, {0xFF7A, "E5", 7},
};

TEST(TunePitch, EveryToneIsANoteOfTheScaleAndEachTuneStartsOnItsNote) {
    ASSERT_TRUE(calls_boot()) << "the calling cartridge never started";
    for (const Tune &t : kTunes) {
        char what[32];
        std::snprintf(what, sizeof what, "music at $%04X", t.address);
        ram_put(MUSIC_FLAG, 1);
        double first_hz = 0;
        int tones = 0;
        for (int frame = 0; frame < TUNE_FRAMES_MAX; frame++) {
            ASSERT_TRUE(call(INIT_MUSIC_CHK, {0, 0, 0, 0, t.address, 0xC8}).returned) << what;
            call(DO_SOUND, {});
            if (ram_get(MUSIC_FLAG) == 0) break;
            for (int ch = 0; ch < 3; ch++) {
                EXPECT_LE(psg_get(2 * ch + 1), 0x0F) << what << ": channel " << ch << "'s coarse period";
                if (psg_get(8 + ch) == 0 || psg_get(7) & (1 << ch)) continue;  // silent, or no tone
                double hz = chip_hz(psg_period(ch));
                if (ch == 0 && first_hz == 0) first_hz = hz;
                tones++;
                EXPECT_LE(off_scale(hz), CENTS_TOLERANCE)
                    << what << ": channel " << ch << " at " << hz << " Hz, period " << psg_period(ch);
            }
        }
        EXPECT_EQ(ram_get(MUSIC_FLAG), 0) << what << ": never ended";
        EXPECT_GT(tones, 0) << what << ": no tone";
        EXPECT_NEAR(cents(first_hz), 100 * t.semitones, CENTS_TOLERANCE)
            << what << ": starts at " << first_hz << " Hz, meant as " << t.first;
    }
}

}  // namespace
