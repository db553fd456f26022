// The music player as cartridges run it: Init_Music_chk once a frame with DP on
// RAM and U on a tune, Vec_Music_Flag set to 1 to start; the frame's registers
// land in the sound image. Also the tune-on entry $F742, the odd pointers headers
// give, every tune of the ROM, and the tables cartridges point at.
#include <cmath>

#include "rom_audio.h"
#include "sound_calls.h"

// The chip's tone period has 12 bits: a longer one loses its top bits.
constexpr uint16_t TONE_PERIOD_LIMIT = 4096;

namespace {

constexpr uint16_t INIT_MUSIC_CHK = 0xF687, INIT_MUSIC = 0xF68D, INIT_MUSIC_X = 0xF692, MUSIC_ON = 0xF742,
                   INIT_MUSIC_BUF = 0xF533, DO_SOUND = 0xF289;
constexpr uint16_t NOTE_TABLE = 0xFC8D, SINE_TABLE = 0xFC6D, ADSR_TABLE = 0xFEE8, TWANG_TABLE = 0xFEB6;
constexpr uint16_t KEEP_Y = 0x4321;
constexpr uint8_t PLAYING = 0x80;
constexpr int TUNE_FRAMES_MAX = 2000;

uint16_t rom_word(uint16_t address) { return uint16_t(rom_byte(address) << 8 | rom_byte(uint16_t(address + 1))); }
uint16_t note_period(int note) { return rom_word(uint16_t(NOTE_TABLE + 2 * note)); }

class Music : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(calls_boot()) << "the calling cartridge never started"; }

    // One frame of a cartridge's music: Init_Music_chk, then Do_Sound.
    Reply frame(uint16_t tune) {
        Reply r = call(INIT_MUSIC_CHK, {0, 0, 0, KEEP_Y, tune, 0xC8});
        call(DO_SOUND, {});
        return r;
    }
    Reply start(uint16_t tune) {
        ram_put(MUSIC_FLAG, 1);
        return frame(tune);
    }
};

// The probe tune's envelope counts down from 15, one nibble a frame.
struct ProbeFrame {
    const char *what;
    uint16_t period_a, period_b;
    uint8_t amp_a, amp_b, amp_c, mixer, noise, flag;
};

TEST_F(Music, StepsNotesEnvelopeAndEnd) {
    const uint16_t A4 = note_period(26), C5 = note_period(29), E5 = note_period(33);
    const ProbeFrame frames[] = {
        {"A4 struck", A4, 0, 15, 0, 0, 0x3E, 0, PLAYING},
        {"A4 second frame", A4, 0, 14, 0, 0, 0x3E, 0, PLAYING},
        {"A4 third frame", A4, 0, 13, 0, 0, 0x3E, 0, PLAYING},
        {"chord struck: tones on A and B, noise on C", C5, E5, 15, 15, 15, 0x1C, 5, PLAYING},
        {"chord second frame, A4's channel struck again", C5, E5, 14, 14, 14, 0x1C, 5, PLAYING},
        {"end: silent, flag 0", 0, 0, 0, 0, 0, 0x3F, 0, 0},
    };
    uint16_t tune = cart_symbol("probe_tune");
    for (size_t i = 0; i < std::size(frames); i++) {
        const ProbeFrame &f = frames[i];
        Reply r = i == 0 ? start(tune) : frame(tune);
        ASSERT_TRUE(r.returned) << f.what;
        EXPECT_EQ(r.regs.y, KEEP_Y) << f.what << ": Y";
        EXPECT_EQ(r.regs.dp, 0xC8) << f.what << ": DP";
        EXPECT_EQ(r.s, r.s_at_call) << f.what << ": S";
        EXPECT_EQ(ram_get(MUSIC_FLAG), f.flag) << f.what << ": flag";
        EXPECT_EQ(work_reg(7), f.mixer) << f.what << ": mixer";
        EXPECT_EQ(psg_get(7), f.mixer) << f.what << ": mixer in the chip";
        EXPECT_EQ(psg_get(8), f.amp_a) << f.what << ": amplitude A";
        EXPECT_EQ(psg_get(9), f.amp_b) << f.what << ": amplitude B";
        EXPECT_EQ(psg_get(10), f.amp_c) << f.what << ": amplitude C";
        if (f.flag) {
            EXPECT_EQ(psg_period(0), f.period_a) << f.what << ": period A";
            if (f.period_b) {
                EXPECT_EQ(psg_period(1), f.period_b) << f.what << ": period B";
            }
            if (f.mixer & 0x04) continue;
            EXPECT_EQ(psg_get(6), f.noise) << f.what << ": noise period";
        }
    }
}

TEST_F(Music, FlagDecidesWhatACallDoes) {
    uint16_t tune = cart_symbol("probe_tune");
    // Flag 0: nothing at all happens, whatever U says.
    for (int reg = 0; reg < 14; reg++) ram_put(work_reg_addr(reg), uint8_t(0x40 + reg));
    ram_put(MUSIC_FLAG, 0);
    Reply r = call(INIT_MUSIC_CHK, {0, 0, 0, KEEP_Y, tune, 0xC8});
    ASSERT_TRUE(r.returned);
    for (int reg = 0; reg < 14; reg++) {
        EXPECT_EQ(work_reg(reg), 0x40 + reg) << "flag 0 left register " << reg;
    }
    EXPECT_EQ(ram_get(MUSIC_FLAG), 0);

    // Playing: U is not looked at again; a new start needs the flag at 1.
    start(tune);
    frame(0x0000);
    EXPECT_EQ(ram_get(MUSIC_FLAG), PLAYING) << "U changed while playing";
    EXPECT_EQ(psg_period(0), note_period(26)) << "the tune went on";
    ram_put(MUSIC_FLAG, 1);
    frame(cart_symbol("twang_tune"));
    EXPECT_EQ(psg_period(0), note_period(26) + 1) << "restarted with the other tune";

    // Init_Music needs no flag: it starts what U points at.
    ram_put(MUSIC_FLAG, 0);
    r = call(INIT_MUSIC, {0, 0, 0, KEEP_Y, tune, 0xC8});
    EXPECT_EQ(ram_get(MUSIC_FLAG), PLAYING) << "Init_Music with the flag at 0";
    EXPECT_EQ(rom_ram_word(FREQ_TABLE), NOTE_TABLE) << "our note table";
}

TEST_F(Music, OwnNoteTableAndAnyDirectPage) {
    // Init_Music_x with the cartridge's own table: the probe's first note (26) read
    // from a table in RAM; called with DP on the VIA, which it must keep.
    constexpr uint16_t TABLE = 0xCA00;
    for (int note = 0; note < 64; note++) ram_put16(uint16_t(TABLE + 2 * note), uint16_t(0x0300 + note));
    ram_put16(FREQ_TABLE, TABLE);
    ram_put(MUSIC_FLAG, 1);
    uint8_t ier = via.ier, acr = via.acr;
    Reply r = call(INIT_MUSIC_X, {0, 0, 0, KEEP_Y, cart_symbol("probe_tune"), 0xD0});
    ASSERT_TRUE(r.returned);
    EXPECT_EQ(r.regs.dp, 0xD0) << "DP";
    EXPECT_EQ(r.regs.y, KEEP_Y) << "Y";
    EXPECT_EQ(work_period(0), 0x0300 + 26) << "period from the cartridge's table";
    // With DP on the VIA, a RAM variable written through the direct page would land
    // in the VIA's registers instead.
    EXPECT_EQ(via.ier, ier) << "IER";
    EXPECT_EQ(via.acr, acr) << "ACR";
}

TEST_F(Music, PitchOffsetsFollowTheTwangTable) {
    uint16_t base = note_period(26);
    ram_put(MUSIC_FLAG, 1);
    for (int f = 0; f < 12; f++) {
        frame(cart_symbol("twang_tune"));
        EXPECT_EQ(psg_period(0), base + 1 + f % 8) << "frame " << f;
    }
}

TEST_F(Music, TuneOnEntryPlaysOnlyWhatIsPlaying) {
    uint16_t tune = cart_symbol("probe_tune");
    struct Case {
        const char *what;
        uint8_t flag;
        uint16_t period_a;
    };
    ram_put(MUSIC_FLAG, 0);
    Reply r = call(MUSIC_ON, {0, 0, 0, KEEP_Y, tune, 0xD0});
    ASSERT_TRUE(r.returned);
    EXPECT_EQ(ram_get(MUSIC_FLAG), 0) << "nothing playing: nothing started";
    EXPECT_EQ(r.regs.y, KEEP_Y);
    EXPECT_EQ(r.regs.dp, 0xD0);

    start(tune);
    const Case steps[] = {{"second frame", PLAYING, note_period(26)},
                          {"third frame", PLAYING, note_period(26)},
                          {"the chord", PLAYING, note_period(29)},
                          {"the chord's second frame", PLAYING, note_period(29)},
                          {"over", 0, 0}};
    for (const Case &c : steps) {
        r = call(MUSIC_ON, {0, 0, 0, KEEP_Y, 0x0000, 0xD0});
        ASSERT_TRUE(r.returned) << c.what;
        EXPECT_EQ(r.regs.y, KEEP_Y) << c.what << ": Y";
        EXPECT_EQ(ram_get(MUSIC_FLAG), c.flag) << c.what;
        if (c.flag) {
            EXPECT_EQ(work_period(0), c.period_a) << c.what;
        }
    }
}

TEST_F(Music, PointersThatAreNoTuneEndAtOnceOrSoon) {
    struct Case {
        const char *what;
        uint16_t tune;
        int frames_max;  // 1: over at the first call
    };
    const Case cases[] = {
        {"$F600, the headers' no music", 0xF600, 1},
        {"nothing there", 0x9000, 1},
        {"on the VIA", 0xD000, 1},
        {"tables on the VIA", cart_symbol("via_tables"), 1},
        {"a lone end byte before code", cart_symbol("lone_end"), 1},
        {"four notes in a step", cart_symbol("four_notes"), 1},
        {"the cartridge header itself", 0x0000, TUNE_FRAMES_MAX},
        {"the system ROM's code", 0xF000, TUNE_FRAMES_MAX},
    };
    for (const Case &c : cases) {
        call(0xF272, {});  // Clear_Sound
        uint16_t t2 = via.t2_counter;
        bool t2_running = via.t2_running;
        int frames = 0;
        ram_put(MUSIC_FLAG, 1);
        do {
            Reply r = frame(c.tune);
            ASSERT_TRUE(r.returned) << c.what << ": hung at frame " << frames;
            frames++;
        } while (ram_get(MUSIC_FLAG) != 0 && frames < TUNE_FRAMES_MAX + 1);
        EXPECT_LE(frames, c.frames_max) << c.what << ": frames until over";
        EXPECT_EQ(work_reg(8) | work_reg(9) | work_reg(10), 0) << c.what << ": silent once over";
        EXPECT_EQ(via.t2_running, t2_running) << c.what << ": frame timer";
        if (c.frames_max == 1) {
            EXPECT_NE(via.t2_counter, t2) << c.what << ": frame timer still counting";
        }
    }
}

// Every tune of the ROM at its address plays to its end inside its own bytes: it
// starts, sounds, stops with the image silent, and never reads past the next one.
TEST_F(Music, EveryTuneOfTheRomPlaysAndEnds) {
    const uint16_t tunes[] = {0xFD0D, 0xFD1D, 0xFD81, 0xFDD3, 0xFE38, 0xFE76, 0xFEC6,
                              0xFEF8, 0xFF26, 0xFF44, 0xFF62, 0xFF7A, 0xFF8F, 0xFF9F};
    for (size_t i = 0; i + 1 < std::size(tunes); i++) {
        char what[32];
        std::snprintf(what, sizeof what, "music at $%04X", tunes[i]);
        ram_put(MUSIC_FLAG, 1);
        int frames = 0, sounding = 0;
        uint16_t highest = 0;
        while (frames < TUNE_FRAMES_MAX) {
            Reply r = frame(tunes[i]);
            ASSERT_TRUE(r.returned) << what;
            frames++;
            if (ram_get(MUSIC_FLAG) == 0) break;
            highest = std::max(highest, rom_ram_word(0xC853));
            if (psg_get(8) | psg_get(9) | psg_get(10)) sounding++;
            for (int ch = 0; ch < 3; ch++)
                if (psg_get(8 + ch)) {
                    if (psg_get(7) & (1 << ch)) continue;  // noise alone
                    EXPECT_LT(psg_period(ch), TONE_PERIOD_LIMIT) << what << ": channel " << ch << " audible";
                }
        }
        EXPECT_EQ(ram_get(MUSIC_FLAG), 0) << what << ": never ended";
        EXPECT_GT(sounding, frames / 2) << what << ": sounds most of the time";
        EXPECT_GE(frames, 10) << what << ": too short to hear";
        EXPECT_LE(frames, 400) << what << ": longer than a tune";
        EXPECT_LT(highest, tunes[i + 1]) << what << ": read into the next tune";
        EXPECT_EQ(psg_get(8) | psg_get(9) | psg_get(10), 0) << what << ": silent once over";
    }
}

// The tables cartridges point at: the envelope and pitch offsets they name in their
// own tunes, the note table, the sine table.
TEST(MusicTables, NotesSoundAtTheirPitch) {
    struct Case {
        const char *what;
        int note;
        double hz;
    };
    // The chip at 1.5 MHz sounds a period P at 93,750 / P Hz: every note's period is
    // the nearest to its pitch, the lowest included.
    const Case cases[] = {{"G2, the lowest", 0, 98.00},
                          {"C3", 5, 130.81},
                          {"C4", 17, 261.63},
                          {"A4", 26, 440.00},
                          {"E5", 33, 659.26},
                          {"C6", 41, 1046.50},
                          {"A#7, the highest", 63, 3729.31}};
    for (const Case &c : cases) {
        uint16_t p = note_period(c.note);
        EXPECT_LT(p, TONE_PERIOD_LIMIT) << c.what;
        EXPECT_NEAR(p, 93750.0 / c.hz, 0.5) << c.what << ": period " << p << " sounds at " << chip_hz(p) << " Hz";
    }
    for (int note = 1; note < 64; note++)
        EXPECT_LT(note_period(note), note_period(note - 1)) << "note " << note << " above the one below it";
}

TEST(MusicTables, SineTableIsHalfATurn) {
    struct Case {
        const char *what;
        int index;
        int value;
    };
    const Case cases[] = {{"zero at 0", 0, 0},    {"an eighth turn", 8, 90},  {"a quarter turn, the top", 16, 127},
                          {"three eighths", 24, 90}, {"the last", 31, 12}};
    for (const Case &c : cases) {
        EXPECT_EQ(rom_byte(uint16_t(SINE_TABLE + c.index)), c.value) << c.what;
    }
    for (int i = 1; i < 16; i++)
        EXPECT_EQ(rom_byte(uint16_t(SINE_TABLE + i)), rom_byte(uint16_t(SINE_TABLE + 32 - i))) << "symmetric at " << i;
    for (int i = 0; i < 32; i++)
        EXPECT_NEAR(rom_byte(uint16_t(SINE_TABLE + i)), 127 * std::sin(i * M_PI / 32), 0.5) << "index " << i;
}

TEST(MusicTables, EnvelopeAndPitchOffsetsWhereCartridgesPointAtThem) {
    EXPECT_EQ(rom_byte(ADSR_TABLE) >> 4, 15) << "the envelope starts at full amplitude";
    int last = 15;
    for (int n = 0; n < 32; n++) {
        uint8_t b = rom_byte(uint16_t(ADSR_TABLE + n / 2));
        int level = n % 2 ? b & 15 : b >> 4;
        EXPECT_LE(level, last) << "envelope nibble " << n << " rises";
        last = level;
    }
    EXPECT_EQ(last, 0) << "the envelope dies away";
    int sum = 0;
    for (int i = 0; i < 8; i++) {
        int8_t offset = int8_t(rom_byte(uint16_t(TWANG_TABLE + i)));
        EXPECT_LE(std::abs(offset), 8) << "pitch offset " << i;
        sum += offset;
    }
    EXPECT_EQ(sum, 0) << "the vibrato is centred on the note";
}

TEST_F(Music, InitMusicBufSilencesTheImage) {
    for (int reg = 0; reg < 14; reg++) ram_put(work_reg_addr(reg), 0x77);
    Reply r = call(INIT_MUSIC_BUF, {0, 0, 0, KEEP_Y, 0x2222, 0xD0});
    ASSERT_TRUE(r.returned);
    for (int reg = 0; reg < 14; reg++) {
        EXPECT_EQ(work_reg(reg), reg == 7 ? 0x3F : 0) << "register " << reg;
    }
    EXPECT_EQ(r.regs.y, KEEP_Y);
    EXPECT_EQ(r.regs.u, 0x2222);
}

// music1 through the chip: its first note is G4, its last a chord of C; each channel
// heard alone sounds the chip's pitch of the period written for its note.
TEST_F(Music, Music1SoundsItsNotes) {
    struct Case {
        const char *what;
        int frame, channel, note;
    };
    const Case cases[] = {{"G4 first", 0, 0, 24},      {"C5 second", 6, 0, 29}, {"E5 third", 12, 0, 33},
                          {"chord: C5", 18, 0, 29},    {"chord: E5", 18, 1, 33}, {"chord: G5", 18, 2, 36}};
    int at = 0;
    ram_put(MUSIC_FLAG, 1);
    for (const Case &c : cases) {
        while (at <= c.frame) frame(0xFD0D), at++;
        // The vibrato moves the period by at most 1 either way.
        EXPECT_NEAR(psg_period(c.channel), note_period(c.note), 1) << c.what;
        EXPECT_NEAR(channel_pitch(c.channel) / chip_hz(psg_period(c.channel)), 1.0, 0.01) << c.what;
    }
}

}  // namespace
