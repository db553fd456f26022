// One beam state against another: the position, and the open segment's every field.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "machine/beam.h"

// Compares two beam states field by field with non-fatal checks, so one call can report several
// differences, each tagged with what. Segment fields count only when both states have a segment
// open; a mismatch in seg_open itself is already reported.
inline void expect_same_beam(const BeamState &want, const BeamState &got, const std::string &what) {
    EXPECT_EQ(got.x, want.x) << what;
    EXPECT_EQ(got.y, want.y) << what;
    EXPECT_EQ(got.seg_open, want.seg_open) << what;
    if (want.seg_open && got.seg_open) {
        EXPECT_EQ(got.seg_x0, want.seg_x0) << what;
        EXPECT_EQ(got.seg_y0, want.seg_y0) << what;
        EXPECT_EQ(got.seg_x1, want.seg_x1) << what;
        EXPECT_EQ(got.seg_y1, want.seg_y1) << what;
        EXPECT_EQ(got.seg_dx, want.seg_dx) << what;
        EXPECT_EQ(got.seg_dy, want.seg_dy) << what;
        EXPECT_EQ(got.seg_brightness, want.seg_brightness) << what;
    }
}
