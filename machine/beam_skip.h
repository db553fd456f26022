// The beam over a stretch of cycles in which its controls stay as they are: the
// scheduler settles such a stretch in one go when the VIA is quiet through it too.
#pragma once
#include <cstdint>

#include "machine/beam.h"

// How many cycles from now beam_step would only move the beam (and the end of the
// open segment), with the VIA's present levels held: no segment opens, ends or
// splits. VIA_QUIET_FOREVER if that lasts for ever.
int32_t beam_quiet_cycles();
// n cycles at once, n no more than beam_quiet_cycles() and the VIA quiet throughout:
// exactly what n times beam_step would do.
void beam_skip(int32_t n);
