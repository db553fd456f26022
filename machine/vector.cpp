// Stub until the display list lands.
#include "machine/vector.h"

Vector vector_lists[2][VECTOR_CAPACITY];
Vector *vector_current = vector_lists[0];
int32_t vector_count;
int32_t vector_hash[VECTOR_HASH_SIZE];
void vector_add(int32_t, int32_t, int32_t, int32_t, uint8_t) {}
void vector_frame_end() { vector_count = 0; }
