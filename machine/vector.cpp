// The display list of one frame: two lists that swap at each frame end, and a hash
// of indexes that is only a hint, so it never needs clearing.
#include "machine/vector.h"

Vector vector_lists[2][VECTOR_CAPACITY];
Vector *vector_current = vector_lists[0];
int32_t vector_count;
int32_t vector_hash[VECTOR_HASH_SIZE];

void vector_frame_end() {
    vector_count = 0;
    vector_current = vector_current == vector_lists[0] ? vector_lists[1] : vector_lists[0];
}

void vector_reset() {
    vector_count = 0;
    vector_current = vector_lists[0];
}
