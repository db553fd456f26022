// The display list of one frame: two lists that swap at each frame end, and a hash
// of indexes that is only a hint, so it never needs clearing.
#include "machine/vector.h"

Vector vector_lists[2][VECTOR_CAPACITY];
Vector *vector_current = vector_lists[0];
int32_t vector_count;
int32_t vector_hash[VECTOR_HASH_SIZE];

uint32_t vector_slot(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    // ((x0 * 31 + y0) * 31 + x1) * 31 + y1; unsigned, so out-of-area values wrap harmlessly.
    const uint32_t h = static_cast<uint32_t>(x0) * 29791u + static_cast<uint32_t>(y0) * 961u +
                       static_cast<uint32_t>(x1) * 31u + static_cast<uint32_t>(y1);
    return h % VECTOR_HASH_SIZE;
}

void vector_add(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t intensity) {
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

void vector_frame_end() {
    vector_count = 0;
    vector_current = vector_current == vector_lists[0] ? vector_lists[1] : vector_lists[0];
}

void vector_reset() {
    vector_count = 0;
    vector_current = vector_lists[0];
}
