// quenrix-headless --debug: a command prompt on standard input. Each line is one
// command; a bad one gets one message on standard error and the session goes on,
// so that piped scripts can drive it.
#include <unistd.h>

#include <cinttypes>
#include <cstring>
#include <iostream>
#include <sstream>
#include <vector>

#include "cpu/cpu.h"
#include "machine/vector.h"
#include "tools/headless/debug_internal.h"

namespace {

int64_t session_frame_limit, session_cycle_limit;  // the run's end, -1 where not given
bool session_quit;

// A mistake in a command: one line, then the next command.
bool complain(const std::string &message) {
    // Standard output is flushed first so that the message appears after the output of earlier
    // commands when both streams go to one place. The false result lets a command end with "return
    // complain(...)".
    std::fflush(stdout);
    std::fprintf(stderr, "error: %s\n", message.c_str());
    std::fflush(stderr);
    return false;
}

bool parse_count(const std::string &text, int64_t &out) {
    // Twelve digits at most keep std::stoll from throwing on overflow, and the digit test refuses
    // signs and spaces. out is left alone on failure, so a caller's default survives.
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoll(text);
    return true;
}

// Where continue stops without a breakpoint: --frames or --cycles, as for any run.
void say_run_end() {
    // A cycle limit of 0 or more takes precedence, the same choice as in at_run_end, so the
    // message names the limit that was really tested.
    if (session_cycle_limit >= 0)
        std::printf("end of the run: cycle %" PRId64 " (--cycles)\n", session_cycle_limit);
    else
        std::printf("end of the run: frame %" PRId64 " (--frames)\n", session_frame_limit);
}

bool at_run_end() {
    // The limits are compared with the running totals, which include those of a loaded state, so
    // they have to be given as totals as well.
    return session_cycle_limit >= 0 ? debug_host.cycles() >= session_cycle_limit
                                    : debug_host.frames() >= session_frame_limit;
}

void show_position() {
    // The address comes from debug_next_pc and not from cpu.pc, so that with an interrupt due, the
    // handler's first instruction is shown, the one that will really run next.
    std::string name = dis_routine(debug_names, debug_next_pc(), DEBUG_NAME_REACH);
    std::printf("at cycle %" PRId64 ", frame %" PRId64 "%s%s\n", debug_host.cycles(), debug_host.frames(),
                name.empty() ? "" : ", in ", name.c_str());
    std::printf("  %s\n", debug_insn_line(debug_next_pc(), nullptr).c_str());
}

// Runs until stop() holds or a breakpoint is reached after the first step; says why.
template <typename Stop> void run_until(Stop stop) {
    bool first = true;
    while (true) {
        // On the first pass the breakpoint under the current instruction is passed over. Without
        // that, a run that had stopped at a breakpoint would stop there again without moving.
        if (!first && debug_at_break()) {
            debug_report_break(stdout);
            break;
        }
        // A breakpoint is tested before stop(), so when both hold at one place the breakpoint is
        // what gets reported.
        if (stop()) break;
        if (at_run_end() && !first) {
            say_run_end();
            break;
        }
        first = false;
        // With no echo the instructions run silently here, but they still go to the trace when one
        // is on.
        debug_step(nullptr);
    }
    show_position();
}

using Args = std::vector<std::string>;

bool cmd_step(const Args &a) {
    int64_t n = 1;
    // Without an argument n stays 1. "step 0" is accepted and runs nothing.
    if (a.size() > 1 && !parse_count(a[1], n)) return complain("step: not a count: " + a[1]);
    for (int64_t i = 0; i < n; i++) debug_step(stdout);
    return true;
}

bool cmd_next(const Args &) {
    DisInsn insn;
    debug_insn_line(debug_next_pc(), &insn);
    // Anything but a call is a plain step. So is a call while an interrupt is due: the step would
    // then enter the handler and run its first instruction, not the call, and the return address
    // worked out below would be wrong.
    if (!insn.call || debug_next_pc() != cpu.pc) {
        debug_step(stdout);
        return true;
    }
    // Both values are taken before the step, which changes PC and S. A three-byte JSR at f192
    // gives back = f195; the cast wraps at the top of the address space.
    const uint16_t back = uint16_t(cpu.pc + insn.length);
    const uint16_t s = cpu.s;
    debug_step(stdout);
    // Back at the byte after the call with the return address pulled: the call is done.
    run_until([&] { return cpu.pc == back && cpu.s >= s; });
    return true;
}

bool cmd_continue(const Args &) {
    // Tested here because run_until lets its first step through even at the end of the run;
    // otherwise each further continue would move one instruction past it.
    if (at_run_end()) {
        say_run_end();
        show_position();
        return true;
    }
    // The condition never holds, so only a breakpoint or the end of the run stops this.
    run_until([] { return false; });
    return true;
}

bool cmd_frame(const Args &a) {
    int64_t n = 1;
    if (a.size() > 1 && !parse_count(a[1], n)) return complain("frame: not a count: " + a[1]);
    // The target is a total, fixed before the first step. Starting in the middle of a frame,
    // "frame" runs just the rest of it; "frame 0" only shows the position.
    const int64_t target = debug_host.frames() + n;
    bool first = true;
    while (debug_host.frames() < target) {
        // As in run_until, the first step ignores a breakpoint at the current place, so that the
        // command can leave it.
        if (!first && debug_at_break()) {
            debug_report_break(stdout);
            break;
        }
        first = false;
        debug_step(nullptr);
    }
    show_position();
    return true;
}

bool cmd_break(const Args &a) {
    if (a.size() == 1) {
        debug_list_breaks(stdout);
        return true;
    }
    uint16_t address;
    if (!debug_address(a[1], address)) return complain("break: not an address or a known name: " + a[1]);
    if (!debug_add_break(address)) return complain("break: no room for more breakpoints");
    // The resolved address is printed, which shows where a name from the symbols landed.
    std::printf("break %04x\n", address);
    return true;
}

bool cmd_delete(const Args &a) {
    if (a.size() == 1) {
        debug_clear_breaks();
        std::printf("no breakpoints\n");
        return true;
    }
    uint16_t address;
    if (!debug_address(a[1], address)) return complain("delete: not an address or a known name: " + a[1]);
    if (!debug_delete_break(address)) return complain("delete: no breakpoint at " + a[1]);
    return true;
}

bool cmd_watch(const Args &a) {
    if (a.size() == 1) {
        debug_list_watches(stdout);
        return true;
    }
    DebugWatch w;
    if (!debug_parse_watch(a[1], w)) return complain("watch: not ADDR or ADDR-ADDR: " + a[1]);
    if (!debug_add_watch(w)) return complain("watch: no room for more watches");
    std::printf("watch %04x-%04x\n", w.from, w.to);
    return true;
}

bool cmd_regs(const Args &) {
    static const char kFlags[] = "EFHINZVC";
    char flags[9];
    // The letters go from bit 7 down to bit 0, with a dot for a clear flag: cc=50 has bits 6 and 4
    // set and prints as ".F.I....".
    for (int i = 0; i < 8; i++) flags[i] = (cpu.cc & (0x80 >> i)) ? kFlags[i] : '.';
    flags[8] = '\0';
    // This is the PC as the processor holds it. While an interrupt is due it differs from the
    // address show_position gives, which is already the handler's.
    std::printf("%s pc=%04x (%s) wait=%d\n", debug_regs_text().c_str(), cpu.pc, flags, cpu_wait);
    std::printf("cycle %" PRId64 " frame %" PRId64 "\n", debug_host.cycles(), debug_host.frames());
    return true;
}

bool cmd_mem(const Args &a) {
    if (a.size() < 2) return complain("mem: needs an address");
    uint16_t address;
    int64_t n = 16;
    if (!debug_address(a[1], address)) return complain("mem: not an address or a known name: " + a[1]);
    // The count is decimal, though addresses are hexadecimal. The upper limit is the whole 64K
    // address space, once round.
    if (a.size() > 2 && (!parse_count(a[2], n) || n < 1 || n > 0x10000))
        return complain("mem: not a count from 1 to 65536: " + a[2]);
    for (int64_t row = 0; row < n; row += 16) {
        std::printf("%04x:", uint16_t(address + row));
        std::string text;
        // The second bound cuts the last row short: 20 bytes print as a row of 16 and a row of 4.
        for (int64_t i = row; i < row + 16 && i < n; i++) {
            uint8_t v;
            // The cast wraps the address, so a dump from fff8 goes on at 0000. A byte that can't
            // be peeked shows as "--", with a blank in the text column to keep the later
            // characters in place.
            if (debug_peek(uint16_t(address + i), v)) {
                std::printf(" %02x", v);
                text += v >= 0x20 && v < 0x7F ? char(v) : '.';
            } else {
                std::printf(" --");
                text += ' ';
            }
        }
        std::printf("  %s\n", text.c_str());
    }
    return true;
}

bool cmd_dis(const Args &a) {
    uint16_t address = cpu.pc;
    int64_t n = 10;
    // The first argument is always taken as an address, so a count needs one before it: "dis 10"
    // lists ten instructions from 0010.
    if (a.size() > 1 && !debug_address(a[1], address)) return complain("dis: not an address or a known name: " + a[1]);
    if (a.size() > 2 && (!parse_count(a[2], n) || n < 1 || n > 10000))
        return complain("dis: not a count from 1 to 10000: " + a[2]);
    for (int64_t i = 0; i < n; i++) {
        if (const std::string *name = dis_name(debug_names, address)) std::printf("%s:\n", name->c_str());
        DisInsn insn;
        std::string line = debug_insn_line(address, &insn);
        std::printf("  %s%s\n", debug_pad(line, DEBUG_INSN_WIDTH).c_str(), insn.cycles.c_str());
        // The next address depends on the length just decoded, so a start in the middle of an
        // instruction lists whatever those bytes decode to from there.
        address = uint16_t(address + insn.length);
    }
    return true;
}

// Every setter takes 16 bits, and those of the 8-bit registers cut the value down. cmd_set checks
// bits first, so nothing is lost in the cut.
struct Register {
    const char *name;
    int bits;
    void (*set)(uint16_t);
};
const Register kRegisters[] = {
    {"a", 8, [](uint16_t v) { cpu.a = uint8_t(v); }},     {"b", 8, [](uint16_t v) { cpu.b = uint8_t(v); }},
    {"d", 16, [](uint16_t v) { set_d(v); }},               {"x", 16, [](uint16_t v) { cpu.x = v; }},
    {"y", 16, [](uint16_t v) { cpu.y = v; }},              {"u", 16, [](uint16_t v) { cpu.u = v; }},
    {"s", 16, [](uint16_t v) { cpu.s = v; }},              {"pc", 16, [](uint16_t v) { cpu.pc = v; }},
    {"dp", 8, [](uint16_t v) { cpu.dp = uint8_t(v); }},   {"cc", 8, [](uint16_t v) { cpu.cc = uint8_t(v); }},
};

bool cmd_set(const Args &a) {
    std::string assignment;
    // The words are joined again without their spaces, so "set x = c880" reads the same as "set
    // x=c880".
    for (size_t i = 1; i < a.size(); i++) assignment += a[i];
    size_t eq = assignment.find('=');
    if (eq == std::string::npos) return complain("set: not REG=VALUE: " + assignment);
    std::string reg = assignment.substr(0, eq), value = assignment.substr(eq + 1);
    // The cast matters because std::tolower is undefined for negative char values. The names in
    // the table are lower case, so "X" finds "x".
    for (char &c : reg) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const Register &r : kRegisters) {
        if (reg != r.name) continue;
        uint16_t v;
        // Values are read as addresses are: bare digits are hexadecimal, so "x=10" sets 16, and a
        // symbol's name works too. "a=1ff" is refused, being over ff.
        if (!debug_address(value, v) || (r.bits == 8 && v > 0xFF))
            return complain("set: not a " + std::to_string(r.bits) + "-bit value: " + value);
        r.set(v);
        std::printf("%s\n", debug_regs_text().c_str());
        return true;
    }
    return complain("set: no register " + reg + " (a b d x y u s pc dp cc)");
}

bool press(const Args &a, bool down) {
    // The size is tested first, so a[1] is never read when the key is missing.
    if (a.size() < 2 || !debug_host.press(a[1].c_str(), down))
        return complain(a[0] + ": name one of 1 2 3 4 left right up down");
    std::printf("%s %s\n", down ? "holding" : "released", a[1].c_str());
    return true;
}
bool cmd_hold(const Args &a) { return press(a, true); }
bool cmd_release(const Args &a) { return press(a, false); }

bool cmd_save(const Args &a) {
    if (a.size() < 2) return complain("save: needs a file name");
    FILE *f = std::fopen(a[1].c_str(), "w");
    if (!f) return complain("save: can't write " + a[1]);
    // Right after a frame ends the list is empty: the frame just drawn is the picture.
    const Vector *vectors = vector_current;
    int32_t count = vector_count;
    const char *which = "of this frame";
    if (count == 0) {
        // last_frame also redirects the vectors pointer, so the pointer and the count always
        // describe the same list.
        count = debug_host.last_frame(&vectors);
        which = "of the last drawn frame";
    }
    headless_write_svg_to(f, vectors, count);
    bool ok = std::fflush(f) == 0 && !std::ferror(f);
    // fclose stands left of && so that the file is closed even after a failed write. Its own
    // result counts too, as closing can report an error.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) return complain("save: error while writing " + a[1]);
    std::printf("saved %d vectors %s to %s\n", count, which, a[1].c_str());
    return true;
}

bool cmd_quit(const Args &) {
    session_quit = true;
    return true;
}

// Declared ahead because the table below points to cmd_help, and cmd_help in turn walks the table.
bool cmd_help(const Args &);

struct Command {
    const char *name;
    const char *alias;
    bool (*run)(const Args &args);
    const char *help;
};

// Both the lookup and the help go through the rows in order, and the first row whose name or alias
// matches wins, so a new alias must not repeat one already here.
const Command kCommands[] = {
    {"step", "s", cmd_step, "step [N]           run N instructions (1), showing each"},
    {"next", "n", cmd_next, "next               run one instruction, a JSR, BSR or LBSR with all it calls"},
    {"continue", "c", cmd_continue, "continue           run to a breakpoint or the end of the run"},
    {"frame", "f", cmd_frame, "frame [N]          run to the end of the next frame (N frames)"},
    {"break", "b", cmd_break, "break [ADDR]       stop on arriving at ADDR; alone, list the breakpoints"},
    {"delete", "d", cmd_delete, "delete [ADDR]      remove the breakpoint at ADDR, or all of them"},
    {"watch", "w", cmd_watch, "watch [A[-B]]      log every write to A (to B); alone, list the watches"},
    {"regs", "r", cmd_regs, "regs               the registers, the cycle and the frame"},
    {"mem", "m", cmd_mem, "mem ADDR [N]       N bytes from ADDR (16)"},
    {"dis", "l", cmd_dis, "dis [ADDR] [N]     N instructions from ADDR (PC, 10)"},
    {"set", nullptr, cmd_set, "set REG=VALUE      change a register: a b d x y u s pc dp cc"},
    {"hold", nullptr, cmd_hold, "hold KEY           press 1 2 3 4 left right up down (2:KEY: controller 2) until released"},
    {"release", nullptr, cmd_release, "release KEY        let go of KEY"},
    {"save", nullptr, cmd_save, "save FILE          the vectors drawn so far this frame (else the last frame), as SVG"},
    {"help", "h", cmd_help, "help               this list"},
    {"quit", "q", cmd_quit, "quit               end the session (so does the end of the input)"},
};

bool cmd_help(const Args &) {
    std::printf("Addresses: $HHHH, 0xHHHH, HHHH or a name from the symbols. Commands:\n");
    for (const Command &c : kCommands) {
        if (c.alias)
            std::printf("  %s (%s)\n", c.help, c.alias);
        else
            std::printf("  %s\n", c.help);
    }
    return true;
}

void run_line(const std::string &line) {
    std::istringstream words(line);
    Args args;
    for (std::string w; words >> w;) args.push_back(w);
    // The empty test must come first, as args[0] doesn't exist on a blank line. Lines starting
    // with # are comments for piped scripts.
    if (args.empty() || args[0][0] == '#') return;
    for (const Command &c : kCommands) {
        if (args[0] == c.name || (c.alias && args[0] == c.alias)) {
            // The result needs no handling: a command that failed has already printed its message,
            // and the session goes on.
            c.run(args);
            return;
        }
    }
    complain("unknown command \"" + args[0] + "\"; help lists the commands");
}

}  // namespace

void debug_session(const DebugOptions &, int64_t frame_limit, int64_t cycle_limit) {
    session_frame_limit = frame_limit;
    session_cycle_limit = cycle_limit;
    // The prompt appears only when a person is typing, which keeps it out of the output of piped
    // scripts.
    const bool prompt = isatty(STDIN_FILENO);
    show_position();
    std::string line;
    while (!session_quit) {
        if (prompt) std::printf("(quenrix) ");
        // Flushed before waiting for input, so that a program driving the session through pipes
        // sees all of the last command's output before it sends the next.
        std::fflush(stdout);
        if (!std::getline(std::cin, line)) break;
        run_line(line);
    }
    std::fflush(stdout);
}
