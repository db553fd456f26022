// The display list: hash slots, folding of repeats, collisions, stale indexes from
// earlier frames, and the capacity bound.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "beam_fixture.h"

namespace {

struct V { int32_t x0, y0, x1, y1; };

void add(const V &v, uint8_t intensity) { vector_add(v.x0, v.y0, v.x1, v.y1, intensity); }

// The list as (coordinates, intensity) pairs, for whole-list comparisons.
struct Rec {
    // The intensity is widened to int so that failure output shows a number; a uint8_t would be
    // streamed as a character.
    int32_t x0, y0, x1, y1;
    int intensity;
    bool operator==(const Rec &) const = default;
};

// Copies only the first vector_count records, so whatever earlier frames left higher in the list
// never enters a comparison.
std::vector<Rec> current_list() {
    std::vector<Rec> out;
    for (int32_t i = 0; i < vector_count; i++) {
        const Vector &v = vector_current[i];
        out.push_back({v.x0, v.y0, v.x1, v.y1, v.intensity});
    }
    return out;
}

std::ostream &operator<<(std::ostream &os, const Rec &r) {
    return os << "(" << r.x0 << "," << r.y0 << "," << r.x1 << "," << r.y1 << " i" << r.intensity << ")";
}

const V kA = {0, 0, 0, 1};        // slot 1
const V kB = {0, 0, 2113, 19};    // slot 1 too: 2113 * 31 + 19 = 65,522
// Hashes to slot 35,992 (3,181,000 modulo 65,521), so it never competes with kA and kB for slot 1.
const V kC = {100, 200, 300, 400};

// The expected slots follow ((x0 * 31 + y0) * 31 + x1) * 31 + y1, reduced modulo 65,521. For the
// dot at the centre the sum is 511,784,000, which leaves 64,990; kB's 65,522 leaves 1.
TEST(VectorList, SlotsFollowTheBase31Hash) {
    struct Case { const char *what; V v; uint32_t slot; };
    const Case cases[] = {
        {"a dot at the centre", {16500, 20500, 16500, 20500}, 64990},
        {"x0 alone weighs 31 cubed", {1, 0, 0, 0}, 29791},
        {"y1 alone weighs 1", {0, 0, 0, 1}, 1},
        {"a collision partner of (0,0,0,1)", kB, 1},
        {"the far corner, largest sum without wrap-around", {32999, 40999, 32999, 40999}, 33675},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(vector_slot(c.v.x0, c.v.y0, c.v.x1, c.v.y1), c.slot) << c.what;
    }
}

// Each slot remembers just the last record appended through it. In A, B, A, B finds A's record
// there and is appended, taking the slot; the second A then finds B and becomes record 2. A
// further A matches record 2 and folds, while B no longer matches and is appended as record 3.
TEST(VectorList, AddsFoldsAndCollides) {
    struct Add { V v; uint8_t intensity; };
    struct Case { const char *what; std::vector<Add> adds; std::vector<Rec> want; };
    const Case cases[] = {
        {"a repeat keeps its first place and takes the last intensity",
         {{kC, 20}, {kA, 50}, {kC, 100}},
         {{100, 200, 300, 400, 100}, {0, 0, 0, 1, 50}}},
        {"A, B, A sharing a slot gives three records",
         {{kA, 10}, {kB, 20}, {kA, 30}},
         {{0, 0, 0, 1, 10}, {0, 0, 2113, 19, 20}, {0, 0, 0, 1, 30}}},
        {"after A, B, A the last A folds, B is appended again",
         {{kA, 10}, {kB, 20}, {kA, 30}, {kA, 40}, {kB, 50}},
         {{0, 0, 0, 1, 10}, {0, 0, 2113, 19, 20}, {0, 0, 0, 1, 40}, {0, 0, 2113, 19, 50}}},
        {"the reverse direction is a different record",
         {{kC, 20}, {{300, 400, 100, 200}, 30}, {kC, 40}},
         {{100, 200, 300, 400, 40}, {300, 400, 100, 200, 30}}},
    };
    for (const Case &c : cases) {
        test_power_on();
        for (const Add &a : c.adds) add(a.v, a.intensity);
        EXPECT_EQ(current_list(), c.want) << c.what;
    }
}

TEST(VectorList, FrameEndSwapsListsAndIgnoresStaleSlots) {
    test_power_on();
    add(kC, 10);  // record 0
    add(kA, 20);  // record 1; slot 1 holds 1
    vector_frame_end();
    EXPECT_EQ(vector_current, vector_lists[1]);
    EXPECT_EQ(vector_count, 0);
    // Slot 1 still says 1, which is not below the new count: appended as record 0.
    add(kA, 30);
    EXPECT_EQ(current_list(), (std::vector<Rec>{{0, 0, 0, 1, 30}}));
    // C's slot still says 0, below the count now, but record 0 is A: appended.
    add(kC, 40);
    EXPECT_EQ(current_list(), (std::vector<Rec>{{0, 0, 0, 1, 30}, {100, 200, 300, 400, 40}}));
    // The previous frame's list is left as it was drawn.
    EXPECT_EQ(vector_lists[0][1].intensity, 20);
    vector_frame_end();
    EXPECT_EQ(vector_current, vector_lists[0]);
    EXPECT_EQ(vector_count, 0);
}

// The frame end moves to the second list first, so the reset has to bring back list 0 as well as
// the zero count. Afterwards slot 1 is exercised again: B is record 0, A is appended as record 1,
// and the last A folds into it.
TEST(VectorList, MachineResetStartsAnEmptyFirstList) {
    test_power_on();
    add(kC, 10);
    vector_frame_end();
    add(kB, 20);
    add(kA, 30);  // record 1, slot 1 holds 1
    machine_reset();
    EXPECT_EQ(vector_current, vector_lists[0]);
    EXPECT_EQ(vector_count, 0);
    add(kB, 40);
    add(kA, 50);
    add(kA, 60);
    EXPECT_EQ(current_list(), (std::vector<Rec>{{0, 0, 2113, 19, 40}, {0, 0, 0, 1, 60}}));
}

TEST(VectorList, AFullListDropsNewVectorsAndWritesNothingPastIt) {
    for (int list = 0; list < 2; list++) {
        test_power_on();
        if (list == 1) vector_frame_end();
        Vector *other = vector_lists[1 - list];
        // The marker goes into the list that is not being filled; it must still read 7 after the
        // attempts to overfill.
        other[0] = Vector{7, 7, 7, 7, 7};
        // i % 30000 and i / 30000 make each coordinate pair unique, so nothing folds and the count
        // climbs by one per call.
        for (int32_t i = 0; i < VECTOR_CAPACITY; i++) vector_add(i % 30000, i / 30000, 0, 0, 1);
        ASSERT_EQ(vector_count, VECTOR_CAPACITY) << "list " << list;
        // y0 = 40000 occurs in none of the filling vectors, so these 100 are new and must be
        // dropped rather than folded.
        for (int32_t i = 0; i < 100; i++) vector_add(i, 40000, 5, 5, 2);
        EXPECT_EQ(vector_count, VECTOR_CAPACITY) << "list " << list;
        const Vector &last = vector_current[VECTOR_CAPACITY - 1];
        EXPECT_EQ(last.x0, (VECTOR_CAPACITY - 1) % 30000) << "list " << list;
        EXPECT_EQ(last.y0, 1) << "list " << list;
        EXPECT_EQ(other[0].x0, 7) << "list " << list << ": the other list was written";
        EXPECT_EQ(other[0].intensity, 7) << "list " << list << ": the other list was written";
        // A repeat still folds into its record when the list is full.
        vector_add(last.x0, last.y0, 0, 0, 99);
        EXPECT_EQ(last.intensity, 99) << "list " << list;
        EXPECT_EQ(vector_count, VECTOR_CAPACITY) << "list " << list;
    }
}

}  // namespace
