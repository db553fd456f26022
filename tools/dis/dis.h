// quenrix-dis: the 6809 disassembler. It reads the assembler's opcode table
// backwards, so both tools know one instruction set; its decoder also serves
// quenrix-headless's trace, profile and debugger.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Names for addresses: the user's symbol files first, then the console's own names.
struct DisNames {
    std::map<uint16_t, std::string> by_address;
};

// Reads one of the assembler's symbol files ("NAME $VALUE" lines). A name already
// given to an address stays; a name without a dot wins over a local one of the same file.
bool dis_load_symbols(DisNames &names, const std::string &path, std::string &error);
// The console's names: the system ROM's entry points and data, its RAM variables and
// the VIA's registers. Addresses that already have a name keep it.
void dis_add_console_names(DisNames &names);
// The name of exactly this address, or null.
const std::string *dis_name(const DisNames &names, uint16_t address);
// "name" or "name+N" for the nearest name at or below address within the same 8 KB
// block and at most max_distance bytes below; empty when there is none.
std::string dis_routine(const DisNames &names, uint16_t address, int max_distance);

// "$00AB" or "$AB": digits hex digits after a dollar, as the source is written.
std::string dis_hex(unsigned value, int digits);

struct DisInsn {
    int length;          // bytes the processor takes (1 or 2 for a byte pair that is no instruction)
    bool exists;         // false: the processor reports the opcode and skips it
    bool source;         // text assembles back to exactly these bytes
    bool truncated;      // the bytes ran out before the instruction's end
    std::string text;    // mnemonic and operand; an FCB of the bytes when !source
    std::string insn;    // the instruction as read, also when text had to be an FCB
    std::string cycles;  // "4", or "5/6" when it depends (branch not taken / taken)
    int target;          // an address the operand names (for labels), -1 when none
    bool call;           // JSR, BSR or LBSR: "next" steps over it
};

// Decodes the instruction at address from bytes[0..avail). names may be null.
DisInsn dis_decode(uint16_t address, const uint8_t *bytes, int avail, const DisNames *names);
// The longest instruction in bytes.
constexpr int DIS_MAX_LENGTH = 5;

// A range of addresses, both ends included.
struct DisRange {
    uint32_t from, to;
};

struct DisJob {
    std::vector<uint8_t> image;  // the bytes, image[0] at base
    uint32_t base;
    DisRange range;                 // what to disassemble, inside the image
    std::vector<DisRange> data;     // user data regions
    DisNames names;
    bool find_header;               // a cartridge at 0: its header is data
    std::string source_name;        // for the heading
};

// The whole disassembly as assembler source: assembled with --base range.from and
// --size range.to - range.from + 1 it gives back the same bytes.
std::string dis_listing(const DisJob &job);
// Length of the cartridge header at the start of image, 0 when it does not parse.
int dis_header_length(const std::vector<uint8_t> &image);
