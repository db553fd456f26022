// The whole machine as bytes, to be written to a file or kept in memory, and put
// back so that the console continues exactly where it stood. The display list is
// not kept: after a load it restarts empty and fills again from the beam.
//
//   offset  size  field
//        0     8  magic "QNXSTATE"
//        8     4  version
//       12     4  length of the whole state in bytes
//       16     8  system ROM hash          } the checksum covers
//       24     8  cartridge area hash      } these and
//       32     n  the chips' records       } the records
//   32 + n     8  checksum
//
// Numbers are little-endian; hashes and the checksum are 64-bit FNV-1a.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint32_t STATE_VERSION = 1;

enum StateResult {
    STATE_OK,
    STATE_NOT_A_STATE,       // does not start with the magic
    STATE_OTHER_VERSION,     // a version this program does not read
    STATE_TRUNCATED,         // fewer bytes than its length says, or empty, or a start of the magic
    STATE_DAMAGED,           // more bytes than its length says, or a checksum that fails
    STATE_OTHER_ROM,         // made with another system ROM
    STATE_OTHER_CARTRIDGE,   // made with another cartridge
    STATE_IMPOSSIBLE,        // a value no running machine can hold
};

// Bytes of one state of this version.
size_t state_size();
// The machine as it stands into out, state_size() bytes. Call between runs.
void state_save(uint8_t *out);
// Puts the machine back as the state says, or leaves everything unchanged and says
// why not. The ROM and cartridge areas must hold what they held at the save.
StateResult state_load(const uint8_t *data, size_t size);
// One line, without a newline, that says why a load was refused.
const char *state_message(StateResult result);

// 64-bit FNV-1a: the identity of an image, and the state's checksum.
uint64_t state_hash(const uint8_t *data, size_t size, uint64_t seed = 0xcbf29ce484222325ull);
// The identity of the cartridge area as loaded: it also names the window's save slots.
uint64_t state_cartridge_hash();
