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
uint32_t vector_slot(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// Appends a vector, or on a repeat within the frame updates the first record's intensity.
void vector_add(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t intensity);
// Empties the list; the other array becomes the current one.
void vector_frame_end();
