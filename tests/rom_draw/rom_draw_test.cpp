// The draw family of system routines as cartridges use them: test cartridges run
// on our system ROM and call the routines at their fixed addresses; the tests read
// the registers each call left (recorded by the cartridge), the display list drawn,
// and what the button and joystick routines read.
#include <gtest/gtest.h>

#include <array>
#include <sstream>

#include "machine/controller.h"
#include "tests/rom/rom_fixture.h"

// Boots purpose-built cartridges on the system ROM, lets them call the drawing and input routines,
// then compares what those calls left behind with tables of expected values. A cartridge shares
// its results in two ways: it writes registers and counters to fixed RAM addresses, which ram_at
// and slot read back, and it draws, which fills rom_frames. start_cart has to come before either
// is read, because it waits for the cartridge's started marker and then for a few more frames. In
// a picture the intensity serves as a tag: calls draw at different brightnesses, so check_lines
// and check_dots can pick one call's vectors out of a whole frame.
extern const uint8_t draw_cart[2048];
extern const uint8_t input_cart[2048];
extern const uint8_t layers_cart[2048];

namespace {

// Where the test cartridges keep what they saw (tests/rom_draw/api.inc).
constexpr uint16_t SLOTS = 0xC900;
// start_cart polls this byte for $A5. It lies just above the RAM snapshot of layers_cart, whose
// highest byte checked here is $CB00 + $7C = $CB7C, so the two do not overlap.
constexpr uint16_t STARTED = 0xCB82;
// A 16-bit count, high byte first, that is expected to advance once per picture. Tests take the
// difference of two readings and never rely on its absolute value.
constexpr uint16_t PICTURES = 0xCB83;
// The values Y and U must still hold after a call. All four bytes differ, so a lost half or an
// exchange of the two registers shows up as well as a plain overwrite.
constexpr uint16_t MAGIC_Y = 0x1357, MAGIC_U = 0x2468;
// input_cart.asm
constexpr uint16_t MODE = 0xCA90, MASK = 0xCA91, PRESSES = 0xCA98, BUTTONS = 0xCAA0;
// Four signed bytes each, in the order pad 1 X, pad 1 Y, pad 2 X, pad 2 Y. The first block ends at
// $CAB3, directly before the second.
constexpr uint16_t ANALOG = 0xCAB0, DIGITAL = 0xCAB4;
// layers_cart.asm
constexpr uint16_t SNAP_RAM = 0xCB00, SNAP_VIA = 0xCAF0, SNAP_YU = 0xCAF6;

constexpr uint16_t VEC_JOY_RESLTN = 0xC81A;
constexpr uint16_t VEC_MISC_COUNT = 0xC823;
constexpr uint16_t VEC_LOOP_COUNT = 0xC825;
// Stored low byte first, against the processor's usual order, so rom_ram_word would return it
// swapped. The tests therefore read and write its two bytes one by one: 30,000 is $7530 and lies
// in RAM as $30, $75.
constexpr uint16_t VEC_RFRSH = 0xC83D;

// The mask folds a cartridge address onto the 1 KB array: $C900 becomes index $100 and $CB82
// becomes $382. Addresses that differ by a multiple of $400 reach the same byte.
uint8_t ram_at(uint16_t address) { return ram[address & 0x3FF]; }
// Changes the emulated RAM directly, between frames, without the program taking part. The
// cartridge notices only when it next reads the address, so callers run a few frames before they
// look at the effect.
void ram_put(uint16_t address, uint8_t value) { ram[address & 0x3FF] = value; }

// Boots the cartridge and runs past our title screen into its program.
void start_cart(const uint8_t *cart) {
    // The size is fixed at 2048 because the parameter is a bare pointer, for which sizeof would
    // give the pointer's size. The three cartridge arrays are all declared with that length.
    rom_boot(cart, 2048);
    // The marker is tested before each frame, so the wait ends as soon as the program is running;
    // 200 frames is only the limit for one that never gets there.
    for (int frame = 0; frame < 200 && ram_at(STARTED) != 0xA5; frame++) rom_run_frames(1);
    // ASSERT returns from this helper alone, not from the test that called it. It also requires
    // the function to return void, which is why start_cart reports nothing to its caller.
    ASSERT_EQ(ram_at(STARTED), 0xA5) << "the test cartridge never started";
    // Gives the program time to make its calls and finish pictures of its own, so that
    // rom_frames.back() no longer holds the title screen.
    rom_run_frames(3);
}

// What one call left, as the cartridge recorded it.
struct Slot {
    // The members stand in the order in which slot() lists its values. That initialiser is
    // positional, so moving a member here without moving its value there would mix up registers of
    // the same width.
    uint8_t a, b;
    uint16_t x, y, u;
    uint8_t dp, cc, pcr, t1_latch_lo, misc_count;
};

// Records are 16 bytes apart although 13 bytes are used, which keeps the address simple: call 28
// is at $C900 + 448 = $CAC0. Record 30 ends at $CAEC, just below layers_cart's VIA snapshot at
// $CAF0, so a further record there would run into it.
Slot slot(int n) {
    uint16_t s = uint16_t(SLOTS + 16 * n);
    return {ram_at(s), ram_at(uint16_t(s + 1)), rom_ram_word(uint16_t(s + 2)), rom_ram_word(uint16_t(s + 4)),
            rom_ram_word(uint16_t(s + 6)), ram_at(uint16_t(s + 8)), ram_at(uint16_t(s + 9)),
            ram_at(uint16_t(s + 10)), ram_at(uint16_t(s + 11)), ram_at(uint16_t(s + 12))};
}

// Cannot be mistaken for a real expectation: recorded values are unsigned bytes or words, hence
// never negative. This is also why CallRow keeps its expected values as int.
constexpr int ANY = -1;

TEST(RomDraw, EntryPointsAtTheirAddresses) {
    // The layered entries fall into each other, so each must sit exactly where
    // cartridges call it.
    struct Entry {
        const char *name;
        uint16_t address;
    };
    // Going from one entry to the next often leaves room for just one or two instructions, as from
    // Draw_VL_ab at $F3D8 to Draw_VL_a at $F3DA. One byte inserted in such a chain shifts the
    // entries after it. The check looks up symbols only, so it needs no cartridge and no boot.
    const Entry entries[] = {
        {"Init_VIA", 0xF14C},       {"Init_OS_RAM", 0xF164},    {"Init_OS", 0xF18B},
        {"Wait_Recal", 0xF192},     {"Set_Refresh", 0xF1A2},    {"DP_to_D0", 0xF1AA},
        {"DP_to_C8", 0xF1AF},       {"Read_Btns_Mask", 0xF1B4}, {"Read_Btns", 0xF1BA},
        {"Joy_Analog", 0xF1F5},     {"Joy_Digital", 0xF1F8},    {"Intensity_1F", 0xF29D},
        {"Intensity_3F", 0xF2A1},   {"Intensity_5F", 0xF2A5},   {"Intensity_7F", 0xF2A9},
        {"Intensity_a", 0xF2AB},    {"Dot_ix_b", 0xF2BE},       {"Dot_ix", 0xF2C1},
        {"Dot_d", 0xF2C3},          {"Dot_here", 0xF2C5},       {"Dot_List", 0xF2D5},
        {"Dot_List_Reset", 0xF2DE}, {"Recalibrate", 0xF2E6},    {"Moveto_x_7F", 0xF2F2},
        {"Moveto_d_7F", 0xF2FC},    {"Moveto_ix_FF", 0xF308},   {"Moveto_ix_7F", 0xF30C},
        {"Moveto_ix_b", 0xF30E},    {"Moveto_ix", 0xF310},      {"Moveto_d", 0xF312},
        {"Reset0Ref_D0", 0xF34A},   {"Check0Ref", 0xF34F},      {"Reset0Ref", 0xF354},
        {"Reset_Pen", 0xF35B},      {"Reset0Int", 0xF36B},      {"Mov_Draw_VLc_a", 0xF3AD},
        {"Mov_Draw_VL_b", 0xF3B1},  {"Mov_Draw_VLcs", 0xF3B5},  {"Mov_Draw_VL_ab", 0xF3B7},
        {"Mov_Draw_VL_a", 0xF3B9},  {"Mov_Draw_VL", 0xF3BC},    {"Mov_Draw_VL_d", 0xF3BE},
        {"Draw_VLc", 0xF3CE},       {"Draw_VL_b", 0xF3D2},      {"Draw_VLcs", 0xF3D6},
        {"Draw_VL_ab", 0xF3D8},     {"Draw_VL_a", 0xF3DA},      {"Draw_VL", 0xF3DD},
        {"Draw_Line_d", 0xF3DF},    {"Draw_VLp_FF", 0xF404},    {"Draw_VLp_7F", 0xF408},
        {"Draw_VLp_scale", 0xF40C}, {"Draw_VLp_b", 0xF40E},     {"Draw_VLp", 0xF410},
        {"Draw_Pat_VL_a", 0xF434},  {"Draw_Pat_VL", 0xF437},    {"Draw_Pat_VL_d", 0xF439},
        {"Draw_VL_mode", 0xF46E},   {"Draw_Grid_VL", 0xFF9F},
    };
    for (const Entry &e : entries) EXPECT_EQ(rom_symbol(e.name), e.address) << e.name;
}

// What a call must leave: Y and U always kept, the rest as listed (ANY: not checked).
struct CallRow {
    const char *call;
    int slot, a, x, dp, pcr, t1_latch_lo, misc_count;
};

// Rows may come in any order, since each names the record it reads. Y and U are compared without a
// way to opt out, so a call that is meant to change one of them cannot be listed here.
void check_calls(const std::vector<CallRow> &rows) {
    for (const CallRow &r : rows) {
        Slot s = slot(r.slot);
        EXPECT_EQ(s.y, MAGIC_Y) << r.call << ": Y";
        EXPECT_EQ(s.u, MAGIC_U) << r.call << ": U";
        if (r.a != ANY) { EXPECT_EQ(s.a, r.a) << r.call << ": A"; }
        if (r.x != ANY) { EXPECT_EQ(s.x, r.x) << r.call << ": X"; }
        if (r.dp != ANY) { EXPECT_EQ(s.dp, r.dp) << r.call << ": DP"; }
        // $CC and $CE differ in bit 1, which sets the level of the VIA's CA2 output: low in $CC,
        // which holds ZERO, and high in $CE, which releases it so that the beam can move.
        if (r.pcr != ANY) { EXPECT_EQ(s.pcr, r.pcr) << r.call << ": PCR (ZERO)"; }
        if (r.t1_latch_lo != ANY) { EXPECT_EQ(s.t1_latch_lo, r.t1_latch_lo) << r.call << ": scale"; }
        if (r.misc_count != ANY) {
            EXPECT_EQ(s.misc_count, r.misc_count) << r.call << ": Vec_Misc_Count";
        }
    }
}

TEST(RomDraw, RegistersEachCallLeaves) {
    start_cart(draw_cart);
    // The X values follow from list lengths. A count byte and four pairs take 9 bytes, a count
    // byte and three pairs take 7, and $0409 + 7 = $0410. A Draw_VLp list has three bytes per
    // stroke and an end byte, 10 in all, and $041C + 10 = $0426. Changing a list in the cartridge
    // therefore also moves the X expected for lists behind it.
    check_calls({
        {"Wait_Recal called with DP $C8: scale $FF", 0, ANY, ANY, 0xD0, 0xCC, 0xFF, ANY},
        {"DP_to_C8", 1, 0xC8, ANY, 0xC8, ANY, ANY, ANY},
        {"DP_to_D0", 2, 0xD0, ANY, 0xD0, ANY, ANY, ANY},
        {"Reset0Ref_D0 called with DP $C8", 3, ANY, ANY, 0xD0, 0xCC, ANY, ANY},
        {"Intensity_1F", 4, ANY, ANY, 0xD0, ANY, ANY, ANY},
        {"Intensity_3F", 5, ANY, ANY, 0xD0, ANY, ANY, ANY},
        {"Intensity_5F", 6, ANY, ANY, 0xD0, ANY, ANY, ANY},
        {"Intensity_7F", 7, ANY, ANY, 0xD0, ANY, ANY, ANY},
        {"Intensity_a", 8, ANY, ANY, 0xD0, ANY, ANY, ANY},
        {"Moveto_d releases ZERO", 9, ANY, ANY, 0xD0, 0xCE, 0x40, ANY},
        {"Dot_here", 10, ANY, ANY, 0xD0, ANY, 0x40, ANY},
        {"Dot_d", 11, ANY, ANY, 0xD0, 0xCE, 0x40, ANY},
        {"Dot_here after Reset0Ref", 12, ANY, ANY, 0xD0, 0xCC, ANY, ANY},
        {"Reset0Int holds ZERO", 13, ANY, ANY, 0xD0, 0xCC, ANY, ANY},
        {"Reset0Ref holds ZERO", 14, ANY, ANY, 0xD0, 0xCC, ANY, ANY},
        {"Draw_VLc leaves X past its list", 15, ANY, 0x0409, 0xD0, 0xCE, 0x30, 0},
        {"Mov_Draw_VLc_a", 16, ANY, 0x0410, 0xD0, 0xCE, 0x30, 0},
        {"Draw_VL_ab takes the scale in B", 17, ANY, 0x0416, 0xD0, 0xCE, 0x18, 0},
        {"Mov_Draw_VL_ab", 18, ANY, 0x041C, 0xD0, 0xCE, 0x28, 0},
        {"Draw_Line_d", 19, ANY, ANY, 0xD0, 0xCE, 0x30, 0},
        {"Draw_VLp_b takes the scale in B", 20, ANY, 0x0426, 0xD0, 0xCE, 0x20, ANY},
        {"Draw_VLp", 21, ANY, 0x0426, 0xD0, 0xCE, 0x20, ANY},
    });
}

std::string show(const std::vector<Line> &lines) {
    // Used only in failure messages. An empty list is spelled out as "none", so that a missing
    // drawing is not taken for a missing message.
    std::ostringstream o;
    for (const Line &l : lines) o << " (" << l.x0 << "," << l.y0 << ")-(" << l.x1 << "," << l.y1 << ")";
    return lines.empty() ? " none" : o.str();
}

// The lines (dots left out) and the dots of one intensity in a frame, sorted.
std::vector<Line> lines_of(const Frame &frame, uint8_t intensity, bool dots) {
    std::vector<Line> out;
    for (const Vector &v : frame) {
        // A vector of no length is a dot. Lines and dots of one intensity are requested
        // separately, so neither can slip unnoticed into the other's comparison.
        bool dot = v.x0 == v.x1 && v.y0 == v.y1;
        if (v.intensity == intensity && dot == dots) out.push_back({v.x0, v.y0, v.x1, v.y1});
    }
    // Sorting makes the comparison independent of drawing order. Direction still counts, since the
    // ends are not exchanged, and so do duplicates: a line drawn twice differs from one drawn
    // once.
    std::sort(out.begin(), out.end());
    return out;
}

constexpr int32_t CX = BEAM_CENTRE_X, CY = BEAM_CENTRE_Y;

struct Stroke {
    // The vertical step comes first, as in the (dy, dx) pairs of the routines, while points
    // elsewhere in these tables are given x first.
    int dy, dx;
    bool lit;
};
// The lines one call draws: from where the beam starts, each stroke (dy, dx) times
// the scale; dy up on the DAC is y down on the screen.
struct LinesRow {
    const char *what;
    uint8_t intensity;
    int32_t x, y;
    int scale;
    std::vector<Stroke> strokes;
};

// Each row's lines are exactly the lines of its intensity, and no line has an
// intensity no row names (or that is checked elsewhere): moves are dark.
void check_lines(const Frame &frame, const std::vector<LinesRow> &rows, std::set<int> tagged = {}) {
    // The set of intensities is taken by value and grows row by row, starting from those the
    // caller has checked elsewhere. The last loop needs it complete, so it can run only after all
    // rows.
    for (const LinesRow &r : rows) {
        tagged.insert(r.intensity);
        std::vector<Line> want;
        int32_t x = r.x, y = r.y;
        for (const Stroke &s : r.strokes) {
            // For the Mov_Draw_VLc_a row, from the centre at scale 48, the dark stroke (-40, 40)
            // leads to (CX + 1920, CY + 1920). The lit stroke (25, 10) then runs to (CX + 2400, CY
            // + 720).
            int32_t nx = x + s.dx * r.scale, ny = y - s.dy * r.scale;
            // A dark stroke adds no expected line but still moves the position, so that the next
            // lit one starts where the beam really is.
            if (s.lit) want.push_back({x, y, nx, ny});
            x = nx;
            y = ny;
        }
        std::sort(want.begin(), want.end());
        std::vector<Line> got = lines_of(frame, r.intensity, false);
        EXPECT_EQ(got, want) << r.what << "\n  expected" << show(want) << "\n  got     " << show(got);
    }
    for (const Vector &v : frame) {
        // Dots are passed over because check_dots deals with them. A cartridge can thus draw both
        // kinds in one frame without listing its dots here.
        if (v.x0 == v.x1 && v.y0 == v.y1) continue;
        EXPECT_TRUE(tagged.count(v.intensity)) << "a line nobody drew: (" << v.x0 << "," << v.y0 << ")-(" << v.x1
                                               << "," << v.y1 << ") intensity " << int(v.intensity);
    }
}

struct DotsRow {
    const char *what;
    uint8_t intensity;
    std::vector<std::pair<int32_t, int32_t>> dots;
};

// Each row's dots are exactly the dots of its intensity, with no line beside them.
void check_dots(const Frame &frame, const std::vector<DotsRow> &rows) {
    for (const DotsRow &r : rows) {
        // A dot is expected as a line whose ends coincide, which lets it be compared with what
        // lines_of returns when asked for dots.
        std::vector<Line> want;
        for (auto [x, y] : r.dots) want.push_back({x, y, x, y});
        std::sort(want.begin(), want.end());
        std::vector<Line> got = lines_of(frame, r.intensity, true);
        EXPECT_EQ(got, want) << r.what << "\n  expected" << show(want) << "\n  got     " << show(got);
        // The move leading to a dot must stay dark. Had the beam been lit on the way, it would
        // have left a line at the dot's own intensity.
        EXPECT_TRUE(lines_of(frame, r.intensity, false).empty()) << r.what << ": a move was drawn";
    }
}

// Two uprights with a dark step between them: up 10, right 10 unlit, down 10. The second upright
// lands in the right place only if the dark stroke moved the beam its full length.
const std::vector<Stroke> kGap = {{10, 0, true}, {0, 10, false}, {-10, 0, true}};
constexpr uint8_t kDotted = 0x47;  // draw_cart's dotted line

TEST(RomDraw, ListsDrawTheirLines) {
    start_cart(draw_cart);
    check_lines(rom_frames.back(), {
        {"Intensity_1F: a row of its own", 0x1F, CX - 100 * 32, CY - 80 * 32, 32, {{0, 50, true}}},
        {"Intensity_3F", 0x3F, CX - 100 * 32, CY - 60 * 32, 32, {{0, 50, true}}},
        {"Intensity_5F", 0x5F, CX - 100 * 32, CY - 40 * 32, 32, {{0, 50, true}}},
        {"Intensity_7F", 0x7F, CX - 100 * 32, CY - 20 * 32, 32, {{0, 50, true}}},
        {"Intensity_a with $48", 0x48, CX - 100 * 32, CY, 32, {{0, 50, true}}},
        {"Draw_VLc: count 3 is four lines", 0x40, CX - 60 * 48, CY + 40 * 48, 48,
         {{0, 20, true}, {20, 0, true}, {0, -20, true}, {-20, 0, true}}},
        {"Mov_Draw_VLc_a: the first pair moves", 0x41, CX, CY, 48,
         {{-40, 40, false}, {25, 10, true}, {-25, 10, true}}},
        {"Draw_VL_ab: count in A, scale in B", 0x42, CX - 60 * 48, CY - 40 * 48, 0x18,
         {{10, 10, true}, {-10, 10, true}, {10, 10, true}}},
        {"Mov_Draw_VL_ab: a move and count lines", 0x43, CX, CY, 0x28,
         {{30, -70, false}, {10, 20, true}, {-10, 20, true}}},
        {"Draw_Line_d with Vec_Misc_Count 0", 0x44, CX + 60 * 48, CY + 56 * 48, 48, {{16, -16, true}}},
        {"Draw_VLp_b: pattern $00 moves dark", 0x45, CX - 80 * 48, CY + 80 * 48, 0x20, kGap},
        {"Draw_VLp at the scale in the latch", 0x46, CX + 80 * 32, CY + 80 * 32, 0x20, kGap},
    }, {kDotted});
}

// Draw_VLp with the pattern $F0 at scale $40: (0, 40) from (-100, -100). The pattern
// is written again and again while the line runs, so its dashes go on to the end.
TEST(RomDraw, ADottedPatternRepeatsAlongItsLine) {
    start_cart(draw_cart);
    const std::vector<Line> dashes = lines_of(rom_frames.back(), kDotted, false);
    // At scale 64 the line starts at CX - 6400, is 40 * 64 = 2560 units long and lies 6400 units
    // below the centre. The scale is the stroke's time in cycles, so the beam covers 40 units a
    // cycle, the figure used in the limits below.
    const int32_t start = CX - 100 * 64, end = start + 40 * 64, y = CY + 100 * 64;
    ASSERT_GE(dashes.size(), 4u) << show(dashes);
    for (const Line &d : dashes) {
        EXPECT_TRUE(d.y0 == y && d.y1 == y && start <= d.x0 && d.x0 < d.x1 && d.x1 <= end) << show({d});
        // Four lit bits at 40 units a cycle; an unbroken run would be a pattern not rewritten.
        EXPECT_LE(d.x1 - d.x0, 4 * 40) << show({d});
    }
    // A round of the wait is 11 cycles: the last dash starts within two of the end.
    EXPECT_GE(dashes.back().x0, end - 2 * 11 * 40) << show(dashes);
}

// Dots show where the beam stands, and so what the calls before them did. Dot_d is relative to the
// first dot: from (30, 20) the step (-10, 5) gives 30 + 5 = 35 across and 20 - 10 = 10 up. With
// the zero reference at $20, a move of 10 comes out as 10 - 32 = -22 on both axes, which puts the
// dot at (CX - 1408, CY + 1408).
TEST(RomDraw, DotsAndZeroing) {
    start_cart(draw_cart);
    // Scale $40: a unit of the DAC moves the beam 64 units a stroke. The zero
    // reference sampled at $20 ($A0 on the DAC) takes 32 off the X rate and adds
    // 32 to the Y rate.
    check_dots(rom_frames.back(), {
        {"Dot_here after Moveto_d (20, 30), then Dot_d (-10, 5)", 0x30,
         {{CX + 30 * 64, CY - 20 * 64}, {CX + 35 * 64, CY - 10 * 64}}},
        {"Dot_here right after Reset0Ref: the centre", 0x31, {{CX, CY}}},
        {"Reset0Int leaves the zero reference alone", 0x32, {{CX + (10 - 32) * 64, CY - (10 - 32) * 64}}},
        {"Reset0Ref puts the zero reference back", 0x33, {{CX + 10 * 64, CY - 10 * 64}}},
    });
}

TEST(RomDraw, InitOsSetsTheDefaults) {
    start_cart(layers_cart);
    // $C800-$C87A cleared (the sound shadow is the sound routines' business), then
    // the defaults; the VIA as the drawing code expects it.
    struct Row {
        const char *what;
        uint16_t address;
        uint8_t value;
    };
    // Addresses are those of the live variables; the comparison maps them into the snapshot, $C83D
    // to $CB3D for example. Live RAM would not do, since later calls change it: the dwell at $C828
    // is 5 here but 7 once the program has called Dot_ix_b.
    std::vector<Row> rows = {
        {"Vec_Rfrsh low byte", 0xC83D, 0x30}, {"Vec_Rfrsh high byte", 0xC83E, 0x75},
        {"text height", 0xC82A, 0xF8},        {"text width", 0xC82B, 0x48},
        {"pot 0 of pad 1", 0xC81F, 1},        {"pot 1 of pad 1", 0xC820, 3},
        {"Vec_Dot_Dwell", 0xC828, 5},         {"Vec_Seed_Ptr high", 0xC87B, 0xC8},
        {"Vec_Seed_Ptr low", 0xC87C, 0x7D},
    };
    // Collected first, so that a variable with a default does not also get a row demanding zero.
    // It also keeps the loop below from walking through rows while push_back may move its storage.
    std::set<uint16_t> named;
    for (const Row &r : rows) named.insert(r.address);
    for (uint16_t a = 0xC80F; a <= 0xC87A; a++)
        if (!named.count(a)) rows.push_back({"cleared", a, 0});
    for (const Row &r : rows)
        EXPECT_EQ(ram_at(uint16_t(SNAP_RAM + (r.address - 0xC800))), r.value)
            << r.what << " at $" << std::hex << r.address;
    // Here the address member is an index into the VIA snapshot, not a RAM address: index 2 is
    // read from $CAF2.
    const Row via_rows[] = {
        {"DDRB", 0, 0x9F}, {"DDRA", 1, 0xFF}, {"ACR", 2, 0x98}, {"PCR: ZERO held", 3, 0xCC}, {"scale", 4, 0x7F},
    };
    for (const Row &r : via_rows)
        EXPECT_EQ(ram_at(uint16_t(SNAP_VIA + r.address)), r.value) << "Init_OS leaves " << r.what;
    EXPECT_EQ(rom_ram_word(SNAP_YU), MAGIC_Y) << "Init_OS keeps Y";
    EXPECT_EQ(rom_ram_word(SNAP_YU + 2), MAGIC_U) << "Init_OS keeps U";
}

TEST(RomDraw, OuterEntriesSetTheirRegisterAndRunOn) {
    start_cart(layers_cart);
    // Entries given the same list must end at the same X whichever way they are entered, as with
    // $0526 for Draw_VL_a, Draw_VL_b and Draw_VL. A list that carries its own count and scale is
    // two bytes longer: 2 + 4 * 2 = 10, from $0526 to $0530 for Draw_VLcs.
    check_calls({
        {"Moveto_ix_FF advances X", 0, ANY, 0x0502, 0xD0, 0xCE, 0xFF, ANY},
        {"Moveto_ix_7F", 1, ANY, 0x0504, 0xD0, 0xCE, 0x7F, ANY},
        {"Moveto_ix_b takes the scale in B", 2, ANY, 0x0506, 0xD0, 0xCE, 0x33, ANY},
        {"Moveto_ix", 3, ANY, 0x0508, 0xD0, 0xCE, 0x10, ANY},
        {"Moveto_x_7F leaves X", 4, ANY, 0x0508, 0xD0, 0xCE, 0x7F, ANY},
        {"Moveto_d_7F", 5, ANY, ANY, 0xD0, 0xCE, 0x7F, ANY},
        {"Dot_ix_b", 6, ANY, 0x050C, 0xD0, ANY, ANY, ANY},
        {"Dot_ix", 7, ANY, 0x050E, 0xD0, ANY, ANY, ANY},
        {"Dot_List", 8, ANY, 0x0514, 0xD0, ANY, ANY, 0},
        {"Dot_List_Reset ends zeroed", 9, ANY, 0x051E, 0xD0, 0xCC, ANY, ANY},
        {"Check0Ref disabled", 10, ANY, ANY, 0xD0, ANY, ANY, ANY},
        {"Check0Ref enabled", 11, ANY, ANY, 0xD0, 0xCC, ANY, ANY},
        {"Draw_VL_a", 12, ANY, 0x0526, 0xD0, 0xCE, 0x10, 0},
        {"Draw_VL_b", 13, ANY, 0x0526, 0xD0, 0xCE, 0x18, 0},
        {"Draw_VLcs", 14, ANY, 0x0530, 0xD0, 0xCE, 0x18, 0},
        {"Draw_VL", 15, ANY, 0x0526, 0xD0, 0xCE, 0x10, 0},
        {"Mov_Draw_VL_b", 16, ANY, 0x0536, 0xD0, 0xCE, 0x20, 0},
        {"Mov_Draw_VLcs", 17, ANY, 0x053E, 0xD0, 0xCE, 0x24, 0},
        {"Mov_Draw_VL_a", 18, ANY, 0x0536, 0xD0, 0xCE, 0x28, 0},
        {"Mov_Draw_VL", 19, ANY, 0x0536, 0xD0, 0xCE, 0x2C, 0},
        {"Mov_Draw_VL_d", 20, ANY, 0x0536, 0xD0, 0xCE, 0x30, 0},
        {"Draw_VLp_FF", 21, ANY, 0x0548, 0xD0, 0xCE, 0xFF, ANY},
        {"Draw_VLp_7F", 22, ANY, 0x0548, 0xD0, 0xCE, 0x7F, ANY},
        {"Draw_VLp_scale", 23, ANY, 0x0553, 0xD0, 0xCE, 0x40, ANY},
        {"Draw_Pat_VL_a", 24, ANY, 0x0526, 0xD0, 0xCE, ANY, 0},
        {"Draw_Pat_VL", 25, ANY, 0x0526, 0xD0, 0xCE, ANY, 0},
        {"Draw_Pat_VL_d", 26, ANY, 0x0526, 0xD0, 0xCE, ANY, 0},
        {"Draw_VL_mode", 27, ANY, 0x0560, 0xD0, 0xCE, ANY, ANY},
        {"Recalibrate leaves scale $FF", 29, ANY, ANY, 0xD0, 0xCC, 0xFF, ANY},
        {"Set_Refresh leaves scale $FF", 30, ANY, ANY, 0xD0, 0xCC, 0xFF, ANY},
    });
    // Checked by hand and left out of the table above, because this call advances Y along its
    // second list and check_calls insists on an unchanged Y.
    Slot grid = slot(28);
    EXPECT_EQ(grid.x, 0x0563) << "Draw_Grid_VL leaves X past the ordinary list";
    EXPECT_EQ(grid.y, 0x0568) << "Draw_Grid_VL leaves Y past the master list";
    EXPECT_EQ(grid.u, MAGIC_U) << "Draw_Grid_VL keeps U";
    EXPECT_EQ(ram_at(0xC828), 7) << "Dot_ix_b stores the dwell";

    const Frame &frame = rom_frames.back();
    // Right, up, left, down from the lower left corner, ending where it began. The hook starts
    // with a dark move, so the calls that use it can set out from the centre.
    const std::vector<Stroke> square = {{0, 20, true}, {20, 0, true}, {0, -20, true}, {-20, 0, true}};
    const std::vector<Stroke> hook = {{30, -70, false}, {10, 20, true}, {-10, 20, true}};
    // Rows with the same strokes differ in start and scale, so a call that used its neighbour's
    // scale fails by size. The row for pattern $00 has no strokes: it demands that no line of that
    // intensity exists, and it registers the intensity as known.
    check_lines(frame, {
        {"Draw_VL_a", 0x60, CX - 100 * 48, CY - 70 * 48, 0x10, square},
        {"Draw_VL_b", 0x61, CX - 60 * 48, CY - 70 * 48, 0x18, square},
        {"Draw_VLcs", 0x62, CX - 20 * 48, CY - 70 * 48, 0x18, square},
        {"Draw_VL", 0x63, CX + 20 * 48, CY - 70 * 48, 0x10, square},
        {"Mov_Draw_VL_b", 0x64, CX, CY, 0x20, hook},
        {"Mov_Draw_VLcs", 0x65, CX, CY, 0x24, hook},
        {"Mov_Draw_VL_a", 0x66, CX, CY, 0x28, hook},
        {"Mov_Draw_VL", 0x67, CX, CY, 0x2C, hook},
        {"Mov_Draw_VL_d", 0x68, CX, CY, 0x30, hook},
        {"Draw_VLp_FF", 0x69, CX - 100 * 48, CY + 70 * 48, 0xFF, kGap},
        {"Draw_VLp_7F", 0x6A, CX - 40 * 48, CY + 70 * 48, 0x7F, kGap},
        {"Draw_VLp_scale", 0x6B, CX + 20 * 48, CY + 70 * 48, 0x40, kGap},
        {"Draw_Pat_VL_a with pattern $FF", 0x6C, CX - 100 * 48, CY + 30 * 48, 0x30, square},
        {"Draw_Pat_VL with pattern $00 draws nothing", 0x6D, 0, 0, 0, {}},
        {"Draw_Pat_VL_d", 0x6E, CX - 20 * 48, CY + 30 * 48, 0x30, square},
        {"Draw_VL_mode: 2 and 5 solid, 0 dark, $FF the pattern, 1 the end", 0x6F, CX + 40 * 48, CY + 30 * 48, 0x30,
         {{10, 0, true}, {0, 10, false}, {-10, 0, true}, {0, -10, true}}},
        // Points on a grid of 16 DAC steps, after the ordinary list the flag asks for.
        {"Draw_Grid_VL", 0x72, CX + 60 * 48, CY + 30 * 48, 0x08,
         {{0, 10, true}, {16, 0, true}, {0, 16, true}, {-16, 0, true}}},
    });
    // check_lines ignores dots, so a beam lit while standing still would escape the empty row for
    // this intensity. This closes that gap.
    EXPECT_TRUE(lines_of(frame, 0x6D, true).empty()) << "pattern $00 lit the beam";
    // Moves are dark, so each is judged by the dot drawn at its end. Moveto_ix_FF with (10, -20)
    // at scale 255 must arrive at (CX - 5100, CY - 2550). The two Check0Ref rows use the same move
    // of 10 at scale 48: with the reference kept it gives 10 - 32 = -22, after the reset plainly
    // 10.
    check_dots(frame, {
        {"Moveto_ix_FF", 0x50, {{CX - 20 * 255, CY - 10 * 255}}},
        {"Moveto_ix_7F", 0x51, {{CX + 40 * 127, CY + 30 * 127}}},
        {"Moveto_ix_b", 0x52, {{CX + 50 * 0x33, CY - 50 * 0x33}}},
        {"Moveto_ix", 0x53, {{CX - 60 * 16, CY + 60 * 16}}},
        {"Moveto_x_7F", 0x54, {{CX, CY - 70 * 127}}},
        {"Moveto_d_7F", 0x55, {{CX, CY + 70 * 127}}},
        {"Dot_ix_b", 0x56, {{CX + 20 * 32, CY - 20 * 32}}},
        {"Dot_ix: relative to the dot before", 0x57, {{CX - 10 * 32, CY - 30 * 32}}},
        {"Dot_List: count 2 is three dots", 0x58, {{CX, CY - 10 * 32}, {CX + 10 * 32, CY - 10 * 32}, {CX + 10 * 32, CY}}},
        {"Dot_List_Reset: mode $FF a dot, mode 0 a move", 0x59,
         {{CX + 10 * 32, CY - 20 * 32}, {CX - 10 * 32, CY - 40 * 32}}},
        {"Check0Ref disabled keeps the zero reference", 0x5A, {{CX - 22 * 48, CY + 22 * 48}}},
        {"Check0Ref enabled resets it", 0x5B, {{CX + 10 * 48, CY - 10 * 48}}},
        {"Recalibrate leaves the pen at the centre", 0x70, {{CX, CY}}},
        {"Set_Refresh too, and a move after it goes at scale $FF", 0x71, {{CX + 5 * 255, CY - 5 * 255}}},
    });
}

TEST(RomDraw, WaitRecalPacesPicturesByVecRfrsh) {
    struct Row {
        const char *what;
        uint16_t refresh;
        int pictures;  // in 30 displayed frames of 50,000 cycles
    };
    // Thirty displayed frames are 1,500,000 cycles, and dividing by the refresh gives the count:
    // 50, 30 or 75. The default row alone could not tell a routine that reads the variable from
    // one with a fixed 30,000.
    const Row rows[] = {
        {"the default 30,000 cycles", 30000, 50},
        {"one picture per displayed frame", 50000, 30},
        {"20,000 cycles", 20000, 75},
    };
    for (const Row &r : rows) {
        // A new boot for each row restores the default refresh, which the next check relies on
        // after the previous row has overwritten it.
        start_cart(draw_cart);
        EXPECT_EQ(ram_at(VEC_RFRSH) | ram_at(VEC_RFRSH + 1) << 8, 30000) << r.what << ": the default refresh";
        ram_put(VEC_RFRSH, uint8_t(r.refresh));
        ram_put(VEC_RFRSH + 1, uint8_t(r.refresh >> 8));
        // Lets a period already running under the old refresh end before the counting starts.
        rom_run_frames(5);
        uint16_t pictures = rom_ram_word(PICTURES), loops = rom_ram_word(VEC_LOOP_COUNT);
        rom_run_frames(30);
        // The cast back to 16 bits keeps the difference right when the counter wraps in between:
        // from $FFFE to $0003 it is 5, where plain int arithmetic would give a negative number.
        int drawn = uint16_t(rom_ram_word(PICTURES) - pictures);
        int counted = uint16_t(rom_ram_word(VEC_LOOP_COUNT) - loops);
        EXPECT_NEAR(drawn, r.pictures, 1) << r.what << ": pictures drawn";
        // Exact, unlike the count of pictures above, because both counters are read at the same
        // two moments and must move together.
        EXPECT_EQ(counted, drawn) << r.what << ": Vec_Loop_Count counts each Wait_Recal";
    }
}

TEST(RomDraw, ButtonsReadAsCartridgesExpect) {
    struct Hold {
        uint8_t buttons;  // bits 0-3: buttons 1-4 held
        int frames;
    };
    // How often a held button is reported depends on how many reads fit into the hold, so the
    // table cannot name a number. The test works it out from the pictures counted during the hold.
    constexpr int LEVEL = -1;  // counted at every read while held
    struct Row {
        const char *what;
        uint8_t mode, mask;
        std::vector<Hold> holds;
        std::array<int, 4> reports;
    };
    // A set mask bit asks for one report per press, a clear one for the level. With mask $01 and
    // buttons 1 and 2 held twice, button 1 is reported twice, while button 2 is reported at each
    // read in both holds.
    const std::vector<Row> rows = {
        {"Read_Btns: one report per press", 0, 0, {{1, 6}, {0, 6}, {1, 6}, {0, 6}}, {2, 0, 0, 0}},
        {"Read_Btns: two buttons together", 0, 0, {{0xA, 6}, {0, 4}}, {0, 1, 0, 1}},
        {"Read_Btns_Mask $00: levels while held", 1, 0x00, {{0x4, 6}, {0, 4}}, {0, 0, LEVEL, 0}},
        {"Read_Btns_Mask $01: button 1 presses, button 2 its level", 1, 0x01,
         {{0x3, 6}, {0, 4}, {0x3, 6}, {0, 4}}, {2, LEVEL, 0, 0}},
        {"Read_Btns_Mask $FF as Read_Btns", 1, 0xFF, {{0x8, 6}, {0, 6}, {0x8, 6}}, {0, 0, 0, 2}},
    };
    for (const Row &r : rows) {
        start_cart(input_cart);
        ram_put(MODE, r.mode);
        ram_put(MASK, r.mask);
        rom_run_frames(2);
        // Cleared only after two frames in the new mode, so that reports made under the
        // cartridge's earlier mode and mask are not counted.
        for (int b = 0; b < 4; b++) ram_put(uint16_t(PRESSES + b), 0);
        std::array<int, 4> held_reads{};
        for (const Hold &h : r.holds) {
            for (int b = 0; b < 4; b++) rom_hold_button(b + 1, h.buttons >> b & 1);
            uint16_t before = rom_ram_word(PICTURES);
            rom_run_frames(size_t(h.frames));
            // One button read per picture is assumed here, so the pictures drawn during the hold
            // stand for the reads. Holds of the same button add up in held_reads.
            int reads = uint16_t(rom_ram_word(PICTURES) - before);
            for (int b = 0; b < 4; b++)
                if (h.buttons >> b & 1) held_reads[b] += reads;
            EXPECT_EQ(ram_at(BUTTONS), h.buttons) << r.what << ": Vec_Btn_State while holding " << int(h.buttons);
            // Only with mask $00 do the single button bytes follow the level and hold a steady
            // value at the end of a hold. Each carries its button's own bit, not 1: button 3 gives
            // 4.
            if (r.mode && r.mask == 0) {
                for (int b = 0; b < 4; b++)
                    EXPECT_EQ(ram_at(uint16_t(BUTTONS + 3 + b)), h.buttons & (1 << b))
                        << r.what << ": the byte of button " << b + 1;
            }
        }
        for (int b = 0; b < 4; b++) {
            int got = ram_at(uint16_t(PRESSES + b));
            int want = r.reports[b] == LEVEL ? held_reads[b] : r.reports[b];
            // Press counts must match exactly. A level count may be off by one, since the frame
            // boundary where the button changes need not fall between a read and the picture
            // count.
            EXPECT_NEAR(got, want, r.reports[b] == LEVEL ? 1 : 0) << r.what << ": reads reporting button " << b + 1;
        }
        Slot s = slot(0);
        EXPECT_EQ(s.a, ram_at(BUTTONS + 2)) << r.what << ": A is Vec_Buttons";
        EXPECT_EQ(s.y, MAGIC_Y) << r.what << ": Y";
        EXPECT_EQ(s.u, MAGIC_U) << r.what << ": U";
    }
}

TEST(RomDraw, JoysticksReadThroughTheComparator) {
    struct Row {
        const char *what;
        uint8_t pot_x, pot_y, resolution;
        int8_t analog_x, analog_y, digital_x, digital_y;
    };
    // An analog value is the pot minus 128: 200 gives 72 and 30 gives -98. A coarser resolution
    // keeps only the top bits, so with two of them 72 becomes 64 and -28 becomes -64, and with one
    // -1 becomes -128. Joy_Digital needs more than 64 either way: 64 still reads 0 and 72 reads 1.
    const Row rows[] = {
        {"centred", 128, 128, 0, 0, 0, 0, 0},
        {"right and up", 255, 255, 0, 127, 127, 1, 1},
        {"left and down", 0, 0, 0, -128, -128, -1, -1},
        {"half way is still centred for Joy_Digital", 192, 64, 0, 64, -64, 0, 0},
        {"past half way", 200, 30, 0, 72, -98, 1, -1},
        {"two bits", 200, 100, 0x20, 64, -64, 1, 0},
        {"one bit", 255, 127, 0x40, 0, -128, 1, 0},
        {"resolution $80 ends with all eight bits", 200, 30, 0x80, 72, -98, 1, -1},
    };
    start_cart(input_cart);
    // One boot serves all rows, because each row sets both pots and the resolution and so inherits
    // nothing from the row before.
    for (const Row &r : rows) {
        joy_axis[0] = r.pot_x;
        joy_axis[1] = r.pot_y;
        ram_put(VEC_JOY_RESLTN, r.resolution);
        rom_run_frames(3);
        // The byte is read unsigned, so the cast is needed for negative positions: $80 has to
        // compare as -128, not as 128.
        EXPECT_EQ(int8_t(ram_at(ANALOG)), r.analog_x) << r.what << ": Joy_Analog X";
        EXPECT_EQ(int8_t(ram_at(ANALOG + 1)), r.analog_y) << r.what << ": Joy_Analog Y";
        EXPECT_EQ(int8_t(ram_at(DIGITAL)), r.digital_x) << r.what << ": Joy_Digital X";
        EXPECT_EQ(int8_t(ram_at(DIGITAL + 1)), r.digital_y) << r.what << ": Joy_Digital Y";
        for (int pad2 = 2; pad2 < 4; pad2++) {
            EXPECT_EQ(ram_at(uint16_t(ANALOG + pad2)), 0) << r.what << ": the second pad, centred";
            EXPECT_EQ(ram_at(uint16_t(DIGITAL + pad2)), 0) << r.what << ": the second pad, centred";
        }
        // Records 1 and 2 belong to the joystick calls; record 0 is the button read that the test
        // before this one examines.
        for (int n = 1; n <= 2; n++) {
            Slot s = slot(n);
            EXPECT_EQ(s.y, MAGIC_Y) << r.what << ": Y kept by call " << n;
            EXPECT_EQ(s.u, MAGIC_U) << r.what << ": U kept by call " << n;
        }
    }
    EXPECT_EQ(ram_at(VEC_MISC_COUNT), 0) << "Vec_Misc_Count";
}

}  // namespace

// The second controller as a front end drives it: its buttons in register 14's
// high bits, its joystick on multiplexer channels 2 and 3. The first pad stays idle.
TEST(RomDraw, TheSecondControllerReadsAsCartridgesExpect) {
    struct Row {
        const char *what;
        uint8_t pot_x, pot_y, buttons;  // buttons: bit n = button n + 1 held
        int8_t analog_x, analog_y, digital_x, digital_y;
    };
    const Row rows[] = {
        {"idle", 128, 128, 0x0, 0, 0, 0, 0},
        {"right and up, button 1", 255, 255, 0x1, 127, 127, 1, 1},
        {"left and down, buttons 2 and 4", 0, 0, 0xA, -128, -128, -1, -1},
        {"part way, all four buttons", 200, 30, 0xF, 72, -98, 1, -1},
    };
    start_cart(input_cart);
    for (const Row &r : rows) {
        controller_set_axis(1, AXIS_X, r.pot_x);
        controller_set_axis(1, AXIS_Y, r.pot_y);
        // All buttons are set in each row, released ones too, so none stays held from the row
        // before.
        for (int b = 0; b < CONTROLLER_BUTTONS; b++) controller_set_button(1, b, r.buttons >> b & 1);
        // Asks for the full conversion, without which exact values such as 72 and -98 could not be
        // expected.
        ram_put(VEC_JOY_RESLTN, 0);
        rom_run_frames(3);
        EXPECT_EQ(int8_t(ram_at(ANALOG + 2)), r.analog_x) << r.what << ": Joy_Analog, pad 2 X";
        EXPECT_EQ(int8_t(ram_at(ANALOG + 3)), r.analog_y) << r.what << ": Joy_Analog, pad 2 Y";
        EXPECT_EQ(int8_t(ram_at(DIGITAL + 2)), r.digital_x) << r.what << ": Joy_Digital, pad 2 X";
        EXPECT_EQ(int8_t(ram_at(DIGITAL + 3)), r.digital_y) << r.what << ": Joy_Digital, pad 2 Y";
        // Compares the whole byte, so it also shows that the first pad's low four bits stay clear:
        // buttons 2 and 4 are $A in the table and $A0 in the state.
        EXPECT_EQ(ram_at(BUTTONS), r.buttons << 4) << r.what << ": Vec_Btn_State";
        for (int pad1 = 0; pad1 < 2; pad1++) {
            EXPECT_EQ(ram_at(uint16_t(ANALOG + pad1)), 0) << r.what << ": the first pad, centred";
            EXPECT_EQ(ram_at(uint16_t(DIGITAL + pad1)), 0) << r.what << ": the first pad, centred";
        }
    }
}
