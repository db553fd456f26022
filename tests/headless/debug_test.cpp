// quenrix-headless's trace, breakpoints, watches, profile and interactive debugger,
// run as a user runs them: on the trace ROM, the probe cartridge and the built-in ROM.
#include "headless_fixture.h"

namespace {

// Both helpers load the ROM together with its symbols, so tests can write twice, done or COUNTS
// where an address is wanted, and the reports they check name places such as loop+10.
class Debug : public Headless {
protected:
    // The trace ROM with its symbols, for one burst.
    RunResult run_trace_rom(const std::string &args) const {
        // One cycle is only the least the run may do; it goes on to the end of the burst, which is
        // why the watch test can expect a write at cycle 86.
        return run(std::string("-b ") + TRACE_ROM + " -s " + TRACE_SYMBOLS + " --cycles 1 " + args);
    }
    // A session on the trace ROM, to the end of the run's default 60 frames.
    RunResult run_session(const std::string &script) const {
        return run(std::string("-b ") + TRACE_ROM + " -s " + TRACE_SYMBOLS + " --debug", &script);
    }
};

// The cycle is right-aligned in the first ten columns, and stoll skips the leading spaces: "
// 4  e004" gives 4. A line without a number there throws, which fails the test.
int64_t cycle_of(const std::string &trace_line) { return std::stoll(trace_line.substr(0, 10)); }

// Returns the first line that starts with the prefix. Callers keep the space after the word, as in
// "cycles ", so a longer word with the same beginning does not match.
std::string dump_line(const std::string &dump, const std::string &prefix) {
    for (const std::string &line : lines_of(dump))
        if (line.rfind(prefix, 0) == 0) return line;
    // With no such line, a search or comparison on the result fails, and a caller that takes
    // substr(7) of it throws, so a missing line cannot pass unnoticed.
    return "";
}

TEST_F(Debug, TraceMatchesTheGoldenFile) {
    // The program reaches its endless loop at cycle 198, so stopping at 230 covers all of it and
    // only a few turns of that loop.
    RunResult r = run_trace_rom("--trace " + file("trace").string() + " --trace-to 230c");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string trace = slurp(file("trace"));
    // QUENRIX_REGENERATE=1 rewrites the golden file on purpose, after a change of meaning.
    if (std::getenv("QUENRIX_REGENERATE")) {
        std::ofstream(TRACE_GOLDEN, std::ios::binary) << trace;
        // Skipping ends the test here, so a run that rewrote the file is reported as skipped and
        // not as a successful comparison.
        GTEST_SKIP() << "rewrote " << TRACE_GOLDEN;
    }
    EXPECT_EQ(trace, slurp(TRACE_GOLDEN)) << "the trace differs from " << TRACE_GOLDEN;
}

// A range in cycles or in frames: every line inside it, its first and last near its ends.
TEST_F(Debug, TraceRangeInCyclesAndFrames) {
    struct Case {
        const char *range;
        int64_t from, to;
    };
    // A frame is 50,000 cycles and both ends of a range are included, so "1" to "1" is one whole
    // frame. The last case has no end of its own: the run stops it, and may go up to one burst of
    // 30,000 cycles past the third frame.
    const Case cases[] = {
        {"--trace-from 1000c --trace-to 2000c", 1000, 2000},
        {"--trace-from 1 --trace-to 1", 50001, 100001},
        {"--trace-from 2f", 100001, 150001 + 30000},
    };
    for (const Case &c : cases) {
        RunResult r = run_probe(std::string("--frames 3 --trace ") + file("trace").string() + " " + c.range);
        ASSERT_EQ(r.status, 0) << c.range << ": " << r.err;
        std::vector<std::string> lines = lines_of(slurp(file("trace")));
        // Without this an empty trace would pass the loop below, and front() and back() would be
        // undefined.
        ASSERT_GT(lines.size(), 10u) << c.range;
        for (const std::string &line : lines) {
            ASSERT_GE(cycle_of(line), c.from) << c.range << ": " << line;
            ASSERT_LE(cycle_of(line), c.to) << c.range << ": " << line;
        }
        EXPECT_LT(cycle_of(lines.front()), c.from + 40) << c.range;
        // The slack is one burst plus one step. For the open range this gives 180,001 - 30,040 =
        // 149,961, so the trace must reach practically the end of the third frame.
        EXPECT_GT(cycle_of(lines.back()), c.to - 30040) << c.range;
    }
}

// Going a step at a time for the trace, the watch or the profile runs the same machine.
TEST_F(Debug, LookingInsideDoesNotChangeTheRun) {
    // This dump goes to standard output, while the runs below write theirs to a file, because a
    // watch prints its log on standard output and would mix with it.
    RunResult plain = run_probe("--frames 4 --hold 2@1-2 --dump -");
    ASSERT_EQ(plain.status, 0) << plain.err;
    // The breakpoint has to be at an address the probe does not reach: a stop would cut the run
    // short and change the dump.
    const std::string ways[] = {
        "--trace " + file("t").string(),
        "--watch c800-cbff",
        "--profile " + file("p").string(),
        "--break 7fff",
    };
    for (const std::string &way : ways) {
        RunResult r = run_probe("--frames 4 --hold 2@1-2 --dump " + file("dump").string() + " " + way);
        ASSERT_EQ(r.status, 0) << way << ": " << r.err;
        EXPECT_EQ(slurp(file("dump")), plain.out) << way;
    }
}

TEST_F(Debug, BreakStopsAtTheFirstArrivalAndDumps) {
    struct Case {
        const char *breaks;
        const char *report;  // null: no breakpoint is reached
        const char *pc;
    };
    // An address may be a name, $ or 0x with hex digits, or bare hex; the quotes keep a shell from
    // taking $F312 for a variable. In the second case the breakpoint given last wins because it is
    // reached first, at cycle 0, before any instruction has run.
    const Case cases[] = {
        {"--break Moveto_d", "break at f312 Moveto_d, cycle ", "pc=f312"},
        {"--break '$F312' --break Cold_Start", "break at f000 Cold_Start, cycle 0, frame 0", "pc=f000"},
        {"--break 0xF06C", "break at f06c Warm_Start, cycle ", "pc=f06c"},
        {"--break 7000", nullptr, nullptr},
    };
    for (const Case &c : cases) {
        RunResult r = run(std::string("--frames 3 ") + c.breaks);
        ASSERT_EQ(r.status, 0) << c.breaks << ": " << r.err;
        if (!c.report) {
            EXPECT_EQ(r.out, "") << c.breaks;
            continue;
        }
        std::vector<std::string> lines = lines_of(r.out);
        ASSERT_GT(lines.size(), 3u) << c.breaks;
        // The reports mostly end at "cycle " because only the place is fixed, not the time of
        // arrival; hence a prefix test and not equality.
        EXPECT_EQ(lines[0].rfind(c.report, 0), 0u) << lines[0];
        EXPECT_NE(dump_line(r.out, "cpu ").find(c.pc), std::string::npos) << r.out;
    }
}

TEST_F(Debug, WatchLogsEveryWriteWithItsPcAndCycle) {
    RunResult r = run_trace_rom("--watch c880-c882 --watch VIA_IER");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines;
    for (const std::string &line : lines_of(r.out))
        if (line.rfind("watch ", 0) == 0) lines.push_back(line);
    // The cycle is that of the start of the storing instruction. One turn of the loop takes 25
    // cycles, which gives 9, 34 and 59. Offsets are decimal: loop is e009, so e013 is loop+10.
    const std::vector<std::string> expected = {
        "watch c880 = 03  pc e009 loop  cycle 9",
        "watch c881 = 02  pc e009 loop  cycle 34",
        "watch c882 = 01  pc e009 loop  cycle 59",
        "watch d00e = a0  pc e013 loop+10  cycle 86",
    };
    // Comparing the whole list makes an extra or repeated report fail as well as a missing one.
    EXPECT_EQ(lines, expected) << r.out;
}

TEST_F(Debug, ProfileChargesEveryCycleToARoutine) {
    RunResult r = run_trace_rom("--profile " + file("profile").string() + " --dump -");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = lines_of(slurp(file("profile")));
    ASSERT_GT(lines.size(), 5u);
    // Skips the seven characters of "cycles "; stoll stops at the first character after the
    // digits, so the rest of the line does not matter.
    const int64_t total = std::stoll(lines[0].substr(7));
    EXPECT_EQ("cycles " + std::to_string(total), dump_line(r.out, "cycles "));
    // The table is sorted by cycles, heaviest first, and adds up to the total.
    int64_t sum = 0, last = INT64_MAX;
    std::vector<std::string> names;
    // The rows begin on the fourth line and end at the first empty one. The loop leaves i on that
    // empty line, and the checks of the per-frame part count from there.
    size_t i = 3;
    for (; i < lines.size() && !lines[i].empty(); i++) {
        std::istringstream row(lines[i]);
        int64_t cycles;
        std::string share, per_frame, steps, name;
        row >> cycles >> share >> per_frame >> steps >> name;
        EXPECT_LE(cycles, last) << lines[i];
        last = cycles;
        sum += cycles;
        names.push_back(name);
    }
    // A cycle charged to no routine, or to two, would make the sum differ from the total.
    EXPECT_EQ(sum, total);
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(names[0], "done") << "the endless loop at the end";
    for (const char *name : {"start", "loop", "twice", "irq"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    ASSERT_LT(i + 2, lines.size());
    EXPECT_EQ(lines[i + 1], "per frame");
    // The burst of 30,000 cycles ends inside the first frame of 50,000, so frame 0 holds the whole
    // total, again with the heaviest routine first.
    EXPECT_EQ(lines[i + 2].rfind("frame 0 " + std::to_string(total) + ": done ", 0), 0u) << lines[i + 2];
}

// A run from a saved state profiles only the frames it runs, numbered as the machine counts them.
TEST_F(Debug, ProfileFromALoadedStateCountsOnlyItsFrames) {
    RunResult saved = run(std::string("-b ") + TRACE_ROM + " --frames 20 --save-state " + file("state").string());
    ASSERT_EQ(saved.status, 0) << saved.err;
    RunResult r = run(std::string("-b ") + TRACE_ROM + " --load-state " + file("state").string() +
                      " --frames 2 --profile " + file("profile").string());
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = lines_of(slurp(file("profile")));
    ASSERT_FALSE(lines.empty());
    std::vector<std::string> frames;
    // The search for a space starts at index 6, where the number begins, so "frame 20 ..." is cut
    // to "frame 20".
    for (const std::string &line : lines)
        if (line.rfind("frame ", 0) == 0) frames.push_back(line.substr(0, line.find(' ', 6)));
    EXPECT_EQ(lines[0].substr(lines[0].find(" frames ")), " frames " + std::to_string(frames.size())) << lines[0];
    ASSERT_FALSE(frames.empty());
    // Three and not two, since runs go in bursts of 30,000 cycles: twenty frames end near cycle
    // 1,020,000, already inside frame 20, and two frames more can then touch 20, 21 and 22.
    EXPECT_LE(frames.size(), 3u);
    EXPECT_EQ(frames[0], "frame 20");
}

// The two lists are compared differently: out holds beginnings of lines and may leave lines out,
// while err must match exactly, so an empty err demands silence.
struct SessionCase {
    const char *what;
    std::string script;
    std::vector<std::string> out;  // lines expected in this order, among others
    std::vector<std::string> err;  // every line of standard error
};

// Lines of text that start with each of want, in order.
void expect_in_order(const std::string &text, const std::vector<std::string> &want, const char *what) {
    std::vector<std::string> lines = lines_of(text);
    size_t at = 0;
    for (const std::string &w : want) {
        while (at < lines.size() && lines[at].rfind(w, 0) != 0) at++;
        ASSERT_LT(at, lines.size()) << what << ": no line \"" << w << "\" in order in\n" << text;
        // Steps past the matched line, so one line cannot satisfy two expectations: "a=7f b=40"
        // and then "a=7f b=40 x=c883" need two lines, the reply to set and that of regs. A failed
        // assertion leaves only this helper; the calling test goes on.
        at++;
    }
}

TEST_F(Debug, InteractiveSessionsFromPipedScripts) {
    // In the second script next starts on the BSR at cycle 15 and stops at 29, after the return;
    // stopping inside twice would show cycle 22. In the first, the loop has stored 03, 02 and 01
    // from c880 on, which leaves X at c883.
    const SessionCase cases[] = {
        {"breakpoints, continue, registers, memory",
         "break twice\ncontinue\ndelete twice\nb done\nc\nset a=7f\nregs\nmem COUNTS 4\nquit\n",
         {"at cycle 0, frame 0, in start", "break e026", "break at e026 twice, cycle 22, frame 0",
          "break e024", "break at e024 done, cycle 198, frame 0", "a=7f b=40", "a=7f b=40 x=c883",
          "c880: 03 02 01 84"},
         {}},
        {"step shows each instruction, next runs a whole call",
         "step 3\ns\nnext\nn\ndis twice 2\n",
         {"         0  e000  10 ce cb ff     LDS   #$CBFF", "         4  e004", "         7  e007",
          "         9  e009  a7 80           STA   ,X+", "        15  e00b  8d 19           BSR   twice",
          "at cycle 29, frame 0, in loop+4", "        29  e00d  4a              DECA", "twice:",
          "  e026  58              ASLB"},
         {}},
        {"bad commands get one message each and the session goes on",
         "bogus\nstep x\nmem\nmem zz\nset q=1\nset a=100\nbreak nowhere\ndelete e000\nhold fire\nwatch 5-1\n"
         "frame -1\ndis e000 0\nsave\nregs\n",
         {"a=00 b=00 x=0000"},
         {"error: unknown command \"bogus\"; help lists the commands", "error: step: not a count: x",
          "error: mem: needs an address", "error: mem: not an address or a known name: zz",
          "error: set: no register q (a b d x y u s pc dp cc)", "error: set: not a 8-bit value: 100",
          "error: break: not an address or a known name: nowhere", "error: delete: no breakpoint at e000",
          "error: hold: name one of 1 2 3 4 left right up down", "error: watch: not ADDR or ADDR-ADDR: 5-1",
          "error: frame: not a count: -1", "error: dis: not a count from 1 to 10000: 0",
          "error: save: needs a file name"}},
        {"watch in a session", "watch c881\nc\n",
         {"watch c881-c881", "watch c881 = 02  pc e009 loop  cycle 34", "end of the run"},
         {}},
        {"the end of the input ends the session", "help\n",
         {"Addresses: $HHHH, 0xHHHH, HHHH or a name from the symbols. Commands:", "  step [N]"},
         {}},
    };
    for (const SessionCase &c : cases) {
        RunResult r = run_session(c.script);
        // Holds for the script of bad commands too: a mistake in a session does not change the
        // exit status.
        EXPECT_EQ(r.status, 0) << c.what << ": " << r.err;
        expect_in_order(r.out, c.out, c.what);
        EXPECT_EQ(lines_of(r.err), c.err) << c.what;
    }
}

// hold presses a button the program reads; frame runs whole frames; save writes the
// display list drawn so far.
TEST_F(Debug, SessionHoldsButtonsRunsFramesAndSaves) {
    const std::string svg = file("now.svg").string();
    const std::string mid = file("mid.svg").string();
    // Buttons read as 0 when pressed, so holding button 1 turns ff into fe at c880. A frame has to
    // run after hold and after release before memory shows the change. The 200 steps before the
    // second save carry the run into a new frame, whose unfinished list is then written.
    const std::string script = "hold 1\nframe 2\nmem c880 1\nrelease 1\nframe\nmem c880 1\nsave " + svg +
                               "\nstep 200\nsave " + mid + "\nq\n";
    RunResult r = run(std::string("-b ") + DIRECT_BOOT_BIN + " " + PROBE_BIN + " --debug", &script);
    ASSERT_EQ(r.status, 0) << r.err;
    expect_in_order(r.out,
                    {"holding 1", "at cycle ", "c880: fe", "released 1", "c880: ff",
                     "saved 10 vectors of the last drawn frame to", "saved "},
                    "hold");
    EXPECT_NE(r.out.find(" vectors of this frame to " + mid), std::string::npos) << r.out;
    // "at cycle " is 9 characters and the cycle has 6 digits, so ", frame 2" must follow 15
    // characters on. Two frames from the start end just past cycle 100,000, which fits.
    EXPECT_EQ(r.out.find(", frame 2"), r.out.find("at cycle ", r.out.find("holding 1")) + 15) << r.out;
    std::string picture = slurp(svg);
    EXPECT_EQ(picture.rfind("<?xml", 0), 0u);
    EXPECT_NE(picture.find("</svg>"), std::string::npos);
}

// A run that a breakpoint or the session's end stops inside a burst: the WAV holds
// every sample of the cycles that ran, the same as a plain run's first ones.
TEST_F(Debug, WavHoldsEveryCycleOfAStopInsideABurst) {
    struct Case {
        const char *what, *args, *script, *plain;
    };
    const std::string play = std::string("-b ") + DIRECT_BOOT_BIN + " " + PLAY_CART_BIN;
    // The plain run must get the same buttons over the same frames and last longer than the
    // stopped one, or the samples could not be compared. The session holds from frame 0, hence
    // 1@0-9.
    const Case cases[] = {
        {"a session", "--debug", "hold 1\nframe 2\nstep 500\nquit\n", "--hold 1@0-9 --frames 4"},
        // 002a: the cartridge's first pass that finds button 1 down.
        {"a breakpoint", "--hold 1@2-9 --break 002a --frames 4", nullptr, "--hold 1@2-9 --frames 4"},
    };
    for (const Case &c : cases) {
        // A named string, because run gets its address; a case without a script passes null
        // instead.
        const std::string script = c.script ? c.script : "";
        RunResult r = run(play + " " + c.args + " --dump " + file("dump").string() + " --wav " +
                              file("cut.wav").string(),
                          c.script ? &script : nullptr);
        ASSERT_EQ(r.status, 0) << c.what << ": " << r.err;
        RunResult plain = run(play + " " + c.plain + " --wav " + file("plain.wav").string());
        ASSERT_EQ(plain.status, 0) << c.what << ": " << plain.err;
        const int64_t cycles = std::stoll(dump_line(slurp(file("dump")), "cycles ").substr(7));
        // Drops the 44-byte WAV header, leaving one byte for each sample.
        const std::string cut = slurp(file("cut.wav")).substr(44), whole = slurp(file("plain.wav")).substr(44);
        // A burst of 30,000 cycles gives exactly 441 samples. Elsewhere the division rounds down:
        // 100,500 cycles give 1,477.35, so 1,477 bytes.
        EXPECT_EQ(int64_t(cut.size()), cycles * 22050 / 1500000) << c.what << ", cycle " << cycles;
        // A stop on a burst's edge would pass without testing anything, so the case insists on a
        // remainder.
        ASSERT_GT(cycles % 30000, 0) << c.what << ": the stop fell between two bursts";
        EXPECT_EQ(cut, whole.substr(0, cut.size())) << c.what;
    }
}

TEST_F(Debug, BadDebuggingOptions) {
    struct Case {
        std::string args, first_line;
    };
    const Case cases[] = {
        {"--profile", "quenrix-headless: missing value for: --profile"},
        {"--trace-from x", "quenrix-headless: not a frame (N) or cycle (Nc) count: x"},
        {"--trace-to 5k", "quenrix-headless: not a frame (N) or cycle (Nc) count: 5k"},
        {"--break nowhere", "quenrix-headless: --break: not an address or a known name: nowhere"},
        {"--watch 9-1", "quenrix-headless: --watch: not ADDR or ADDR-ADDR: 9-1"},
        {"-s /nonexistent/x.sym --break 0", "quenrix-headless: can't read /nonexistent/x.sym"},
    };
    for (const Case &c : cases) {
        const fs::path trace = file("trace");
        // The case's arguments come last, so that a bare --profile really has nothing after it to
        // take as its value. The trace is asked for first, to show that a later bad option still
        // prevents it from being written.
        RunResult r = run("--trace-from 0 --trace " + trace.string() + " " + c.args);
        EXPECT_EQ(r.status, 1) << c.args;
        // at() throws when standard error is empty, where [] would be undefined.
        EXPECT_EQ(lines_of(r.err).at(0), c.first_line) << c.args;
        EXPECT_NE(r.err.find("Usage: quenrix-headless"), std::string::npos) << c.args << ": no usage";
        EXPECT_FALSE(fs::exists(trace)) << c.args << ": wrote the trace";
    }
}

// A published cartridge, when the shared ones are there: its calls into the system
// ROM show by name in the profile, and a breakpoint on one of them stops the run.
TEST_F(Debug, SharedCartridgeByTheRomsNames) {
    const fs::path cart = fs::path(CARTS_DIR) / "vecpong.bin";
    if (!fs::exists(cart)) GTEST_SKIP() << "no " << cart;
    RunResult r = run(cart.string() + " --frames 100 --profile " + file("profile").string() + " -s " + ROM_SYMBOLS);
    ASSERT_EQ(r.status, 0) << r.err;
    std::string profile = slurp(file("profile"));
    // The spaces around the name make it match as a whole word in the table, not as part of a
    // longer name.
    for (const char *name : {"Wait_Recal", "Print_Str", "Cold_Start"})
        EXPECT_NE(profile.find(std::string("  ") + name + " "), std::string::npos) << name << "\n" << profile;
    EXPECT_EQ(profile.find(".loop "), std::string::npos) << "local labels are parts of their routine";
    // The title screen reads the buttons too, but only the cartridge waits with Wait_Recal.
    r = run(cart.string() + " --frames 100 --break Wait_Recal");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("break at f192 Wait_Recal, cycle ", 0), 0u) << r.out;
    // This still looks at the first run's profile, the one made with the ROM's symbols; the second
    // run wrote none.
    EXPECT_EQ(profile.find("page_e"), std::string::npos) << "the ROM's own symbols name its code";
}

}  // namespace
