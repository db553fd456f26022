// The misc family of system routines as cartridges use them: a test cartridge
// calls each routine with JSR and the registers a cartridge would set, and gives
// back what the routine returned and how many cycles it took; two more run the
// rotation into the display list and the option screen with its buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/rom/rom_fixture.h"

// Each cartridge image is exactly 1,024 bytes, the size start_cart passes to rom_boot, so an image
// of another size means changing both. The arrays are defined elsewhere and only linked in here.
extern const uint8_t call_cart[1024];
extern const uint8_t rot_cart[1024];
extern const uint8_t select_cart[1024];

namespace {

// call_cart.asm's request block.
constexpr uint16_t REQUEST = 0xC900, ROUTINE = 0xC901, IN_D = 0xC903, IN_X = 0xC905, IN_Y = 0xC907,
                   IN_U = 0xC909, IN_DP = 0xC90B;
// Words the cartridge stores are read high byte first, except OUT_T2, whose low byte comes first.
// STACK_AT holds the stack pointer that S is compared with after a call.
constexpr uint16_t OUT_D = 0xC910, OUT_X = 0xC912, OUT_Y = 0xC914, OUT_U = 0xC916, OUT_S = 0xC918,
                   OUT_DP = 0xC91A, OUT_T2 = 0xC91C, STACK_AT = 0xC91E, STARTED = 0xC920;

// The routines, at the addresses cartridges call.
constexpr uint16_t RANDOM_3 = 0xF511, RANDOM = 0xF517;
constexpr uint16_t CLEAR_X_B = 0xF53F, CLEAR_C8_RAM = 0xF542, CLEAR_X_256 = 0xF545, CLEAR_X_D = 0xF548,
                   CLEAR_X_B_80 = 0xF550, CLEAR_X_B_A = 0xF552;
constexpr uint16_t DEC_3_COUNTERS = 0xF55A, DEC_6_COUNTERS = 0xF55E, DEC_COUNTERS = 0xF563;
constexpr uint16_t DELAY_3 = 0xF56D, DELAY_2 = 0xF571, DELAY_1 = 0xF575, DELAY_0 = 0xF579, DELAY_B = 0xF57A,
                   DELAY_RTS = 0xF57D;
constexpr uint16_t BITMASK_A = 0xF57E, ABS_A_B = 0xF584, ABS_B = 0xF58B;
// The entries ending in _A take the length to scale from register A; the other two take it from
// VEC_RISERUN_LEN. All four multiply it by a trig pair that an earlier call has left in RAM.
constexpr uint16_t XFORM_RUN_A = 0xF65B, XFORM_RUN = 0xF65D, XFORM_RISE_A = 0xF661, XFORM_RISE = 0xF663;
constexpr uint16_t RISE_RUN_X = 0xF5FF, RISE_RUN_Y = 0xF601, RISE_RUN_LEN = 0xF603;
constexpr uint16_t RISE_RUN_ANGLE = 0xF593;
// The rotation entries differ in where their input comes from: ROT_VL_AB takes angle and count
// from A and B, ROT_VL takes both from RAM, and ROT_VL_DFT takes its count from B and reuses the
// trig pairs already worked out.
constexpr uint16_t GET_RISE_RUN = 0xF5EF, ROT_VL_AB = 0xF610, ROT_VL = 0xF616, ROT_VL_MODE_A = 0xF61F,
                   ROT_VL_DFT = 0xF637;
constexpr uint16_t MOVE_MEM_A_1 = 0xF67F, MOVE_MEM_A = 0xF683;
constexpr uint16_t CLEAR_SCORE = 0xF84F, ADD_SCORE_A = 0xF85E, ADD_SCORE_D = 0xF87C, STRIP_ZEROS = 0xF8B7,
                   COMPARE_SCORE = 0xF8C7, NEW_HIGH_SCORE = 0xF8D8;

// VEC_RUN_INDEX and VEC_RISE_INDEX each name two bytes, a size and a sign, which pair_value reads
// together. VEC_SEED_PTR holds the address of a three-byte seed, which after a start is
// VEC_RANDOM_SEED.
constexpr uint16_t VEC_COUNTER_1 = 0xC82E, VEC_MISC_COUNT = 0xC823, VEC_ANGLE = 0xC836,
                   VEC_RUN_INDEX = 0xC837, VEC_RISE_INDEX = 0xC839, VEC_RISERUN_LEN = 0xC83B, VEC_SEED_PTR = 0xC87B,
                   VEC_RANDOM_SEED = 0xC87D, VEC_HIGH_SCORE = 0xCBEB;
// The largest use runs to AREA + $17F, which stays clear of the request block below it and of
// VEC_HIGH_SCORE above it.
constexpr uint16_t AREA = 0xCA00;  // free RAM the tests fill and look at
// Distinctive values that Regs gives Y and U by default, so that a routine which clears or reuses
// either register is noticed by expect_kept.
constexpr uint16_t KEEP_Y = 0x1357, KEEP_U = 0x2468;

// The machine's 1 KB of RAM is seen at $C800-$CBFF, so the low ten bits of an address are the
// index: $C900 becomes $100. An address outside that range folds into it without a warning.
uint8_t ram_at(uint16_t address) { return ram[address & 0x3FF]; }
// Reads a register or RAM byte as two's complement: $9C becomes -100.
int8_t s8(uint8_t v) { return int8_t(v); }
void ram_put(uint16_t address, uint8_t value) { ram[address & 0x3FF] = value; }
// High byte first, the 6809's order, so the cartridge can load the word with a single 16-bit
// instruction.
void ram_put_word(uint16_t address, uint16_t value) {
    ram_put(address, uint8_t(value >> 8));
    ram_put(uint16_t(address + 1), uint8_t(value));
}
// The string's length decides how much is written. Data holding zero bytes must be built with an
// explicit length, as in std::string("\0\0\0", 3), because a bare literal would end at its first
// zero.
void ram_put_bytes(uint16_t address, const std::string &bytes) {
    for (size_t i = 0; i < bytes.size(); i++) ram_put(uint16_t(address + i), uint8_t(bytes[i]));
}
// Returning a string lets one EXPECT_EQ compare a whole block and print both sides when they
// differ.
std::string ram_bytes(uint16_t address, size_t n) {
    std::string s;
    for (size_t i = 0; i < n; i++) s += char(ram_at(uint16_t(address + i)));
    return s;
}

// Boots the machine afresh, then runs it frame by frame until the cartridge writes $A5 to its
// started byte. The wait gives up after 200 frames, so a cartridge that hangs becomes a failure
// instead of an endless loop.
void start_cart(const uint8_t *cart, uint16_t started) {
    rom_boot(cart, 1024);
    for (int frame = 0; frame < 200 && ram_at(started) != 0xA5; frame++) rom_run_frames(1);
    ASSERT_EQ(ram_at(started), 0xA5) << "the test cartridge never started";
}

// The registers a call starts with. A test sets the ones its routine reads and leaves the rest at
// defaults that expect_kept can check afterwards.
struct Regs {
    uint8_t a = 0, b = 0;
    uint16_t x = 0, y = KEEP_Y, u = KEEP_U;
    uint8_t dp = 0xD0;
};

// A copy of what the cartridge stored after the call. It is taken out of RAM at once, so a later
// call does not change it.
struct Result {
    uint8_t a, b;
    uint16_t x, y, u, s;
    uint8_t dp;
    uint32_t elapsed;  // timer 2's count, from the call's set-up to its return
    // False when the wait ran out. The other fields then hold whatever was in the output block
    // before, so check this one first.
    bool done;
};

// One call through the cartridge, with the machine run until it is back.
Result call(uint16_t routine, const Regs &in) {
    // The machine does not run between these writes, so the cartridge finds the whole block filled
    // in when it sees the request.
    ram_put_word(ROUTINE, routine);
    ram_put(IN_D, in.a);
    ram_put(uint16_t(IN_D + 1), in.b);
    ram_put_word(IN_X, in.x);
    ram_put_word(IN_Y, in.y);
    ram_put_word(IN_U, in.u);
    ram_put(IN_DP, in.dp);
    // 1 asks for the call and the cartridge answers with 2. Writing 1 also wipes the 2 of the
    // previous call, which would otherwise end the wait below at once.
    ram_put(REQUEST, 1);
    // The machine runs in small slices, at most 2,000 of them, so a routine that never returns
    // leaves done false and the test goes on to report it.
    for (int i = 0; i < 2000 && ram_at(REQUEST) != 2; i++) machine_run(100);
    // Timer 2 counts down from $FFFF, so the time passed is $FFFF less the stored count. Stored
    // bytes $9B, $FF make $FF9B, which gives 100 cycles.
    Result r{ram_at(OUT_D), ram_at(uint16_t(OUT_D + 1)), rom_ram_word(OUT_X), rom_ram_word(OUT_Y),
             rom_ram_word(OUT_U), rom_ram_word(OUT_S), ram_at(OUT_DP),
             0xFFFFu - uint32_t(ram_at(OUT_T2) | ram_at(uint16_t(OUT_T2 + 1)) << 8), ram_at(REQUEST) == 2};
    return r;
}

// Boots a new machine for each test. Calls within one test share its RAM, so the seed, the trig
// pairs and the counters carry over from one call to the next, and several tests depend on that.
class MiscCall : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no call is tried on a cartridge
    // that did not start.
    void SetUp() override { start_cart(call_cart, STARTED); }
    // The registers every routine here keeps (the rotations move U on).
    void expect_kept(const char *what, const Result &r, const Regs &in, bool u_kept = true) {
        // These are EXPECTs rather than ASSERTs, so one run shows every register a routine
        // spoiled, and the caller's own checks still follow.
        EXPECT_TRUE(r.done) << what << ": the call never returned";
        EXPECT_EQ(r.y, in.y) << what << ": Y";
        // The rotation tests pass false here and check the new U themselves where it matters.
        if (u_kept) {
            EXPECT_EQ(r.u, in.u) << what << ": U";
        }
        // S must come back to the level the cartridge noted. A routine that leaves a byte on the
        // stack, or pulls one too many, shows up here.
        EXPECT_EQ(r.s, rom_ram_word(STACK_AT)) << what << ": S";
        EXPECT_EQ(r.dp, in.dp) << what << ": DP";
    }
};

// ---------------------------------------------------------------- random numbers

TEST_F(MiscCall, RandomFromAZeroSeedSpreadsOverEveryValueAndKeepsTheOtherRegisters) {
    std::set<int> seen;
    // 1,024 calls give each of the 16 low nibbles an even share of 64; the test asks for at least
    // half of that. The 256 byte values get four each on average, and 200 of them must turn up.
    int low_nibble[16] = {};
    Regs in;
    in.b = 0x42;
    in.x = 0xBEEF;
    for (int i = 0; i < 1024; i++) {
        in.dp = i % 2 ? 0xD0 : 0xC8;  // any DP will do
        Result r = call(RANDOM, in);
        // Register checks on three calls are enough: calls 0 and 2 run with DP = $C8 and call 1
        // with $D0. The other calls only feed the statistics.
        if (i < 3) {
            expect_kept("Random", r, in);
            EXPECT_EQ(r.b, 0x42) << "Random: B";
            EXPECT_EQ(r.x, 0xBEEF) << "Random: X";
        }
        seen.insert(r.a);
        low_nibble[r.a & 0x0F]++;
    }
    EXPECT_GE(seen.size(), 200u) << "distinct values in 1,024 calls";
    for (int n = 0; n < 16; n++) EXPECT_GE(low_nibble[n], 32) << "low nibble " << n << " in 1,024 calls";
}

// From the seed every start leaves, the first answers already spread: a game that
// places things with its first few calls puts them all over the screen, on both
// sides of the centre as signed values.
TEST_F(MiscCall, RandomFromTheDefaultSeedSpreadsAtOnce) {
    EXPECT_EQ(rom_ram_word(VEC_SEED_PTR), VEC_RANDOM_SEED) << "the seed the start left";
    std::vector<int> first;
    // Sixteen calls in a row from the seed the start left, with nothing reseeded, so the answers
    // are the same on every run and the narrow limits below cannot fail by chance.
    for (int i = 0; i < 16; i++) first.push_back(call(RANDOM, Regs{}).a);
    int low = 0;
    // Values below 128 are the ones that are not negative when signed. An even split of twelve
    // would be six, and two either way are allowed.
    for (int i = 0; i < 12; i++) low += first[i] < 128;
    EXPECT_GE(low, 4) << "of the first 12, below 128";
    EXPECT_LE(low, 8) << "of the first 12, below 128";
    EXPECT_EQ(std::set<int>(first.begin(), first.begin() + 12).size(), 12u) << "the first 12 all differ";
    std::set<int> eighths;
    // Dividing by 32 sorts a byte into eighths 0 to 7: 200 falls in eighth 6.
    for (int a : first) eighths.insert(a / 32);
    EXPECT_EQ(eighths.size(), 8u) << "the first 16 reach every eighth of the range";
}

TEST_F(MiscCall, RandomUsesTheSeedItsPointerNamesAndRandom3IsThreeSteps) {
    // Points the generator at a seed in AREA and zeroes the default one. If a routine ignored the
    // pointer, the default seed would change and the one in AREA would not.
    ram_put_word(VEC_SEED_PTR, AREA);
    // The seed is the first three bytes; $77 is a guard behind it, which must survive the steps.
    ram_put_bytes(AREA, std::string("\x12\x34\x56\x77", 4));
    ram_put_bytes(VEC_RANDOM_SEED, std::string("\0\0\0", 3));
    uint8_t third = 0;
    for (int i = 0; i < 3; i++) third = call(RANDOM, Regs{}).a;
    std::string after_three = ram_bytes(AREA, 3);
    EXPECT_NE(after_three, std::string("\x12\x34\x56", 3)) << "the seed moves on";
    EXPECT_EQ(ram_at(AREA + 3), 0x77) << "the byte after the seed";
    EXPECT_EQ(ram_bytes(VEC_RANDOM_SEED, 3), std::string("\0\0\0", 3)) << "the default seed is not used";

    // Back to the same starting seed, so one Random_3 call can be compared with the three Random
    // calls above, in both the seed it leaves and the byte it returns.
    ram_put_bytes(AREA, std::string("\x12\x34\x56", 3));
    Result r = call(RANDOM_3, Regs{});
    EXPECT_EQ(ram_bytes(AREA, 3), after_three) << "Random_3 leaves the seed of three steps";
    EXPECT_EQ(r.a, third) << "Random_3 returns the third step's byte";
}

// ---------------------------------------------------------------- memory

struct FillCase {
    const char *what;
    uint16_t routine;
    uint8_t a, b;
    int first, count;  // bytes from AREA + first that must hold fill
    uint8_t fill;
    // When false, X is simply not checked. It does not say that X must change.
    bool x_kept;
};

TEST_F(MiscCall, ClearAndFillTouchExactlyTheBytesAsked) {
    // The registers hold one less than the number of bytes: D = $012F is 303 and clears 304, and B
    // = $FF covers 256. The $99 values sit in registers the routine should ignore.
    const FillCase cases[] = {
        {"Clear_x_d with D = 0 clears one byte", CLEAR_X_D, 0x00, 0x00, 16, 1, 0x00, true},
        {"Clear_x_d with D = $7F clears 128", CLEAR_X_D, 0x00, 0x7F, 16, 128, 0x00, true},
        {"Clear_x_d with D = $012F clears 304", CLEAR_X_D, 0x01, 0x2F, 16, 304, 0x00, true},
        {"Clear_x_b with B = $FF clears 256", CLEAR_X_B, 0x99, 0xFF, 16, 256, 0x00, true},
        {"Clear_x_256", CLEAR_X_256, 0x99, 0x99, 16, 256, 0x00, true},
        {"Clear_x_b_a fills B + 1 bytes with A", CLEAR_X_B_A, 0x5A, 0x09, 16, 10, 0x5A, false},
        {"Clear_x_b_a with B = $FF fills 256", CLEAR_X_B_A, 0x11, 0xFF, 16, 256, 0x11, false},
        {"Clear_x_b_80 fills with $80", CLEAR_X_B_80, 0x00, 0x03, 16, 4, 0x80, false},
    };
    for (const FillCase &c : cases) {
        // $C3 is none of the fill values used. The longest fill covers bytes 16 to 319 of these
        // 384, which leaves 16 guard bytes in front and 64 behind.
        for (int i = 0; i < 0x180; i++) ram_put(uint16_t(AREA + i), 0xC3);
        Regs in;
        in.a = c.a;
        in.b = c.b;
        in.x = uint16_t(AREA + c.first);
        Result r = call(c.routine, in);
        expect_kept(c.what, r, in);
        if (c.x_kept) {
            EXPECT_EQ(r.x, in.x) << c.what << ": X";
        }
        for (int i = 0; i < 0x180; i++) {
            uint8_t want = i >= c.first && i < c.first + c.count ? c.fill : 0xC3;
            // An ASSERT stops at the first wrong byte; a fill that missed its area would otherwise
            // report hundreds of them.
            ASSERT_EQ(ram_at(uint16_t(AREA + i)), want) << c.what << ": byte " << i;
        }
    }
}

TEST_F(MiscCall, ClearC8RamClearsItsPageOnly) {
    // The page's last byte is made non-zero, so a clear that stops one short is caught. The
    // request block lies in the next page, so the call itself survives the clear.
    ram_put(0xC8FF, 0x77);
    // $C940 lies beyond the bytes the request block uses, so the cartridge's own bookkeeping does
    // not disturb this marker.
    ram_put(0xC900 + 0x40, 0x66);
    Result r = call(CLEAR_C8_RAM, Regs{});
    EXPECT_TRUE(r.done);
    for (int i = 0; i < 0x100; i++) ASSERT_EQ(ram_at(uint16_t(0xC800 + i)), 0) << "byte $C8" << std::hex << i;
    EXPECT_EQ(ram_at(0xC940), 0x66) << "the next page";
}

struct MoveCase {
    const char *what;
    uint16_t routine;
    uint8_t a;
    int copied;
};

TEST_F(MiscCall, MoveMemCopiesTheCountItsEntryStandsFor) {
    // The two entries count differently: Move_Mem_a_1 copies A + 1 bytes and Move_Mem_a copies A.
    // Zero must therefore copy one byte through the first and none through the second, and $80
    // must count as 128, not as a negative number.
    const MoveCase cases[] = {
        {"Move_Mem_a_1 with A = 0 copies one byte", MOVE_MEM_A_1, 0, 1},
        {"Move_Mem_a_1 with A = 6 copies seven", MOVE_MEM_A_1, 6, 7},
        {"Move_Mem_a_1 with A = $7F copies 128", MOVE_MEM_A_1, 0x7F, 128},
        {"Move_Mem_a with A = 0 copies nothing", MOVE_MEM_A, 0, 0},
        {"Move_Mem_a with A = 7 copies seven", MOVE_MEM_A, 7, 7},
        {"Move_Mem_a with A = $80 copies 128", MOVE_MEM_A, 0x80, 128},
    };
    // The source pattern takes $90 bytes and the destination's guard starts at AREA + $98, so the
    // two do not overlap.
    const uint16_t source = AREA, dest = AREA + 0xA0;
    for (const MoveCase &c : cases) {
        for (int i = 0; i < 0x90; i++) {
            // The pattern runs from 1 to $90, so no copied byte can be mistaken for the $EE
            // background.
            ram_put(uint16_t(source + i), uint8_t(i + 1));
            ram_put(uint16_t(dest - 8 + i), 0xEE);
        }
        Regs in;
        in.a = c.a;
        in.x = dest;
        in.u = source;
        Result r = call(c.routine, in);
        expect_kept(c.what, r, in);
        EXPECT_EQ(r.x, dest) << c.what << ": X";
        // Covers eight guard bytes before the destination and, after the longest copy of 128,
        // eight behind it.
        for (int i = -8; i < 0x88; i++) {
            uint8_t want = i >= 0 && i < c.copied ? uint8_t(i + 1) : 0xEE;
            ASSERT_EQ(ram_at(uint16_t(dest + i)), want) << c.what << ": destination byte " << i;
        }
    }
}

// ---------------------------------------------------------------- counters, bits, absolute values

TEST_F(MiscCall, CountersCountDownAndStopAtZero) {
    // Six counters and the byte after them. $00 must stay at zero instead of wrapping, and $FF
    // must become $FE, which shows that a counter is not taken as negative.
    const std::string before("\x00\x01\x05\xFF\x02\x00\x09", 7);
    struct {
        const char *what;
        uint16_t routine;
        uint8_t b;
        // Only Dec_Counters is told where to start. The other two get X = 0 and must still work on
        // the counters at VEC_COUNTER_1.
        uint16_t x;
        // All seven bytes after the call, so counting too many is caught as well. Dec_Counters
        // takes B as the count less one: B = 6 steps seven bytes, B = 0 just one.
        std::string after;
    } cases[] = {
        {"Dec_3_Counters", DEC_3_COUNTERS, 0, 0, std::string("\x00\x00\x04\xFF\x02\x00\x09", 7)},
        {"Dec_6_Counters", DEC_6_COUNTERS, 0, 0, std::string("\x00\x00\x04\xFE\x01\x00\x09", 7)},
        {"Dec_Counters with B = 6", DEC_COUNTERS, 6, VEC_COUNTER_1, std::string("\x00\x00\x04\xFE\x01\x00\x08", 7)},
        {"Dec_Counters with B = 0", DEC_COUNTERS, 0, VEC_COUNTER_1 + 2, std::string("\x00\x01\x04\xFF\x02\x00\x09", 7)},
    };
    for (const auto &c : cases) {
        ram_put_bytes(VEC_COUNTER_1, before);
        Regs in;
        in.b = c.b;
        in.x = c.x;
        expect_kept(c.what, call(c.routine, in), in);
        EXPECT_EQ(ram_bytes(VEC_COUNTER_1, 7), c.after) << c.what;
    }
}

TEST_F(MiscCall, BitmaskGivesTheBitOfItsNumber) {
    for (int n = 0; n < 8; n++) {
        Regs in;
        in.a = uint8_t(n);
        Result r = call(BITMASK_A, in);
        expect_kept("Bitmask_a", r, in);
        // Bit 0 is the lowest: 0 gives $01 and 7 gives $80.
        EXPECT_EQ(r.a, 1 << n) << "Bitmask_a of " << n;
    }
}

TEST_F(MiscCall, AbsGivesSizes) {
    struct {
        const char *what;
        uint16_t routine;
        // -128 has no positive counterpart in eight bits, so $80 is expected back unchanged. In
        // the Abs_b row A is $F0, a negative value, to show that only B is converted.
        uint8_t a, b, want_a, want_b;
    } cases[] = {
        {"Abs_a_b of 5, -5", ABS_A_B, 5, 0xFB, 5, 5},
        {"Abs_a_b of -128, 127", ABS_A_B, 0x80, 0x7F, 0x80, 0x7F},
        {"Abs_a_b of 0, -1", ABS_A_B, 0, 0xFF, 0, 1},
        {"Abs_b of -100 leaves A", ABS_B, 0xF0, 0x9C, 0xF0, 100},
    };
    for (const auto &c : cases) {
        Regs in;
        in.a = c.a;
        in.b = c.b;
        Result r = call(c.routine, in);
        expect_kept(c.what, r, in);
        EXPECT_EQ(r.a, c.want_a) << c.what << ": A";
        EXPECT_EQ(r.b, c.want_b) << c.what << ": B";
    }
}

// ---------------------------------------------------------------- delays

TEST_F(MiscCall, DelaysTakeTheirCyclesAndLeaveBAtFF) {
    // The call's own overhead is the same for every routine: Delay_RTS, a lone
    // RTS of 5 cycles, measures it.
    uint32_t base = call(DELAY_RTS, Regs{}).elapsed - 5;
    struct {
        const char *what;
        uint16_t routine;
        uint8_t b;
        // The counts include the routine's own RTS. The Delay_b rows follow 5 * (B + 1) + 5: B =
        // 10 gives 60 and B = 127 gives 645.
        uint32_t cycles;
    } cases[] = {
        {"Delay_b with B = 0", DELAY_B, 0, 10},     {"Delay_b with B = 1", DELAY_B, 1, 15},
        {"Delay_b with B = 10", DELAY_B, 10, 60},   {"Delay_b with B = 127", DELAY_B, 127, 645},
        {"Delay_0", DELAY_0, 0x55, 12},             {"Delay_1", DELAY_1, 0x55, 20},
        {"Delay_2", DELAY_2, 0x55, 25},             {"Delay_3", DELAY_3, 0x55, 30},
    };
    for (const auto &c : cases) {
        Regs in;
        in.b = c.b;
        Result r = call(c.routine, in);
        expect_kept(c.what, r, in);
        // base is the cost of a call without any RTS, so what is left belongs to the routine
        // alone.
        EXPECT_EQ(r.elapsed - base, c.cycles) << c.what << ": cycles";
        EXPECT_EQ(r.b, 0xFF) << c.what << ": B";
    }
}

// ---------------------------------------------------------------- scores

std::string score(const char *six) { return std::string(six) + char(0x80); }

TEST_F(MiscCall, ClearScoreLeavesASpaceLedZero) {
    // Seven nines also overwrite the place of the $80 end mark, so the routine has to write the
    // end mark itself and not just the six digits.
    ram_put_bytes(AREA, "9999999");
    Regs in;
    in.x = AREA;
    expect_kept("Clear_Score", call(CLEAR_SCORE, in), in);
    EXPECT_EQ(ram_bytes(AREA, 7), score("     0"));
}

TEST_F(MiscCall, AddScoreAddsInDecimalWithLeadingSpaces) {
    struct {
        const char *what;
        uint16_t routine;
        const char *before;
        // Add_Score_a takes A as a plain binary number from 0 to 255 and ignores B here.
        // Add_Score_d takes four BCD digits in A and B, so $12, $34 adds 1,234.
        uint8_t a, b;
        const char *after;
    } cases[] = {
        {"5 to 0", ADD_SCORE_A, "     0", 5, 0, "     5"},
        {"95 to 5 carries twice", ADD_SCORE_A, "     5", 95, 0, "   100"},
        {"255, the most at once", ADD_SCORE_A, "     0", 255, 0, "   255"},
        {"1 to 999 makes a new digit", ADD_SCORE_A, "   999", 1, 0, "  1000"},
        {"0 to 0 stays 0", ADD_SCORE_A, "     0", 0, 0, "     0"},
        {"zeros in front become spaces", ADD_SCORE_A, "000100", 5, 0, "   105"},
        {"past 999999 it stays there", ADD_SCORE_A, "999990", 10, 0, "999999"},
        {"BCD 1234 to 0", ADD_SCORE_D, "     0", 0x12, 0x34, "  1234"},
        {"BCD 9999 to 1", ADD_SCORE_D, "     1", 0x99, 0x99, " 10000"},
        {"BCD 0001 to 99999", ADD_SCORE_D, " 99999", 0x00, 0x01, "100000"},
    };
    for (const auto &c : cases) {
        ram_put_bytes(AREA, score(c.before));
        // A guard right behind the $80 end mark. The row that would reach 1,000,000 must stop at
        // 999999 without carrying into a neighbouring byte.
        ram_put(AREA + 7, 0x44);
        ram_put(VEC_MISC_COUNT, 0xFF);  // left so by some drawing code; it does not matter
        Regs in;
        in.a = c.a;
        in.b = c.b;
        in.x = AREA;
        Result r = call(c.routine, in);
        expect_kept(c.what, r, in);
        EXPECT_EQ(r.x, AREA) << c.what << ": X";
        EXPECT_EQ(ram_bytes(AREA, 7), score(c.after)) << c.what;
        EXPECT_EQ(ram_at(AREA + 7), 0x44) << c.what << ": the byte after the score";
    }
}

TEST_F(MiscCall, CompareAndNewHighScore) {
    struct {
        const char *what;
        const char *mine, *high;
        // 0 means equal, 1 that the score at X is higher, 2 that the one at U is higher. A space
        // counts as a zero digit.
        uint8_t compare;
        // On a tie the high score is left alone. The row with 000120 against a space-led 120
        // proves it: a copy would bring the leading zeros along.
        const char *high_after;
    } cases[] = {
        {"equal", "   120", "   120", 0, "   120"},
        {"mine higher", "  1000", "   999", 1, "  1000"},
        {"high higher", "    99", "   100", 2, "   100"},
        {"zeros and spaces count alike", "000120", "   120", 0, "   120"},
        {"last digit decides", "   121", "   120", 1, "   121"},
    };
    for (const auto &c : cases) {
        ram_put_bytes(AREA, score(c.mine));
        ram_put_bytes(VEC_HIGH_SCORE, score(c.high));
        Regs in;
        in.x = AREA;
        in.u = VEC_HIGH_SCORE;
        Result r = call(COMPARE_SCORE, in);
        expect_kept(c.what, r, in);
        EXPECT_EQ(r.a, c.compare) << c.what << ": Compare_Score";
        EXPECT_EQ(r.x, AREA) << c.what << ": X";
        // The same two strings serve both routines, so Compare_Score must have left them as they
        // were for this result to come out right.
        r = call(NEW_HIGH_SCORE, in);
        expect_kept(c.what, r, in);
        EXPECT_EQ(ram_bytes(VEC_HIGH_SCORE, 7), score(c.high_after)) << c.what << ": New_High_Score";
        EXPECT_EQ(ram_bytes(AREA, 7), score(c.mine)) << c.what << ": the score itself";
    }
}

TEST_F(MiscCall, StripZerosStopsAtTheFirstOtherCharacter) {
    struct {
        const char *before;
        // B is the most characters that may be blanked. Five keeps the last digit of 000000, six
        // blanks it too, two turns 000105 into two spaces and 0105, and zero changes nothing.
        uint8_t b;
        const char *after;
    } cases[] = {{"000105", 5, "   105"}, {"000000", 5, "     0"}, {"000000", 6, "      "},
                 {"000105", 2, "  0105"}, {"100000", 5, "100000"}, {"000105", 0, "000105"}};
    for (const auto &c : cases) {
        ram_put_bytes(AREA, score(c.before));
        Regs in;
        in.b = c.b;
        in.x = AREA;
        expect_kept("Strip_Zeros", call(STRIP_ZEROS, in), in);
        EXPECT_EQ(ram_bytes(AREA, 7), score(c.after)) << c.before << " with B = " << int(c.b);
    }
}

// ---------------------------------------------------------------- angles and rotation

// The trig pair (size 0-128, sign) as a value.
double pair_value(uint16_t address) {
    // A size of 128 stands for 1.0 and the top bit of the second byte makes it negative, so 128
    // with $80 reads as -1.0.
    return ram_at(address) / 128.0 * (ram_at(uint16_t(address + 1)) & 0x80 ? -1 : 1);
}

TEST_F(MiscCall, GetRiseRunGivesCosineAndSineOfEveryAngle) {
    for (int angle = 0; angle < 64; angle++) {
        ram_put(VEC_ANGLE, uint8_t(angle));
        Regs in;
        in.dp = 0xC8;
        in.x = 0x4321;
        Result r = call(GET_RISE_RUN, in);
        expect_kept("Get_Rise_Run", r, in);
        EXPECT_EQ(r.x, 0x4321) << "Get_Rise_Run keeps X";
        // A full turn is 64 steps, so angle 16 is a quarter turn. Rise is the cosine and run the
        // sine, which puts angle 0 straight up and counts clockwise.
        double turn = angle * 2 * M_PI / 64;
        // 0.012 is about one and a half steps of 1/128, the finest the size byte can express.
        EXPECT_NEAR(pair_value(VEC_RISE_INDEX), std::cos(turn), 0.012) << "rise of angle " << angle;
        EXPECT_NEAR(pair_value(VEC_RUN_INDEX), std::sin(turn), 0.012) << "run of angle " << angle;
    }
}

TEST_F(MiscCall, RiseRunSplitsALengthAlongItsAngle) {
    struct {
        const char *what;
        uint16_t routine;
        uint8_t length, angle;
        // Both parts are signed, up and right being positive. Rise_Run_X starts at the right
        // instead of the top, so its angle 48 equals Rise_Run_Y's angle 0. Length 127 at an eighth
        // of a turn gives 127 * 0.707, about 90 each way.
        int rise, run;
    } cases[] = {
        {"Rise_Run_Y straight up", RISE_RUN_Y, 100, 0, 100, 0},
        {"Rise_Run_Y a quarter turn: right", RISE_RUN_Y, 100, 16, 0, 100},
        {"Rise_Run_Y half round: down", RISE_RUN_Y, 100, 32, -100, 0},
        {"Rise_Run_Y three quarters: left", RISE_RUN_Y, 127, 48, 0, -127},
        {"Rise_Run_X counts from the right", RISE_RUN_X, 50, 0, 0, 50},
        {"Rise_Run_X 48 is up", RISE_RUN_X, 50, 48, 50, 0},
        {"Rise_Run_Len takes Vec_RiseRun_Len", RISE_RUN_LEN, 64, 32, -64, 0},
        {"an eighth of a turn: both parts", RISE_RUN_Y, 127, 8, 90, 90},
    };
    for (const auto &c : cases) {
        // The length goes only where the routine should look for it. The other place gets 0 in RAM
        // or $99 in A, so reading the wrong one gives a wrong result.
        ram_put(VEC_RISERUN_LEN, c.routine == RISE_RUN_LEN ? c.length : 0);
        Regs in;
        in.a = c.routine == RISE_RUN_LEN ? 0x99 : c.length;
        in.b = c.angle;
        in.x = 0x4321;
        in.dp = 0xC8;
        Result r = call(c.routine, in);
        expect_kept(c.what, r, in);
        EXPECT_EQ(r.x, 0x4321) << c.what << ": X";
        EXPECT_NEAR(s8(r.a), c.rise, 1) << c.what << ": rise";
        EXPECT_NEAR(s8(r.b), c.run, 1) << c.what << ": run";
    }
}

TEST_F(MiscCall, XformScalesALengthByTheLastTrigPairs) {
    struct {
        const char *what;
        uint16_t routine;
        uint8_t angle;
        int8_t length;
        int want;
    } cases[] = {
        {"Xform_Run_a at a quarter turn", XFORM_RUN_A, 16, 100, 100},
        {"Xform_Rise_a at a quarter turn", XFORM_RISE_A, 16, 100, 0},
        {"Xform_Rise_a half round turns the sign", XFORM_RISE_A, 32, -50, 50},
        {"Xform_Run takes Vec_RiseRun_Len", XFORM_RUN, 48, 40, -40},
        {"Xform_Rise takes Vec_RiseRun_Len", XFORM_RISE, 0, -128, -128},
    };
    for (const auto &c : cases) {
        ram_put(VEC_ANGLE, c.angle);
        Regs in;
        in.dp = 0xC8;
        // This call leaves the trig pairs for the angle in RAM, and the Xform routine below
        // multiplies by them. Without it the results would depend on the row before.
        call(GET_RISE_RUN, in);
        // Tells the entries that take the length in A from those that take it from RAM. As above,
        // the place not meant to be read gets a value that would give a wrong answer.
        bool given = c.routine == XFORM_RUN_A || c.routine == XFORM_RISE_A;
        ram_put(VEC_RISERUN_LEN, given ? 0 : uint8_t(c.length));
        in.a = given ? uint8_t(c.length) : 0x99;
        in.x = 0x4321;
        Result r = call(c.routine, in);
        expect_kept(c.what, r, in);
        EXPECT_EQ(r.x, 0x4321) << c.what << ": X";
        // Exact equality is fair because the rows use quarter turns only, where sine and cosine
        // are 0, 1 or -1. Even -128 must pass through a factor of 1 unchanged.
        EXPECT_EQ(s8(r.a), c.want) << c.what;
    }
}

// y comes first, the order in which the pairs lie in RAM, so {10, 0} is ten up and not ten to the
// right.
struct Point {
    int y, x;
};

// The 64th of a turn nearest to a direction, clockwise from up. No integer
// direction but (0, 0) lies halfway between two.
int nearest_angle(int rise, int run) {
    if (rise == 0 && run == 0) return 0;
    // With run as the first argument, atan2 is zero straight up and grows clockwise, and 32 / pi
    // turns radians into 64ths of a turn. Rise 61 and run 3 give 0.5005, which rounds to 1; 21 and
    // 1 give 0.485, which rounds to 0.
    long turns = std::lround(std::atan2(double(run), double(rise)) * 32 / M_PI);
    // atan2 is negative for directions to the left: -16 becomes 48, while 32 stays as it is.
    return int((turns + 64) % 64);
}

Result angle_of(int rise, int run, uint8_t dp = 0xC8) {
    Regs in;
    // Callers pass -128 to 127, and the cast gives the two's complement byte the routine expects:
    // -100 goes in as $9C.
    in.a = uint8_t(rise);
    in.b = uint8_t(run);
    in.x = 0x4321;
    in.dp = dp;
    return call(RISE_RUN_ANGLE, in);
}

TEST_F(MiscCall, RiseRunAngleGivesTheDirectionOfAVector) {
    // Edges lie halfway between two angles, the first at 2.8 degrees from up. The rows called just
    // past or just short sit close to one on either side, where a small error in a ratio changes
    // the answer.
    struct {
        const char *what;
        int rise, run;
        uint8_t dp;
        int angle;
    } cases[] = {
        {"up", 100, 0, 0xC8, 0},
        {"right", 0, 100, 0xC8, 16},
        {"down", -100, 0, 0xC8, 32},
        {"left", 0, -100, 0xC8, 48},
        {"the smallest step up", 1, 0, 0xC8, 0},
        {"the smallest step right", 0, 1, 0xC8, 16},
        {"the smallest step down", -1, 0, 0xC8, 32},
        {"the smallest step left", 0, -1, 0xC8, 48},
        {"no direction at all reads as up", 0, 0, 0xC8, 0},
        {"-128 down", -128, 0, 0xC8, 32},
        {"-128 left", 0, -128, 0xC8, 48},
        {"up and right alike", 127, 127, 0xC8, 8},
        {"down and left alike", -128, -128, 0xC8, 40},
        {"one step down and right", -1, 1, 0xC8, 24},
        {"up, a little more left", 127, -128, 0xC8, 56},
        {"down, a little less right", -128, 127, 0xC8, 24},
        {"just past the first edge", 61, 3, 0xC8, 1},
        {"just short of the first edge", 21, 1, 0xC8, 0},
        {"just past an edge, down and right", -55, 26, 0xC8, 28},
        {"just short of an edge, down and left", -120, -89, 0xC8, 39},
        {"near the run's axis", 76, 127, 0xC8, 11},
        {"near the run's axis, just past an edge", 26, 55, 0xC8, 12},
        {"up and left, just short of an edge", 53, -19, 0xC8, 60},
        {"with DP = $D0 as well", -89, 120, 0xD0, 23},
    };
    for (const auto &c : cases) {
        Result r = angle_of(c.rise, c.run, c.dp);
        // Rebuilds what angle_of passed in for the registers expect_kept looks at: Y and U at
        // their defaults and DP from the row.
        Regs in;
        in.dp = c.dp;
        expect_kept(c.what, r, in);
        EXPECT_EQ(r.a, c.angle) << c.what << ": the angle of (" << c.rise << ", " << c.run << ")";
        EXPECT_EQ(r.b, uint8_t(c.run)) << c.what << ": B";
        EXPECT_EQ(r.x, 0x4321) << c.what << ": X";
    }
}

TEST_F(MiscCall, RiseRunAngleGivesBackTheAngleRiseRunLenSplitAlong) {
    struct {
        const char *what;
        uint8_t length;
        bool exact;  // every angle's vector differs from its neighbours' by enough
    } cases[] = {
        {"length 127", 127, true},
        {"length 64", 64, true},
        {"length 16", 16, true},
        {"length 4: neighbours may share a vector", 4, false},
        {"length 1", 1, false},
    };
    for (const auto &c : cases) {
        for (int angle = 0; angle < 64; angle++) {
            ram_put(VEC_RISERUN_LEN, c.length);
            Regs in;
            in.b = uint8_t(angle);
            in.dp = 0xC8;
            // Splits the length along the angle, rise in A and run in B. The two bytes go straight
            // back in as a vector, so the two routines check each other.
            Result split = call(RISE_RUN_LEN, in);
            Result r = angle_of(s8(split.a), s8(split.b));
            ASSERT_TRUE(r.done) << c.what << ", angle " << angle << ": the call never returned";
            // With short lengths several angles round to the same rise and run, and the original
            // angle cannot be told from them.
            if (c.exact) {
                EXPECT_EQ(r.a, angle) << c.what << ": the angle of (" << int(s8(split.a)) << ", "
                                      << int(s8(split.b)) << ")";
            }
            // Holds for every length, since it asks only for the direction nearest to the rounded
            // vector, worked out here in floating point.
            EXPECT_EQ(r.a, nearest_angle(s8(split.a), s8(split.b)))
                << c.what << ", angle " << angle << ": the angle of (" << int(s8(split.a)) << ", "
                << int(s8(split.b)) << ")";
        }
    }
}

// All 65,536 directions: slopes a hair either side of an edge between two rounded
// angles are where a coarse comparison goes wrong.
TEST_F(MiscCall, RiseRunAngleRoundsEveryDirectionToTheNearest) {
    int wrong = 0;
    for (int rise = -128; rise < 128; rise++) {
        for (int run = -128; run < 128; run++) {
            Result r = angle_of(rise, run);
            ASSERT_TRUE(r.done) << "(" << rise << ", " << run << "): the call never returned";
            int want = nearest_angle(rise, run);
            // wrong goes up only when the angle differs, and just the first ten are printed, so a
            // systematic error gives a readable report with the full count at the end.
            if (r.a != want && ++wrong <= 10)
                ADD_FAILURE() << "the angle of (" << rise << ", " << run << "): expected " << want << ", got "
                              << int(r.a);
        }
    }
    EXPECT_EQ(wrong, 0) << "wrong angles among all 65,536 directions";
}

// Puts pairs at AREA and turns them into AREA + $40 through Rot_VL_ab.
std::vector<Point> turn_pairs(uint8_t angle, const std::vector<Point> &points, Result *result = nullptr) {
    // The source has $40 bytes before the destination begins, which is room for 32 points.
    for (size_t i = 0; i < points.size(); i++) {
        ram_put(uint16_t(AREA + 2 * i), uint8_t(points[i].y));
        ram_put(uint16_t(AREA + 2 * i + 1), uint8_t(points[i].x));
    }
    // Fills the destination first, so that a test can see whether the routine wrote past the last
    // point.
    for (int i = 0; i < 0x40; i++) ram_put(uint16_t(AREA + 0x40 + i), 0xA5);
    Regs in;
    in.a = angle;
    // B is the number of points less one. The list must not be empty: size 0 would wrap to $FF and
    // ask for 256 points.
    in.b = uint8_t(points.size() - 1);
    in.x = AREA;
    in.u = AREA + 0x40;
    Result r = call(ROT_VL_AB, in);
    if (result) *result = r;
    std::vector<Point> out;
    for (size_t i = 0; i < points.size(); i++)
        out.push_back({s8(ram_at(uint16_t(AREA + 0x40 + 2 * i))), s8(ram_at(uint16_t(AREA + 0x41 + 2 * i)))});
    return out;
}

TEST_F(MiscCall, RotVlAbTurnsQuarterTurnsExactly) {
    struct {
        const char *what;
        uint8_t angle;
        // Results that do not fit a signed byte stop at the limit. Half a turn of -128 would be
        // 128 and gives 127; (100, 100) turned by 45 degrees has x = 141 and also gives 127.
        Point in, out;
    } cases[] = {
        {"angle 0 keeps the point", 0, {100, -37}, {100, -37}},
        {"16 turns up to right", 16, {100, 0}, {0, 100}},
        {"16 turns right to down", 16, {0, 50}, {-50, 0}},
        {"32 turns half round", 32, {-128, 127}, {127, -127}},
        {"48 turns up to left", 48, {30, 0}, {0, -30}},
        {"64 is a whole turn", 64, {12, 34}, {12, 34}},
        {"45 degrees of a far corner stay on screen", 8, {100, 100}, {0, 127}},
    };
    for (const auto &c : cases) {
        Result r;
        std::vector<Point> got = turn_pairs(c.angle, {c.in}, &r);
        EXPECT_EQ(got[0].y, c.out.y) << c.what << ": y";
        EXPECT_EQ(got[0].x, c.out.x) << c.what << ": x";
    }
}

TEST_F(MiscCall, RotVlAbTurnsEveryPointOfTheCountAndNoMore) {
    Result r;
    std::vector<Point> got = turn_pairs(16, {{10, 0}, {0, 20}, {-30, 0}}, &r);
    // turn_pairs leaves Y and DP at their defaults, so a fresh Regs describes them. U is left out
    // of the check because it moves on.
    Regs in;
    expect_kept("Rot_VL_ab", r, in, false);
    // Three points of two bytes each, so X and U must both have advanced by six.
    EXPECT_EQ(r.x, AREA + 6) << "X past the source";
    EXPECT_EQ(r.u, AREA + 0x46) << "U past the destination";
    EXPECT_EQ(ram_at(AREA + 0x46), 0xA5) << "the byte after the destination";
    EXPECT_EQ(ram_at(VEC_ANGLE), 16) << "Vec_Angle";
    // At a quarter turn the new y is -x and the new x is the old y: (0, 20) becomes (-20, 0).
    const Point want[] = {{0, 10}, {-20, 0}, {0, -30}};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(got[i].y, want[i].y) << "point " << i << ": y";
        EXPECT_EQ(got[i].x, want[i].x) << "point " << i << ": x";
    }
}

TEST_F(MiscCall, RotVlAbStaysCloseToTheTrueTurnAtEveryAngle) {
    const std::vector<Point> shape = {{60, 0}, {-20, 45}, {0, -70}, {33, -33}};
    for (int angle = 0; angle < 64; angle++) {
        std::vector<Point> got = turn_pairs(uint8_t(angle), shape);
        double turn = angle * 2 * M_PI / 64, c = std::cos(turn), s = std::sin(turn);
        for (size_t i = 0; i < shape.size(); i++) {
            // The reference is a clockwise turn with y up, the same sense as the angles in the
            // other tests. The limit of 1.6 leaves room for the rounding of the size bytes and of
            // the two products summed in each coordinate.
            double y = shape[i].y * c - shape[i].x * s, x = shape[i].x * c + shape[i].y * s;
            EXPECT_NEAR(got[i].y, y, 1.6) << "angle " << angle << " point " << i << ": y";
            EXPECT_NEAR(got[i].x, x, 1.6) << "angle " << angle << " point " << i << ": x";
        }
    }
}

TEST_F(MiscCall, RotVlAndRotVlDftTakeTheirCountAndAngleFromRam) {
    // Two points, (10, 0) and (0, 20). Half a turn makes them (-10, 0) and (0, -20), which are the
    // bytes $F6, $00 and $00, $EC expected below.
    ram_put_bytes(AREA, std::string("\x0A\x00\x00\x14", 4));
    ram_put(VEC_ANGLE, 32);
    // The count in RAM is also one less than the number of points.
    ram_put(VEC_MISC_COUNT, 1);
    Regs in;
    in.x = AREA;
    in.u = AREA + 0x40;
    Result r = call(ROT_VL, in);
    expect_kept("Rot_VL", r, in, false);
    EXPECT_EQ(r.u, AREA + 0x44) << "Rot_VL: U past the destination";
    EXPECT_EQ(ram_bytes(AREA + 0x40, 4), std::string("\xF6\x00\x00\xEC", 4)) << "Rot_VL by half a turn";
    // Rot_VL_dft keeps using the last angle's trig pairs, whatever Vec_Angle says now.
    ram_put(VEC_ANGLE, 0);
    // One point, and X still names (10, 0). The expected $F6 is -10, the half turn from before;
    // working from Vec_Angle, now 0, would give $0A.
    in.b = 0;
    in.u = AREA + 0x50;
    expect_kept("Rot_VL_dft", call(ROT_VL_DFT, in), in, false);
    EXPECT_EQ(ram_bytes(AREA + 0x50, 2), std::string("\xF6\x00", 2)) << "Rot_VL_dft";
}

TEST_F(MiscCall, RotVlModeTurnsThePointsAndCopiesModesAndTheEnd) {
    // A move, a line, a dotted line, the end, and a byte that must stay behind it.
    ram_put_bytes(AREA, std::string("\x00\x0A\x00\xFF\x00\x0A\xAA\xF6\x00\x01\x77", 11));
    // The background shows where writing stops. After the copied $01 the next byte must still be
    // $A5, not the $77 that follows the list in the source.
    for (int i = 0; i < 16; i++) ram_put(uint16_t(AREA + 0x40 + i), 0xA5);
    Regs in;
    in.a = 16;
    in.x = AREA;
    in.u = AREA + 0x40;
    Result r = call(ROT_VL_MODE_A, in);
    expect_kept("Rot_VL_Mode_a", r, in, false);
    // Each group of three keeps its first byte, the mode, and has its point turned by a quarter:
    // $FF, 0, 10 becomes $FF, -10, 0.
    EXPECT_EQ(ram_bytes(AREA + 0x40, 11), std::string("\x00\x00\x0A\xFF\xF6\x00\xAA\x00\xF6\x01\xA5", 11));
    EXPECT_EQ(r.x, AREA + 10) << "X past the $01";
    EXPECT_EQ(r.u, AREA + 0x4A) << "U past the $01";
}

// ---------------------------------------------------------------- the turned shape on screen

constexpr uint16_t ROT_ANGLE = 0xC900, ROT_STARTED = 0xC901;

// The lines of a frame drawn at an intensity, as (dx, dy) in beam units, y up.
std::multiset<std::pair<int, int>> strokes(const Frame &frame, uint8_t intensity) {
    // A multiset, because one frame may hold two strokes with the same displacement. Strokes of no
    // length are left out, as they have no direction to compare.
    std::multiset<std::pair<int, int>> s;
    for (const Vector &v : frame)
        if (v.intensity == intensity && (v.x0 != v.x1 || v.y0 != v.y1))
            s.insert({v.x1 - v.x0, v.y0 - v.y1});
    return s;
}

TEST(MiscRotationPicture, TheTurnedShapeIsDrawnTurned) {
    start_cart(rot_cart, ROT_STARTED);
    struct {
        const char *what;
        uint8_t angle;
        int sx, sy, hx, hy;  // the arrow's shaft and head, in units of the scale
        int bx0, by0, bx1, by1;
    } cases[] = {
        {"upright", 0, 0, 40, -10, -10, 30, 0, 0, 30},
        {"a quarter turn right", 16, 40, 0, -10, 10, 0, -30, 30, 0},
        {"half round", 32, 0, -40, 10, 10, -30, 0, 0, -30},
    };
    for (const auto &c : cases) {
        ram_put(ROT_ANGLE, c.angle);
        // Several frames pass so that the newest one was drawn with the new angle and not the
        // previous row's.
        rom_run_frames(3);
        // A reference into rom_frames, so it is used up before the next row runs the machine
        // again.
        const Frame &frame = rom_frames.back();
        // The two parts of the picture are told apart by brightness: the arrow at $7F, the bars at
        // $40.
        auto arrow = strokes(frame, 0x7F), bar = strokes(frame, 0x40);
        // Each stroke runs for the scale ($40) plus the cycles of the drawing code,
        // so compare directions and length ratios rather than exact lengths.
        auto along = [](const std::multiset<std::pair<int, int>> &s, int x, int y) {
            // The first product measures how far a stroke strays sideways, the second makes sure
            // it does not run backwards. For (0, 40) the sideways limit is 1600 / 20 = 80, so dx
            // may be off by 2 at most and dy must be positive.
            for (auto [dx, dy] : s)
                if (std::abs(dx * y - dy * x) <= std::abs(x * x + y * y) / 20 && dx * x + dy * y > 0) return true;
            return false;
        };
        EXPECT_TRUE(along(arrow, c.sx, c.sy)) << c.what << ": the arrow's shaft";
        EXPECT_TRUE(along(arrow, c.hx, c.hy)) << c.what << ": the arrow's head";
        EXPECT_TRUE(along(bar, c.bx0, c.by0)) << c.what << ": the first bar";
        EXPECT_TRUE(along(bar, c.bx1, c.by1)) << c.what << ": the second bar";
    }
}

// ---------------------------------------------------------------- the option screen

constexpr uint16_t SEL_STARTED = 0xC900, SEL_CHOSEN = 0xC901, SEL_PLAYERS = 0xC902, SEL_GAME = 0xC903,
                   SEL_DP = 0xC904, SEL_MAX = 0xC905;

// The button is held for three frames and then released for three, so pressing the same one again
// counts as a new press.
void press(int button) {
    rom_hold_button(button, true);
    rom_run_frames(3);
    rom_hold_button(button, false);
    rom_run_frames(3);
}

TEST(MiscSelectGame, ButtonsStepThePlayersAndTheGameUpAndDownAndOnlyButton4Starts) {
    struct {
        const char *what;
        std::vector<int> presses;
        // With two players and four games at most, both starting at 1, three presses of button 1
        // go 2, 1, 2, and two presses of button 3 go 4, 3.
        uint8_t players, game;
    } cases[] = {
        {"button 4 at once: one player, game 1", {4}, 1, 1},
        {"players and games step", {1, 2, 2, 4}, 2, 3},
        {"past the most players back to 1", {1, 1, 1, 4}, 2, 1},
        {"past the last game back to 1", {2, 2, 2, 2, 4}, 1, 1},
        {"button 3 steps the game down, below 1 to the last, and does not start", {3, 3, 4}, 1, 3},
        {"button 3 undoes button 2", {2, 2, 3, 4}, 1, 2},
    };
    for (const auto &c : cases) {
        // Every row boots again, so the choices start from 1 and SEL_CHOSEN does not keep the $5A
        // of the row before.
        start_cart(select_cart, SEL_STARTED);
        // Gives the option screen time to come up before the first press.
        rom_run_frames(5);
        // The cartridge writes $5A once the option routine has returned, so seeing it here would
        // mean the routine did not wait for a button.
        ASSERT_NE(ram_at(SEL_CHOSEN), 0x5A) << c.what << ": returned before any press";
        EXPECT_GT(rom_frames.back().size(), 10u) << c.what << ": the option screen shows something";
        for (int b : c.presses) press(b);
        ASSERT_EQ(ram_at(SEL_CHOSEN), 0x5A) << c.what << ": never returned";
        EXPECT_EQ(ram_at(SEL_PLAYERS), c.players) << c.what << ": players";
        EXPECT_EQ(ram_at(SEL_GAME), c.game) << c.what << ": game";
        EXPECT_EQ(ram_at(SEL_DP), 0xD0) << c.what << ": DP";
        // The high byte is the limit for players, 2, and the low byte the one for games, 4. They
        // must come through the call unchanged.
        EXPECT_EQ(rom_ram_word(SEL_MAX), 0x0204) << c.what << ": the limits";
    }
}

TEST(MiscSelectGame, TheNumbersShownChangeWithThePresses) {
    start_cart(select_cart, SEL_STARTED);
    rom_run_frames(3);
    // Kept by value, since pressing the button runs more frames before the two pictures are
    // compared.
    auto before = rom_picture(rom_frames.back());
    press(1);
    auto after = rom_picture(rom_frames.back());
    EXPECT_NE(before, after) << "the players' number is drawn";
}

TEST(MiscSelectGame, WithoutAPressTheGameStartsByItself) {
    start_cart(select_cart, SEL_STARTED);
    // Its frames are the cartridge's 30,000 cycles: 500 of them are 300 displayed frames.
    rom_run_frames(250);
    EXPECT_NE(ram_at(SEL_CHOSEN), 0x5A) << "still choosing after 250 displayed frames";
    rom_run_frames(100);
    ASSERT_EQ(ram_at(SEL_CHOSEN), 0x5A) << "started after 350 displayed frames";
    // With no press, the choice must be the one the screen starts with.
    EXPECT_EQ(ram_at(SEL_PLAYERS), 1);
    EXPECT_EQ(ram_at(SEL_GAME), 1);
}

}  // namespace
