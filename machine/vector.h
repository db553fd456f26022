// The display list: the vectors the beam traced during one frame, repeats folded
// into one record through a hash of indexes that is never cleared.
#pragma once
#include <cstdint>

struct Vector {
    int32_t x0, y0;     // start, beam units
    int32_t x1, y1;     // end; equal to the start for a dot
    uint8_t intensity;  // brightness 0..127
};

constexpr int VECTOR_CAPACITY = 50000;
constexpr int VECTOR_HASH_SIZE = 65521;

extern Vector vector_lists[2][VECTOR_CAPACITY];
extern Vector *vector_current;  // the list being filled and drawn this frame
extern int32_t vector_count;    // records 0..vector_count-1 of the current list are valid
extern int32_t vector_hash[VECTOR_HASH_SIZE];

// An empty list, the first array current; the hash's stale indexes are harmless.
void vector_reset();
// The hash slot of a vector's four coordinates.
inline uint32_t vector_slot(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    // ((x0 * 31 + y0) * 31 + x1) * 31 + y1; unsigned, so out-of-area values wrap harmlessly.
    const uint32_t h = static_cast<uint32_t>(x0) * 29791u + static_cast<uint32_t>(y0) * 961u +
                       static_cast<uint32_t>(x1) * 31u + static_cast<uint32_t>(y1);
    return h % VECTOR_HASH_SIZE;
}

// Appends a vector, or on a repeat within the frame updates the first record's intensity.
inline void vector_add(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t intensity) {
    const uint32_t slot = vector_slot(x0, y0, x1, y1);
    const int32_t i = vector_hash[slot];
    if (i >= 0 && i < vector_count) {
        Vector &v = vector_current[i];
        if (v.x0 == x0 && v.y0 == y0 && v.x1 == x1 && v.y1 == y1) {
            v.intensity = intensity;
            return;
        }
    }
    // A full list drops the rest of the frame's new vectors.
    if (vector_count >= VECTOR_CAPACITY) return;
    vector_current[vector_count] = Vector{x0, y0, x1, y1, intensity};
    vector_hash[slot] = vector_count;
    vector_count++;
}

// Empties the list; the other array becomes the current one.
void vector_frame_end();
