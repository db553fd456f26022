// The run a step at a time: the trace, breakpoints and watched writes.
#include <cinttypes>
#include <cstring>

#include "cpu/alu.h"
#include "cpu/cpu.h"
#include "cpu/opcodes.h"
#include "machine/console.h"
#include "machine/via.h"
#include "tools/headless/debug_internal.h"

// Runs the machine one step at a time and reports on it. debug_start takes the options and the
// host's callbacks, debug_attach hooks the watches into the bus, and debug_finish closes the trace
// and writes the profile. In between, debug_run_burst calls debug_step until the cycle budget is
// spent or a breakpoint is next. Each step notes the processor's state before machine_run and
// traces, profiles and charges the cycles afterwards. Breakpoints, watches, the open wait and the
// open burst are file-wide state, so there is one debugger per process.
DebugHost debug_host;
DisNames debug_names;

namespace {

// Only the first debug_break_count entries count, in no fixed order, since a deletion moves the
// last one into the gap.
uint16_t debug_breaks[DEBUG_MAX_ADDRESSES];
int debug_break_count;
DebugWatch debug_watches[DEBUG_MAX_ADDRESSES];
int debug_watch_count;
bool debug_stopped;  // a breakpoint ended the last burst

// Null while nothing is traced, which is what tracing() tests first.
FILE *trace_file;
const char *trace_path;
DebugMark trace_from, trace_to;
// A wait after SYNC or CWAI is traced as one line when it ends.
int64_t trace_wait_start = -1, trace_wait_frame, trace_wait_cycles;
uint16_t trace_wait_pc;

bool profiling;
const char *profile_path;

bool burst_open;  // a burst has started and not reached its budget
// Refilled with BURST_CYCLES when a burst opens; cycles spent beyond the budget are not carried
// into the next one.
int32_t burst_left;

// The instruction whose writes the watch reports.
uint16_t watch_pc;
int64_t watch_cycle;
// The handler that was in bus_write before the watch. Null means that the watch is not installed.
void (*watch_next_write)(uint16_t, uint8_t);

// How many bytes that are no instruction a trace line follows into one step.
constexpr int DEBUG_CHAIN_MAX = 16;

// Interrupt entry: 7 cycles, plus the 12 bytes stacked unless CWAI stacked them.
constexpr int ENTRY_CYCLES = 7;
constexpr int ENTRY_STACKED_CYCLES = 19;

// Both ends belong to the range, and the first match returns, so a write inside two overlapping
// watches is reported once.
bool in_watch(uint16_t address) {
    for (int i = 0; i < debug_watch_count; i++)
        if (address >= debug_watches[i].from && address <= debug_watches[i].to) return true;
    return false;
}

// Every write the processor makes passes here first once a watch is set.
void watch_write(uint16_t address, uint8_t value) {
    if (in_watch(address)) {
        std::string routine = dis_routine(debug_names, watch_pc, DEBUG_NAME_REACH);
        std::printf("watch %04x = %02x  pc %04x%s%s  cycle %" PRId64 "\n", address, value, watch_pc,
                    routine.empty() ? "" : " ", routine.c_str(), watch_cycle);
    }
    // Has to run for every write, watched or not, or the write would never reach the machine.
    watch_next_write(address, value);
}

// Until the machine's hooks are in place (debug_attach), a watch only waits.
bool watch_attached;

// Called from debug_add_watch and debug_attach, so the hook goes in at whichever comes last. The
// test of watch_next_write keeps it to one installation: a second would save watch_write as its
// own successor and recurse without end.
void install_watch() {
    if (!watch_attached || watch_next_write || debug_watch_count == 0) return;
    watch_next_write = bus_write;
    bus_write = watch_write;
}

// Both marks are inclusive and each counts in its own unit, cycles or frames. From frame 100 to
// frame 100 traces all of that frame; a negative end value means no end.
bool tracing(int64_t cycle, int64_t frame) {
    if (!trace_file) return false;
    bool after_start = trace_from.cycles ? cycle >= trace_from.value : frame >= trace_from.value;
    bool before_end = trace_to.value < 0 || (trace_to.cycles ? cycle <= trace_to.value : frame <= trace_to.value);
    return after_start && before_end;
}

void trace_line(FILE *f, int64_t cycle, const std::string &what) {
    std::fprintf(f, "%10" PRId64 "  %s\n", cycle, what.c_str());
}

// Writes the collected wait as one line and marks it closed with -1. The trace range is tested at
// the wait's start, so a wait that began before the range stays out even if it ends inside.
void flush_wait(FILE *echo) {
    if (trace_wait_start < 0) return;
    char what[64];
    std::snprintf(what, sizeof what, "%04x  (waited %" PRId64 " cycles)", trace_wait_pc, trace_wait_cycles);
    if (tracing(trace_wait_start, trace_wait_frame)) trace_line(trace_file, trace_wait_start, what);
    if (echo) trace_line(echo, trace_wait_start, what);
    trace_wait_start = -1;
}

// Called after the step has run, so the registers shown are those it left behind. Stepping into an
// interrupt at cycle 1000 puts the entry line at 1000 and the handler's first instruction at 1019,
// or at 1007 after CWAI.
void step_lines(FILE *f, const DebugStep &s, uint16_t interrupted, int entry_cycles,
                const std::vector<std::string> &insns) {
    int64_t cycle = s.cycle;
    if (s.entry) {
        char what[64];
        std::snprintf(what, sizeof what, "%04x  (IRQ entry)", interrupted);
        trace_line(f, cycle, what);
        cycle += entry_cycles;
    }
    for (const std::string &line : insns) trace_line(f, cycle, debug_pad(line, DEBUG_INSN_WIDTH) + debug_regs_text());
}

}  // namespace

std::string debug_pad(std::string text, size_t width) {
    while (text.size() < width) text += ' ';
    return text;
}

// On false, value keeps what it held, so callers supply the fallback: debug_insn_line puts in $FF,
// debug_next_pc starts from 0.
bool debug_peek(uint16_t address, uint8_t &value) {
    // 0xD000-0xD7FF selects the VIA alone; a read there may change its state.
    if ((address & 0xF800) == 0xD000) return false;
    value = machine_read(address);
    return true;
}

std::string debug_insn_line(uint16_t address, DisInsn *decoded) {
    uint8_t bytes[DIS_MAX_LENGTH];
    // Reads the longest possible instruction because the length is known only after decoding. The
    // cast wraps from $FFFF to $0000.
    for (int i = 0; i < DIS_MAX_LENGTH; i++)
        if (!debug_peek(uint16_t(address + i), bytes[i])) bytes[i] = 0xFF;
    DisInsn insn = dis_decode(address, bytes, DIS_MAX_LENGTH, &debug_names);
    char head[8];
    std::snprintf(head, sizeof head, "%04x  ", address);
    std::string hex;
    for (int i = 0; i < insn.length; i++) {
        char b[4];
        std::snprintf(b, sizeof b, "%s%02x", i ? " " : "", bytes[i]);
        hex += b;
    }
    std::string line = head + debug_pad(hex, 16) + (insn.exists ? insn.insn : insn.text);
    if (decoded) *decoded = insn;
    return line;
}

std::string debug_regs_text() {
    char text[96];
    std::snprintf(text, sizeof text, "a=%02x b=%02x x=%04x y=%04x u=%04x s=%04x dp=%02x cc=%02x", cpu.a, cpu.b, cpu.x,
                  cpu.y, cpu.u, cpu.s, cpu.dp, cpu.cc);
    return text;
}

// The IRQ line as the next step samples it, and whether it enters the interrupt.
static bool irq_line() { return (via.ifr & IFR_IRQ) != 0; }
static bool entry_due() { return irq_line() && !(cpu.cc & CC_I); }

// The next step only waits: SYNC ends on any IRQ, CWAI only on one it may enter.
static bool wait_only() { return cpu_wait != WAIT_NONE && !entry_due() && !(cpu_wait == WAIT_SYNC && irq_line()); }

// With an interrupt about to be entered, the next instruction is the handler's first, so its
// address comes from the vector, high byte first. A breakpoint on the handler thus stops before
// the entry.
uint16_t debug_next_pc() {
    if (entry_due()) {
        uint8_t high = 0, low = 0;
        debug_peek(VEC_IRQ, high);
        debug_peek(VEC_IRQ + 1, low);
        return uint16_t(high << 8 | low);
    }
    return cpu.pc;
}

DebugStep debug_step(FILE *echo) {
    if (!burst_open) {
        if (debug_host.burst_start) debug_host.burst_start();
        burst_open = true;
        burst_left = BURST_CYCLES;
    }
    DebugStep s{};
    s.cycle = debug_host.cycles();
    s.frame = debug_host.frames();
    s.entry = entry_due();
    s.waiting = wait_only();
    s.pc = debug_next_pc();
    // Read before the run, which may end the wait; used only if the step enters an interrupt.
    const int entry_cycles = cpu_wait == WAIT_CWAI ? ENTRY_CYCLES : ENTRY_STACKED_CYCLES;
    const uint16_t interrupted = cpu.pc;

    // The instructions this step runs: a byte that is no instruction costs nothing,
    // so the processor's run goes on into the next one within the same step.
    std::vector<std::string> insns;
    const bool traced = tracing(s.cycle, s.frame);
    // Decoded before the run, because the instruction may overwrite its own bytes.
    if (!s.waiting && (traced || echo)) {
        uint16_t pc = s.pc;
        for (int i = 0; i < DEBUG_CHAIN_MAX; i++) {
            DisInsn insn;
            insns.push_back(debug_insn_line(pc, &insn));
            if (insn.exists) break;
            pc = uint16_t(pc + insn.length);
        }
    }
    // Set before the run because watch_write reads both during it. A step that enters an interrupt
    // at cycle 500 reports its writes under the handler's address and cycle 519, or 507 after
    // CWAI.
    watch_pc = s.pc;
    watch_cycle = s.entry ? s.cycle + entry_cycles : s.cycle;
    machine_run(1);
    s.cycles = debug_host.cycles() - s.cycle;
    // A step that ended on the free byte itself ran nothing after it.
    if (s.cycles == 0 && insns.size() > 1) insns.resize(1);

    if (s.waiting) {
        // The first waiting step fixes where the wait began; later ones only add their cycles,
        // until a step that runs something flushes the line.
        if (trace_wait_start < 0) {
            trace_wait_start = s.cycle;
            trace_wait_frame = s.frame;
            trace_wait_cycles = 0;
            trace_wait_pc = s.pc;
        }
        trace_wait_cycles += s.cycles;
    } else {
        // Goes out before this step's own lines to keep the trace in time order.
        flush_wait(echo);
        if (traced) step_lines(trace_file, s, interrupted, entry_cycles, insns);
        if (echo) step_lines(echo, s, interrupted, entry_cycles, insns);
    }
    // Waiting steps are counted too, at the address the processor waits at.
    if (profiling) profile_add(s.pc, s.cycles, s.frame);

    burst_left -= int32_t(s.cycles);
    if (burst_left <= 0) {
        burst_open = false;
        if (debug_host.burst_end) debug_host.burst_end();
    }
    return s;
}

bool debug_at_break() {
    uint16_t pc = debug_next_pc();
    // A waiting step runs no instruction, so it does not stop even if its address has a
    // breakpoint.
    if (wait_only()) return false;
    for (int i = 0; i < debug_break_count; i++)
        if (debug_breaks[i] == pc) return true;
    return false;
}

// An address already there returns true without a second entry, even in a full table; false means
// that there was no room.
bool debug_add_break(uint16_t address) {
    for (int i = 0; i < debug_break_count; i++)
        if (debug_breaks[i] == address) return true;
    if (debug_break_count == DEBUG_MAX_ADDRESSES) return false;
    debug_breaks[debug_break_count++] = address;
    return true;
}

bool debug_delete_break(uint16_t address) {
    for (int i = 0; i < debug_break_count; i++) {
        if (debug_breaks[i] != address) continue;
        // The last entry fills the gap: deleting A from A, B, C leaves C, B.
        debug_breaks[i] = debug_breaks[--debug_break_count];
        return true;
    }
    return false;
}

void debug_clear_breaks() { debug_break_count = 0; }

void debug_list_breaks(FILE *f) {
    if (debug_break_count == 0) std::fputs("no breakpoints\n", f);
    for (int i = 0; i < debug_break_count; i++) {
        std::string name = dis_routine(debug_names, debug_breaks[i], DEBUG_NAME_REACH);
        std::fprintf(f, "break %04x%s%s\n", debug_breaks[i], name.empty() ? "" : " ", name.c_str());
    }
}

// A single address becomes a range of one. When the second half is bad, w.from has already been
// changed.
bool debug_parse_watch(const std::string &text, DebugWatch &w) {
    size_t dash = text.find('-', 1);
    if (dash == std::string::npos) {
        if (!debug_address(text, w.from)) return false;
        w.to = w.from;
        return true;
    }
    return debug_address(text.substr(0, dash), w.from) && debug_address(text.substr(dash + 1), w.to) &&
           w.from <= w.to;
}

bool debug_add_watch(const DebugWatch &w) {
    if (debug_watch_count == DEBUG_MAX_ADDRESSES) return false;
    debug_watches[debug_watch_count++] = w;
    install_watch();
    return true;
}

void debug_list_watches(FILE *f) {
    if (debug_watch_count == 0) std::fputs("no watches\n", f);
    for (int i = 0; i < debug_watch_count; i++)
        std::fprintf(f, "watch %04x-%04x\n", debug_watches[i].from, debug_watches[i].to);
}

// A known name wins over bare hex digits: with a symbol ADD, the text ADD gives its address, while
// $ADD and 0xADD give $0ADD. Digits are hex without a prefix too, so 100 means $0100.
bool debug_address(const std::string &text, uint16_t &out) {
    const char *digits = text.c_str();
    bool forced_hex = false;
    if (text.size() > 1 && text[0] == '$') digits += 1, forced_hex = true;
    else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) digits += 2, forced_hex = true;
    if (!forced_hex) {
        for (const auto &[address, name] : debug_names.by_address) {
            if (name == text) {
                out = address;
                return true;
            }
        }
    }
    size_t n = std::strlen(digits);
    // At most four digits, so the value fits 16 bits.
    if (n == 0 || n > 4 || std::strspn(digits, "0123456789abcdefABCDEF") != n) return false;
    out = uint16_t(std::strtoul(digits, nullptr, 16));
    return true;
}

static bool start_error(const std::string &message) {
    std::fprintf(stderr, "quenrix-headless: %s\n", message.c_str());
    return false;
}

// Names are loaded first because breakpoints and watches may be given by name.
bool debug_start(const DebugOptions &opts, const DebugHost &host) {
    debug_host = host;
    std::string error;
    for (int i = 0; i < opts.symbol_count; i++)
        if (!dis_load_symbols(debug_names, opts.symbol_paths[i], error)) return start_error(error);
    dis_add_console_names(debug_names);
    for (int i = 0; i < opts.break_count; i++) {
        uint16_t a;
        if (!debug_address(opts.break_text[i], a))
            return start_error(std::string("--break: not an address or a known name: ") + opts.break_text[i]);
        debug_add_break(a);
    }
    for (int i = 0; i < opts.watch_count; i++) {
        DebugWatch w;
        if (!debug_parse_watch(opts.watch_text[i], w))
            return start_error(std::string("--watch: not ADDR or ADDR-ADDR: ") + opts.watch_text[i]);
        debug_add_watch(w);
    }
    trace_from = opts.trace_from;
    trace_to = opts.trace_to;
    if (opts.trace_path) {
        trace_path = opts.trace_path;
        trace_file = std::strcmp(trace_path, "-") == 0 ? stdout : std::fopen(trace_path, "w");
        if (!trace_file) return start_error(std::string("can't write ") + trace_path);
    }
    if (opts.profile_path) {
        profile_path = opts.profile_path;
        profiling = true;
        profile_start();
    }
    return true;
}

// Call it once the machine has set bus_write; a handler set later would replace the watch.
void debug_attach() {
    watch_attached = true;
    install_watch();
}

// The breakpoint test comes before the step, so on false the instruction there has not run. A stop
// in mid-burst leaves burst_open and burst_left alone, and the next call spends the rest of the
// budget.
bool debug_run_burst() {
    bool first = true;
    do {
        if (debug_at_break() && !(first && debug_stopped)) {
            debug_stopped = true;
            return false;
        }
        first = false;
        debug_step(nullptr);
    } while (burst_open);
    return true;
}

void debug_report_break(FILE *f) {
    std::string name = dis_routine(debug_names, debug_next_pc(), DEBUG_NAME_REACH);
    std::fprintf(f, "break at %04x%s%s, cycle %" PRId64 ", frame %" PRId64 "\n", debug_next_pc(),
                 name.empty() ? "" : " ", name.c_str(), debug_host.cycles(), debug_host.frames());
}

bool debug_finish() {
    // A run may end inside a wait, whose line must go out while the trace is still open.
    flush_wait(nullptr);
    bool ok = true;
    if (trace_file) {
        ok = std::fflush(trace_file) == 0 && !std::ferror(trace_file);
        // fclose stands before ok so that the file is closed even after an earlier error. Standard
        // output stays open.
        if (trace_file != stdout) ok = std::fclose(trace_file) == 0 && ok;
        if (!ok) std::fprintf(stderr, "quenrix-headless: error while writing %s\n", trace_path);
        trace_file = nullptr;
    }
    if (profiling && !profile_write(profile_path)) ok = false;
    return ok;
}
