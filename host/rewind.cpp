// A ring of fixed-size states: one allocation for the whole run, no work per frame
// beyond writing one state.
#include "host/rewind.h"

#include <memory>

#include "machine/state.h"

namespace {

std::unique_ptr<uint8_t[]> ring;  // REWIND_FRAMES states of state_size() bytes
int newest = -1;                  // index of the newest entry
int depth;                        // entries held

uint8_t *rewind_entry(int i) { return ring.get() + size_t(i) * state_size(); }

}  // namespace

void rewind_reset() {
    newest = -1;
    depth = 0;
}

void rewind_record() {
    if (!ring) ring = std::make_unique<uint8_t[]>(rewind_bytes());
    newest = (newest + 1) % REWIND_FRAMES;
    if (depth < REWIND_FRAMES) depth++;
    state_save(rewind_entry(newest));
}

bool rewind_back() {
    if (depth == 0) return false;
    if (depth > 1) {
        newest = (newest + REWIND_FRAMES - 1) % REWIND_FRAMES;
        depth--;
    }
    return rewind_restore();
}

bool rewind_restore() {
    // The ring holds only states of this machine and its images: none is refused.
    return depth > 0 && state_load(rewind_entry(newest), state_size()) == STATE_OK;
}

int rewind_depth() { return depth; }

size_t rewind_bytes() { return size_t(REWIND_FRAMES) * state_size(); }
