// quenrix-headless run as a user runs it: its files and messages, on the probe
// cartridge started at once by the stand-in system ROM.
#include "headless_fixture.h"
#include "tests/sound/tone_pitch.h"

namespace {

// The value of the RAM byte at address in a dump.
int dump_ram_byte(const std::string &dump, int address) {
    // For address 0xC881 the mask gives 0xC880, so the prefix is "ram c880:". That is nine
    // characters and a terminator, well inside the 16 bytes.
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "ram %04x:", address & ~0xF);
    for (const std::string &line : lines_of(dump)) {
        // The row's first byte starts at column 10, after "ram c880: ", and each byte takes three
        // columns, two hex digits and a space. For 0xC881 the low digit is 1, so the two digits
        // are read at column 13.
        if (line.rfind(prefix, 0) == 0) return std::stoi(line.substr(10 + 3 * (address & 0xF), 2), nullptr, 16);
    }
    // No byte has the value -1, so a missing row fails the caller's comparison instead of passing
    // for a zero.
    return -1;
}

// Reads the number after "vectors " in the dump. It gives -1 when there is no such line, which
// callers rule out by also expecting a positive count or at least five.
int dump_vector_count(const std::string &dump) {
    for (const std::string &line : lines_of(dump))
        if (line.rfind("vectors ", 0) == 0) return std::stoi(line.substr(8));
    return -1;
}

// Counts the places where the text occurs. The search resumes one character after each hit, so
// overlapping matches count too; the markup searched for here cannot overlap itself.
size_t count_of(const std::string &text, const std::string &what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
}

// Two bytes of console RAM read back through the dump. BUTTONS is active low: 0xFF with nothing
// held, and each held button clears its own bit. PASSES is only checked for being above zero, as a
// sign that the cartridge ran.
constexpr int BUTTONS = 0xC880;
constexpr int PASSES = 0xC881;

// Compares the whole dump byte for byte after exactly five frames, so any change in timing,
// registers, RAM or vectors that the dump shows makes it fail.
TEST_F(Headless, DumpMatchesTheGoldenFile) {
    RunResult r = run_probe("--frames 5 --dump " + file("dump").string());
    ASSERT_EQ(r.status, 0) << r.err;
    std::string dump = slurp(file("dump"));
    // QUENRIX_REGENERATE=1 rewrites the golden file on purpose, after a change of meaning.
    if (std::getenv("QUENRIX_REGENERATE")) {
        std::ofstream(GOLDEN_DUMP, std::ios::binary) << dump;
        // Skipping keeps a rewriting run from counting as a pass, since comparing the dump with a
        // file just made from it would prove nothing.
        GTEST_SKIP() << "rewrote " << GOLDEN_DUMP;
    }
    EXPECT_EQ(dump, slurp(GOLDEN_DUMP)) << "the dump differs from " << GOLDEN_DUMP;
}

TEST_F(Headless, DumpHasEveryItemInOrder) {
    RunResult r = run_probe("--frames 3 --dump -");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = lines_of(r.out);
    ASSERT_GE(lines.size(), 68u);
    EXPECT_EQ(lines[0].rfind("cycles ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "frames 3");
    EXPECT_EQ(lines[2].rfind("cpu a=", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3].rfind("psg ", 0), 0u) << lines[3];
    // "psg" is three characters, and each of 16 registers adds a space and two hex digits, 51
    // characters in all.
    EXPECT_EQ(lines[3].size(), 3u + 16 * 3);
    EXPECT_EQ(lines[4].rfind("ram c800: ", 0), 0u) << lines[4];
    // 64 rows of 16 bytes cover 1,024 bytes of RAM, so the last row starts at 0xC800 + 63 * 16 =
    // 0xCBF0.
    EXPECT_EQ(lines[67].rfind("ram cbf0: ", 0), 0u) << lines[67];
    int vectors = dump_vector_count(r.out);
    EXPECT_EQ(lines[68], "vectors " + std::to_string(vectors));
    EXPECT_EQ(lines.size(), 69u + size_t(vectors));
    // Five strokes and the dots where the beam rests between them.
    EXPECT_GE(vectors, 5);
    EXPECT_GT(dump_ram_byte(r.out, PASSES), 0);
}

// One run writes both files, so the dump's vector count describes the same picture as the SVG.
TEST_F(Headless, SvgHasOneElementPerVector) {
    RunResult r = run_probe("--frames 3 --dump " + file("dump").string() + " --svg " + file("frame.svg").string());
    ASSERT_EQ(r.status, 0) << r.err;
    std::string svg = slurp(file("frame.svg"));
    int vectors = dump_vector_count(slurp(file("dump")));
    ASSERT_GT(vectors, 0);
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("viewBox=\"0 0 33000 41000\""), std::string::npos);
    EXPECT_EQ(count_of(svg, "<svg"), 1u);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
    EXPECT_EQ(count_of(svg, "<rect"), 1u) << "the black background";
    // A vector is drawn either as a line or as a circle, so the two counts must add up to the
    // dump's count.
    EXPECT_EQ(count_of(svg, "<line") + count_of(svg, "<circle"), size_t(vectors));
    // Every element is closed: as many "/>" as elements.
    EXPECT_EQ(count_of(svg, "/>"), size_t(vectors) + 1);
    // The four fixed tags are the ones named in the message. An extra or missing tag of any kind
    // changes this total, even one that the counts above do not look for.
    EXPECT_EQ(count_of(svg, "<"), size_t(vectors) + 4) << "xml declaration, svg, rect, vectors, /svg";
}

// The dump's cycle count.
long long dump_cycles(const std::string &dump) {
    for (const std::string &line : lines_of(dump))
        if (line.rfind("cycles ", 0) == 0) return std::stoll(line.substr(7));
    // The caller asserts at least 90,000 cycles, so -1 stops the test before the count is used to
    // work out a size.
    return -1;
}

// The WAV holds the run's sound as the window would play it: 22,050 samples for
// every 1,500,000 emulated cycles, with the WAV header describing them.
TEST_F(Headless, WavHoldsTheRunsTime) {
    // The run may end a little past the 90,000 cycles asked for, so the expected length comes from
    // the cycle count in the dump.
    RunResult r = run_probe("--cycles 90000 --dump " + file("dump").string() + " --wav " + file("sound.wav").string());
    ASSERT_EQ(r.status, 0) << r.err;
    std::string wav = slurp(file("sound.wav"));
    const long long cycles = dump_cycles(slurp(file("dump")));
    ASSERT_GE(cycles, 90000);
    // 44 header bytes, then one byte per sample, with a part sample dropped by the integer
    // division. At exactly 90,000 cycles that is 90,000 * 22,050 / 1,500,000 = 1,323 samples, a
    // file of 1,367 bytes.
    ASSERT_EQ(wav.size(), 44u + size_t(cycles * 22050 / 1500000));
    auto le = [&](size_t at, int bytes) {
        uint32_t v = 0;
        // Little-endian: the highest byte goes in first and is shifted up by the others, so 22 56
        // 00 00 in hex gives 0x5622, which is 22,050. The cast keeps a byte of 0x80 or more from
        // being sign-extended.
        for (int i = bytes - 1; i >= 0; i--) v = v << 8 | uint8_t(wav[at + i]);
        return v;
    };
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(le(4, 4), wav.size() - 8);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le(16, 4), 16u);
    EXPECT_EQ(le(20, 2), 1u) << "PCM";
    EXPECT_EQ(le(22, 2), 1u) << "mono";
    EXPECT_EQ(le(24, 4), 22050u);
    // Bytes per second: the same as the sample rate, because a mono 8-bit sample takes one byte.
    EXPECT_EQ(le(28, 4), 22050u);
    EXPECT_EQ(le(32, 2), 1u);
    EXPECT_EQ(le(34, 2), 8u);
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(le(40, 4), wav.size() - 44);
}

// The window tests' cartridge sounds period 500 while button 1 is held: silence at
// 128, then 187.5 Hz from the frame the hold starts, then silence again.
TEST_F(Headless, WavSoundsTheHeldTone) {
    // Calls run directly because run_probe would add the probe cartridge, and a second cartridge
    // is an error.
    RunResult r = run(std::string("-b ") + DIRECT_BOOT_BIN + " " + PLAY_CART_BIN +
                      " --hold 1@30-89 --frames 150 --wav " + file("sound.wav").string());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string wav = slurp(file("sound.wav"));
    const std::string data = wav.substr(44);
    // A frame is 50,000 cycles: 735 samples.
    const size_t frame = 735;
    // Also guards the windows below, which reach no further than frame 85.
    ASSERT_GE(data.size(), 149 * frame);
    // Exact equality over 29 * 735 = 21,315 samples, so one sample off the midpoint before the
    // hold at frame 30 fails.
    EXPECT_EQ(data.substr(0, 29 * frame), std::string(29 * frame, char(128))) << "silent before the hold";
    const auto *bytes = reinterpret_cast<const uint8_t *>(data.data());
    // Frames 35 to 84 lie inside the hold of 30 to 89, clear of both edges. The tolerance of 0.5
    // percent allows about 0.9 Hz either way.
    EXPECT_NEAR(tone_hz(bytes + 35 * frame, 50 * frame) / 187.5, 1.0, 0.005) << "the tone while held";
    EXPECT_EQ(uint8_t(data.back()), 128) << "settled back to the midpoint after the release";
}

// Buttons 1 to 4 of the first controller clear bits 0 to 3, those of the second bits 4 to 7.
// Holding 1 and 3 gives 0xFF - 0x01 - 0x04 = 0xFA; button 4 on both gives 0xFF - 0x08 - 0x80 =
// 0x77. The 3@1-2 cases show that a hold ends: it still counts after two frames and is gone after
// four.
TEST_F(Headless, HoldReachesTheConsoleProgram) {
    struct Case {
        const char *what, *args;
        int buttons;
    };
    const Case cases[] = {
        {"nothing held", "--frames 3", 0xFF},
        {"button 1 held throughout", "--hold 1@0-100 --frames 3", 0xFE},
        {"button 4 held throughout", "--hold 4@0-100 --frames 3", 0xF7},
        {"two buttons at once", "--hold 1@0-100 --hold 3@0-100 --frames 3", 0xFA},
        {"hold not begun yet", "--hold 2@5-9 --frames 3", 0xFF},
        {"hold in force in the last burst", "--hold 3@1-2 --frames 2", 0xFB},
        {"hold over before the end", "--hold 3@1-2 --frames 4", 0xFF},
        {"the joystick leaves the buttons alone", "--hold left@0-100 --hold up@0-100 --frames 3", 0xFF},
        {"2: names the second controller", "--hold 2:1@0-100 --frames 3", 0xEF},
        {"button 4 of both controllers", "--hold 4@0-100 --hold 2:4@0-100 --frames 3", 0x77},
        {"1: names the first", "--hold 1:2@0-100 --frames 3", 0xFD},
        {"the second joystick leaves the buttons alone", "--hold 2:right@0-100 --frames 3", 0xFF},
    };
    for (const Case &c : cases) {
        RunResult r = run_probe(std::string(c.args) + " --dump -");
        ASSERT_EQ(r.status, 0) << c.what << ": " << r.err;
        EXPECT_EQ(dump_ram_byte(r.out, BUTTONS), c.buttons) << c.what;
    }
}

TEST_F(Headless, BenchPrintsItsFigures) {
    RunResult r = run_probe("--frames 2 --bench");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 4u) << r.out;
    const char *names[] = {"emulated_cycles ", "host_seconds ", "emulated_mhz ", "realtime_ratio "};
    for (int i = 0; i < 4; i++) EXPECT_EQ(lines[i].rfind(names[i], 0), 0u) << lines[i];
    // The number starts after the 16 characters of "emulated_cycles ", and two frames of 50,000
    // cycles make the lower bound.
    EXPECT_GE(std::stoll(lines[0].substr(16)), 100000);
}

// From a loaded state the figures are this run's alone, not the state's cycles too.
TEST_F(Headless, BenchFromALoadedStateCountsOnlyItsCycles) {
    RunResult saved = run_probe("--frames 20 --save-state " + file("state").string());
    ASSERT_EQ(saved.status, 0) << saved.err;
    RunResult r = run_probe("--load-state " + file("state").string() + " --frames 2 --bench");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = lines_of(r.out);
    ASSERT_FALSE(lines.empty()) << r.out;
    ASSERT_EQ(lines[0].rfind("emulated_cycles ", 0), 0u) << lines[0];
    const int64_t cycles = std::stoll(lines[0].substr(16));
    // Two frame boundaries from a state saved inside a frame: between one and three frames.
    EXPECT_GE(cycles, 50000);
    // Twenty frames are about 1,000,000 cycles, so a figure that took in the state's own cycles
    // would land far above this limit.
    EXPECT_LT(cycles, 150000) << "the twenty frames before the state are not this run's";
}

// The usage goes to standard error even when asked for, with status 0, and needs neither a ROM nor
// a cartridge.
TEST_F(Headless, HelpPrintsTheUsage) {
    RunResult r = run("-h");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err.rfind("Usage: quenrix-headless [options] [cartridge]\n", 0), 0u) << r.err;
    EXPECT_EQ(r.out, "");
}

TEST_F(Headless, BadInputEndsWithOneLineAndTheUsage) {
    fs::path missing = file("missing.bin");
    fs::path short_rom = file("short.rom");
    // The temporary stream closes at the end of this statement, so the nine bytes are on disk
    // before the program is started.
    std::ofstream(short_rom) << "too short";
    struct Case {
        const char *what;
        std::string args, first_line;
    };
    const Case cases[] = {
        {"unknown option", "--bogus", "quenrix-headless: unknown option: --bogus"},
        {"missing value", "--frames", "quenrix-headless: missing value for: --frames"},
        {"count that does not parse", "--frames 12x", "quenrix-headless: not a frame count: 12x"},
        {"negative count", "--cycles -5", "quenrix-headless: not a cycle count: -5"},
        {"hold without a range", "--hold 1@3",
         "quenrix-headless: not KEY@FROM-TO with KEY one of 1 2 3 4 left right up down: 1@3"},
        {"hold of an unknown key", "--hold fire@1-2",
         "quenrix-headless: not KEY@FROM-TO with KEY one of 1 2 3 4 left right up down: fire@1-2"},
        {"hold of a third controller", "--hold 3:1@1-2",
         "quenrix-headless: not KEY@FROM-TO with KEY one of 1 2 3 4 left right up down: 3:1@1-2"},
        {"hold ending before it starts", "--hold 1@5-2",
         "quenrix-headless: not KEY@FROM-TO with KEY one of 1 2 3 4 left right up down: 1@5-2"},
        {"both ways to stop", "--frames 3 --cycles 5", "quenrix-headless: --frames and --cycles cannot be given together"},
        {"two cartridges", std::string(PROBE_BIN) + " " + PROBE_BIN,
         std::string("quenrix-headless: more than one cartridge given: ") + PROBE_BIN},
        {"cartridge that does not open", missing.string(), "Can't open cartridge image (" + missing.string() + ")."},
        {"system ROM too short", "-b " + short_rom.string(), short_rom.string() + " is not a valid Vectrex BIOS."},
    };
    for (const Case &c : cases) {
        fs::path out = file("out.txt");
        // The case's arguments come last, so that "--frames" alone really has no value after it.
        // The dump is asked for in front of them, so a run that went ahead despite the error would
        // leave a file behind.
        RunResult r = run("--dump " + out.string() + " " + c.args);
        EXPECT_EQ(r.status, 1) << c.what;
        // at(0) throws when standard error is empty, which fails the test instead of reading past
        // the end.
        EXPECT_EQ(lines_of(r.err).at(0), c.first_line) << c.what;
        EXPECT_NE(r.err.find("Usage: quenrix-headless"), std::string::npos) << c.what << ": no usage";
        EXPECT_FALSE(fs::exists(out)) << c.what << ": wrote a file";
        EXPECT_EQ(r.out, "") << c.what;
    }
}

}  // namespace
