// What the debugging files share: the run a step at a time, the names, the
// breakpoints and watches, and the profile.
#pragma once
#include <cstdio>
#include <string>

#include "tools/headless/debug.h"

extern DebugHost debug_host;
extern DisNames debug_names;

constexpr int DEBUG_NAME_REACH = 0x2000;  // how far below an address its routine's name may lie

// One step as the scheduler ran it.
struct DebugStep {
    int64_t cycle;  // at its start
    int64_t frame;  // frames drawn at its start
    uint16_t pc;    // the instruction it ran: after an interrupt entry, the handler's first
    bool entry;     // an interrupt was entered first
    bool waiting;   // a wait cycle after SYNC or CWAI, no instruction
    int64_t cycles;
};

// Runs one step; its lines go to the trace (when on) and to echo (when not null).
DebugStep debug_step(FILE *echo);
// The next step would run an instruction at a breakpoint.
bool debug_at_break();
// Where the next step's instruction is (the handler's first when an interrupt is due).
uint16_t debug_next_pc();
bool debug_add_break(uint16_t address);
bool debug_delete_break(uint16_t address);  // false when there is none there
void debug_clear_breaks();
void debug_list_breaks(FILE *f);
bool debug_add_watch(const DebugWatch &w);
void debug_list_watches(FILE *f);
bool debug_parse_watch(const std::string &text, DebugWatch &w);

// A byte as the processor would read it, without a device's side effects: false
// for the VIA's registers, which cannot be read so.
bool debug_peek(uint16_t address, uint8_t &value);
// "f192  bd f1 92        JSR   >Wait_Recal" for the instruction at address.
std::string debug_insn_line(uint16_t address, DisInsn *decoded);
// text with spaces up to width; the instruction column of the trace is this wide.
std::string debug_pad(std::string text, size_t width);
constexpr size_t DEBUG_INSN_WIDTH = 54;
// "a=00 b=00 x=0000 y=0000 u=0000 s=cbea dp=d0 cc=50"
std::string debug_regs_text();

void profile_start();
void profile_add(uint16_t pc, int64_t cycles, int64_t frame);
bool profile_write(const char *path);
