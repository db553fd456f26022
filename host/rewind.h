// The rewind ring: the machine's state at every frame boundary of the last 30
// seconds, newest last, in memory taken once.
#pragma once
#include <cstddef>

// 30 seconds of frames: the console draws one every 50,000 cycles of 1.5 MHz.
constexpr int REWIND_FRAMES = 30 * 30;

// Empties the ring.
void rewind_reset();
// The machine's state as the newest entry; when full, the oldest is dropped.
void rewind_record();
// One frame back: drops the newest entry unless it is the only one, then loads the
// newest. False, changing nothing, when the ring is empty.
bool rewind_back();
// Loads the newest entry again, after the machine has run on from it.
bool rewind_restore();
// Entries held, and the memory they take.
int rewind_depth();
size_t rewind_bytes();
