// machine_run lets stretches of cycles in which nothing happens pass in one go, and
// lets the processor read plain memory without calling the bus hooks. Here the same
// programs run through machine_run and through a loop that steps every cycle, with
// hooks of the test's own so that the processor calls them for every access; the
// whole machine and every drawn frame must come out the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "cpu/cpu.h"
#include "cpu/fault.h"
#include "data/builtin_rom.h"
#include "machine/beam.h"
#include "machine/console.h"
#include "machine/psg.h"
#include "machine/state.h"
#include "machine/vector.h"
#include "machine/via.h"

namespace {

// The board's run loop in its plain form: each instruction, then each of its cycles.
void reference_run(int32_t cycles) {
    int32_t budget = cycles;
    while (budget > 0) {
        const int n = cpu_step(via.ifr & IFR_IRQ, 0);
        for (int i = 0; i < n; i++) machine_cycle();
        budget -= n;
        frame_countdown -= n;
        if (frame_countdown < 0) {
            frame_countdown += FRAME_CYCLES;
            if (machine_render_hook) machine_render_hook();
            vector_frame_end();
        }
    }
}

uint8_t reference_read(uint16_t address) { return machine_read(address); }
void reference_write(uint16_t address, uint8_t value) { machine_write(address, value); }

struct Snapshot;
Snapshot snapshot();
std::vector<Snapshot> frames;  // the machine at each frame boundary, its list included
void capture_frame();

bool same(const Vector &a, const Vector &b) {
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 && a.intensity == b.intensity;
}

// What the machine holds between two calls of machine_run, apart from the ROMs and
// the vector hash.
struct Snapshot {
    CpuState cpu;
    int cpu_wait;
    ViaState via;
    BeamState beam;
    uint8_t ram[RAM_SIZE];
    uint8_t psg[PSG_REGISTERS];
    int psg_select;
    int32_t frame_countdown;
    int list;  // which of the two arrays is being filled
    std::vector<Vector> vectors;
};

Snapshot snapshot() {
    Snapshot s;
    s.cpu = cpu;
    s.cpu_wait = cpu_wait;
    s.via = via;
    s.beam = beam;
    std::memcpy(s.ram, ram, sizeof ram);
    for (int r = 0; r < PSG_REGISTERS; r++) s.psg[r] = psg_get(r);
    s.psg_select = psg_select;
    s.frame_countdown = frame_countdown;
    s.list = vector_current == vector_lists[0] ? 0 : 1;
    s.vectors.assign(vector_current, vector_current + vector_count);
    return s;
}

void capture_frame() { frames.push_back(snapshot()); }

void note(std::string &out, const char *name, long want, long got) {
    if (want == got) return;
    char line[128];
    std::snprintf(line, sizeof line, " %s: expected %ld, got %ld;", name, want, got);
    out += line;
}

// Every field that differs, with the reference's value first.
std::string differences(const Snapshot &want, const Snapshot &got) {
    std::string out;
    const CpuState &a = want.cpu, &b = got.cpu;
    note(out, "A", a.a, b.a);
    note(out, "B", a.b, b.b);
    note(out, "X", a.x, b.x);
    note(out, "Y", a.y, b.y);
    note(out, "U", a.u, b.u);
    note(out, "S", a.s, b.s);
    note(out, "PC", a.pc, b.pc);
    note(out, "DP", a.dp, b.dp);
    note(out, "CC", a.cc, b.cc);
    note(out, "cpu_wait", want.cpu_wait, got.cpu_wait);
    const ViaState &v = want.via, &w = got.via;
    note(out, "orb", v.orb, w.orb);
    note(out, "ora", v.ora, w.ora);
    note(out, "ddrb", v.ddrb, w.ddrb);
    note(out, "ddra", v.ddra, w.ddra);
    note(out, "t1_counter", v.t1_counter, w.t1_counter);
    note(out, "t1_latch_lo", v.t1_latch_lo, w.t1_latch_lo);
    note(out, "t1_latch_hi", v.t1_latch_hi, w.t1_latch_hi);
    note(out, "t1_running", v.t1_running, w.t1_running);
    note(out, "t1_armed", v.t1_armed, w.t1_armed);
    note(out, "t1_pb7", v.t1_pb7, w.t1_pb7);
    note(out, "t2_counter", v.t2_counter, w.t2_counter);
    note(out, "t2_latch_lo", v.t2_latch_lo, w.t2_latch_lo);
    note(out, "t2_running", v.t2_running, w.t2_running);
    note(out, "t2_armed", v.t2_armed, w.t2_armed);
    note(out, "sr", v.sr, w.sr);
    note(out, "sr_bits", v.sr_bits, w.sr_bits);
    note(out, "sr_divider", v.sr_divider, w.sr_divider);
    note(out, "sr_phase", v.sr_phase, w.sr_phase);
    note(out, "sr_out", v.sr_out, w.sr_out);
    note(out, "acr", v.acr, w.acr);
    note(out, "pcr", v.pcr, w.pcr);
    note(out, "ifr", v.ifr, w.ifr);
    note(out, "ier", v.ier, w.ier);
    note(out, "ca2", v.ca2, w.ca2);
    note(out, "cb2", v.cb2, w.cb2);
    const BeamState &p = want.beam, &q = got.beam;
    note(out, "dac", p.dac, q.dac);
    note(out, "y_hold", p.y_hold, q.y_hold);
    note(out, "offset_hold", p.offset_hold, q.offset_hold);
    note(out, "brightness", p.brightness, q.brightness);
    note(out, "compare_input", p.compare_input, q.compare_input);
    note(out, "compare_bit", p.compare_bit, q.compare_bit);
    note(out, "x_rate", p.x_rate, q.x_rate);
    note(out, "y_rate", p.y_rate, q.y_rate);
    note(out, "x", p.x, q.x);
    note(out, "y", p.y, q.y);
    note(out, "seg_open", p.seg_open, q.seg_open);
    if (p.seg_open && q.seg_open) {
        note(out, "seg_x0", p.seg_x0, q.seg_x0);
        note(out, "seg_y0", p.seg_y0, q.seg_y0);
        note(out, "seg_x1", p.seg_x1, q.seg_x1);
        note(out, "seg_y1", p.seg_y1, q.seg_y1);
        note(out, "seg_dx", p.seg_dx, q.seg_dx);
        note(out, "seg_dy", p.seg_dy, q.seg_dy);
        note(out, "seg_brightness", p.seg_brightness, q.seg_brightness);
    }
    for (int i = 0; i < RAM_SIZE; i++) {
        if (want.ram[i] == got.ram[i]) continue;
        char name[32];
        std::snprintf(name, sizeof name, "ram[%03x]", i);
        note(out, name, want.ram[i], got.ram[i]);
        break;
    }
    for (int r = 0; r < PSG_REGISTERS; r++) {
        char name[32];
        std::snprintf(name, sizeof name, "psg[%d]", r);
        note(out, name, want.psg[r], got.psg[r]);
    }
    note(out, "psg_select", want.psg_select, got.psg_select);
    note(out, "frame_countdown", want.frame_countdown, got.frame_countdown);
    note(out, "list", want.list, got.list);
    note(out, "vector_count", long(want.vectors.size()), long(got.vectors.size()));
    for (size_t i = 0; i < want.vectors.size() && i < got.vectors.size(); i++) {
        if (same(want.vectors[i], got.vectors[i])) continue;
        char name[32];
        std::snprintf(name, sizeof name, "vector %zu x1", i);
        note(out, name, want.vectors[i].x1, got.vectors[i].x1);
        out += " (a vector differs)";
        break;
    }
    return out;
}

// The start of a run, including what a snapshot leaves out, so that the second run
// begins exactly where the first did.
struct Start {
    Snapshot state;
    uint8_t joy[4];
    std::vector<Vector> lists;
    std::vector<int32_t> hash;
};

Start save_start() {
    Start s;
    s.state = snapshot();
    std::memcpy(s.joy, joy_axis, sizeof s.joy);
    s.lists.assign(&vector_lists[0][0], &vector_lists[0][0] + 2 * VECTOR_CAPACITY);
    s.hash.assign(vector_hash, vector_hash + VECTOR_HASH_SIZE);
    return s;
}

void restore_start(const Start &s) {
    cpu = s.state.cpu;
    cpu_wait = s.state.cpu_wait;
    via = s.state.via;
    beam = s.state.beam;
    std::memcpy(ram, s.state.ram, sizeof ram);
    for (int r = 0; r < PSG_REGISTERS; r++) psg_set(r, s.state.psg[r]);
    psg_select = s.state.psg_select;
    frame_countdown = s.state.frame_countdown;
    std::memcpy(joy_axis, s.joy, sizeof s.joy);
    std::copy(s.lists.begin(), s.lists.end(), &vector_lists[0][0]);
    std::copy(s.hash.begin(), s.hash.end(), vector_hash);
    vector_current = vector_lists[s.state.list];
    vector_count = static_cast<int32_t>(s.state.vectors.size());
}

struct Trace {
    std::vector<Snapshot> checkpoints;  // after each call
    std::vector<Snapshot> frames;       // at each frame boundary
};

Trace run_calls(void (*run)(int32_t), const std::vector<int32_t> &budgets) {
    Trace t;
    frames.clear();
    machine_render_hook = capture_frame;
    for (int32_t budget : budgets) {
        run(budget);
        t.checkpoints.push_back(snapshot());
    }
    machine_render_hook = nullptr;
    t.frames = frames;
    return t;
}

// Runs the machine as it stands through machine_run, then from the same start
// through the reference, and compares them call by call and frame by frame. The
// machine must have just been reset, so that the processor's shortcut is in place.
void expect_same_runs(const std::string &what, const std::vector<int32_t> &budgets) {
    const Start start = save_start();
    ASSERT_EQ(bus_read, &machine_read) << what;
    const Trace got = run_calls(machine_run, budgets);
    EXPECT_NE(cpu_pages.read[0xE0], nullptr) << what << ": the shortcut to plain memory was not in use";

    restore_start(start);
    bus_read = reference_read;
    bus_write = reference_write;
    const Trace want = run_calls(reference_run, budgets);

    for (size_t i = 0; i < want.checkpoints.size(); i++) {
        const std::string diff = differences(want.checkpoints[i], got.checkpoints[i]);
        ASSERT_TRUE(diff.empty()) << what << ", after call " << i << " (budget " << budgets[i] << "):" << diff;
    }
    ASSERT_EQ(want.frames.size(), got.frames.size()) << what << ": frames drawn";
    for (size_t f = 0; f < want.frames.size(); f++) {
        ASSERT_EQ(want.frames[f].vectors.size(), got.frames[f].vectors.size()) << what << ": vectors in frame " << f;
        for (size_t i = 0; i < want.frames[f].vectors.size(); i++) {
            const Vector &a = want.frames[f].vectors[i], &b = got.frames[f].vectors[i];
            ASSERT_TRUE(same(a, b)) << what << ": frame " << f << " vector " << i << ": expected (" << a.x0
                                    << "," << a.y0 << ")-(" << a.x1 << "," << a.y1 << ") " << int(a.intensity)
                                    << ", got (" << b.x0 << "," << b.y0 << ")-(" << b.x1 << "," << b.y1 << ") "
                                    << int(b.intensity);
        }
        const std::string diff = differences(want.frames[f], got.frames[f]);
        ASSERT_TRUE(diff.empty()) << what << ", at frame boundary " << f << ":" << diff;
    }
}

// Budgets: single steps, or a mix of sizes up to a burst, totalling at least `cycles`.
std::vector<int32_t> single_steps(int count) { return std::vector<int32_t>(count, 1); }

std::vector<int32_t> mixed_budgets(std::mt19937 &rng, int32_t cycles) {
    static const int32_t sizes[] = {1, 2, 3, 7, 19, 50, 333, 1000, 5000, BURST_CYCLES};
    std::vector<int32_t> budgets;
    for (int32_t total = 0; total < cycles;) {
        const int32_t b = sizes[rng() % std::size(sizes)];
        budgets.push_back(b);
        total += b;
    }
    return budgets;
}

// What the program writers share: the random source, the place being written, blank
// images to write into, and the vectors of a handler at HANDLER and a start at 0.
class ProgramBase {
protected:
    static constexpr uint16_t HANDLER = 0x7000;
    std::mt19937 rng;
    int at = 0;

    explicit ProgramBase(uint32_t seed) : rng(seed) {}
    void blank() {
        std::memset(cartridge_rom, 0x12, sizeof cartridge_rom);  // NOP
        std::memset(system_rom, 0xFF, sizeof system_rom);
        at = 0;
    }
    void vectors() {
        system_rom[0x1FF8] = HANDLER >> 8;
        system_rom[0x1FF9] = HANDLER & 0xFF;
        system_rom[0x1FFE] = 0x00;
        system_rom[0x1FFF] = 0x00;
    }
    void emit(std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes) cartridge_rom[at++] = b;
    }
    int pick(int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); }
};

// A random console program that works the VIA: register writes with values that
// matter (short timers, every shift mode, pulse and handshake lines, interrupts),
// reads kept in RAM, polls of the interrupt flags, delay loops, and now and then
// interrupts enabled or a SYNC. It starts again from the top when it ends.
class ProgramWriter : ProgramBase {
public:
    explicit ProgramWriter(uint32_t seed) : ProgramBase(seed) {}

    void write() {
        blank();
        emit({0x10, 0xCE, 0xCB, 0xF0});  // LDS #$CBF0
        emit({0x86, 0xD0, 0x1F, 0x8B});  // LDA #$D0; TFR A,DP
        for (int i = 0; i < 300; i++) action();
        emit({0x7E, 0x00, 0x00});  // JMP $0000
        // IRQ handler: stop both timers, clear every flag.
        at = HANDLER;
        emit({0xB6, 0xD0, 0x04, 0xB6, 0xD0, 0x08, 0x86, 0x7F, 0xB7, 0xD0, 0x0D, 0x3B});
        vectors();
    }

private:
    uint8_t byte() { return static_cast<uint8_t>(rng()); }

    uint8_t value_for(int reg) {
        // Mostly with ZERO off, so that the beam wanders out of the area and back.
        static const uint8_t pcr_values[] = {0xCC, 0xCE, 0xEE, 0xAA, 0x88, 0xAE, 0xEA, 0x8C,
                                             0xA8, 0x00, 0xCE, 0xEE, 0xEE, 0xAE, 0x8E, 0xEE};
        switch (reg) {
        case VIA_T1CL:
        case VIA_T1LL:
        case VIA_T2CL: return pick(10) < 7 ? static_cast<uint8_t>(pick(60)) : byte();
        case VIA_T1CH:
        case VIA_T1LH:
        case VIA_T2CH: return pick(10) < 5 ? 0 : (pick(2) ? static_cast<uint8_t>(1 + pick(3)) : byte());
        case VIA_PCR: return pcr_values[pick(std::size(pcr_values))];
        default: return byte();
        }
    }

    // A VIA register: one of its 128 images in 0xD000-0xD7FF, or for writes now and
    // then 0xD800-0xDFFF, where RAM is written too.
    uint16_t via_address(int reg, bool write) {
        const int base = write && pick(10) == 0 ? 0xD800 : 0xD000;
        return static_cast<uint16_t>(base + reg + 16 * pick(128));
    }

    void action() {
        const int kind = pick(100);
        if (kind < 45) {
            const int reg = pick(16);
            const uint16_t a = via_address(reg, true);
            emit({0x86, value_for(reg), 0xB7, uint8_t(a >> 8), uint8_t(a)});  // LDA #v; STA a
        } else if (kind < 50) {
            emit({0xCC, value_for(VIA_T1CL), value_for(VIA_T1CH), 0xFD, 0xD0, 0x04});  // LDD #v; STD T1C-L
        } else if (kind < 65) {
            // The counters' bytes twice as often as the other registers.
            const int reg = pick(2) ? pick(16) : VIA_T1CL + pick(6);
            const uint16_t a = via_address(reg, false);
            emit({0xB6, uint8_t(a >> 8), uint8_t(a), 0xB7, 0xC8, uint8_t(pick(256))});  // LDA a; STA $C8xx
        } else if (kind < 70) {
            emit({0x96, uint8_t(pick(16)), 0x97, uint8_t(pick(16))});  // LDA <r; STA <r
        } else if (kind < 78) {
            emit({0xC6, uint8_t(1 + pick(40)), 0x5A, 0x26, 0xFD});  // LDB #k; DECB; BNE *-1
        } else if (kind < 82) {
            // Up to 10,000 cycles: LDA #j; LDB #255; DECB; BNE *-1; DECA; BNE back.
            emit({0x86, uint8_t(1 + pick(8)), 0xC6, 0xFF, 0x5A, 0x26, 0xFD, 0x4A, 0x26, 0xF8});
        } else if (kind < 92) {
            // Wait a while for timer 1 or 2: LDB #k; LDA IFR; ANDA #$60; BNE out; DECB; BNE back.
            emit({0xC6, uint8_t(1 + pick(100)), 0xB6, 0xD0, 0x0D, 0x84, 0x60, 0x26, 0x03, 0x5A, 0x26, 0xF6});
        } else if (kind < 93) {
            // Poll until a flag rises, changing nothing on the way round:
            // LDA IFR; ANDA #m; BEQ back.
            static const uint8_t masks[] = {0x20, 0x40, 0x60, 0x04, 0xFF};
            emit({0xB6, 0xD0, 0x0D, 0x84, masks[pick(std::size(masks))], 0x27, 0xF9});
        } else if (kind < 94) {
            // The same with a write on every round, of port A with its handshake, port B
            // or T1C-H: STA r; LDB IFR; ANDB #$60; BEQ back.
            static const uint8_t regs[] = {VIA_ORA, VIA_ORB, VIA_T1CH};
            emit({0xB7, 0xD0, regs[pick(std::size(regs))], 0xF6, 0xD0, 0x0D, 0xC4, 0x60, 0x27, 0xF6});
        } else if (kind < 95) {
            // Poll a counter until its high byte is 0: LDA T1C-H or T2C-H; BNE back.
            emit({0xB6, 0xD0, uint8_t(pick(2) ? VIA_T1CH : VIA_T2CH), 0x26, 0xFB});
        } else if (kind < 96) {
            emit({0x3D});  // MUL: 11 cycles
        } else if (kind < 97) {
            emit({0x1C, 0xEF});  // ANDCC #$EF: interrupts on
        } else if (kind < 99) {
            emit({0x1A, 0x10});  // ORCC #$10: interrupts off
        } else {
            emit({0x13});  // SYNC
        }
    }
};

// Each seed's program from its start in single steps, then in mixed budgets.
struct RandomRuns {
    const char *name;
    uint32_t seeds, budget_seed;
    int steps;
    int32_t cycles;
};

template <class Writer> void expect_same_random_programs(const RandomRuns &r) {
    for (uint32_t seed = 1; seed <= r.seeds; seed++) {
        std::mt19937 rng(seed * r.budget_seed);
        const std::string what = r.name + std::to_string(seed);
        Writer(seed).write();

        machine_reset();
        expect_same_runs(what + " in single steps", single_steps(r.steps));
        machine_reset();
        expect_same_runs(what + " in mixed budgets", mixed_budgets(rng, r.cycles));
    }
}

TEST(SchedulerReference, RandomProgramsThatWorkTheVia) {
    expect_same_random_programs<ProgramWriter>({"program ", 24, 7919, 4000, 400000});
}

// A random program around the shift register and the interrupt flags: every shift
// mode with T2L-L at its ends, transfers started by writes and reads, IER and IFR
// written while a transfer runs, IFR read a varying number of cycles after the start,
// pure polls that wait for the flag to rise unseen, timer 2 stopped and restarted,
// pulse and handshake lines, several registers at one access time, and interrupts
// taken by a handler that may start a new transfer.
class ShiftProgramWriter : ProgramBase {
public:
    explicit ShiftProgramWriter(uint32_t seed) : ProgramBase(seed) {}

    void write() {
        blank();
        emit({0x10, 0xCE, 0xCB, 0xF0});  // LDS #$CBF0
        emit({0x86, 0xEE, 0xB7, 0xD0, 0x0C});  // PCR: ZERO off, so that BLANK draws
        emit({0x86, 0x01, 0xB7, 0xD0, 0x00});  // ORB: RAMP on
        for (int i = 0; i < 250; i++) action();
        emit({0x1A, 0x10, 0x7E, 0x00, 0x00});  // ORCC #$10; JMP $0000
        // IRQ handler: IFR to RAM, every flag cleared, now and then a new transfer.
        at = HANDLER;
        emit({0xB6, 0xD0, 0x0D, 0xB7, 0xC8, 0xF0, 0x86, 0x7F, 0xB7, 0xD0, 0x0D});
        if (pick(2)) emit({0x86, sr_value(), 0xB7, 0xD0, 0x0A});
        emit({0x3B});
        vectors();
    }

private:
    bool masked = true;  // the I flag where the next action starts, as far as the program shows

    template <size_t N> uint8_t one_of(const uint8_t (&values)[N]) { return values[pick(N)]; }

    uint8_t sr_value() {
        static const uint8_t values[] = {0x00, 0xFF, 0xAA, 0x0F, 0x80, 0x01};
        return pick(4) ? one_of(values) : static_cast<uint8_t>(rng());
    }
    uint8_t t2_low() {
        static const uint8_t values[] = {0, 0, 1, 2, 3, 7, 254, 255, 255};
        return pick(5) ? one_of(values) : static_cast<uint8_t>(rng());
    }
    void store(uint8_t value, int reg) { emit({0x86, value, 0xB7, 0xD0, uint8_t(reg)}); }  // LDA #v; STA reg
    void to_ram(int reg) { emit({0xB6, 0xD0, uint8_t(reg), 0xB7, 0xC8, uint8_t(pick(240))}); }
    // 0 to 8 instructions of 2 or 3 cycles, so that what follows lands on every cycle.
    void filler() {
        for (int n = pick(9); n > 0; n--) emit({uint8_t(pick(2) ? 0x12 : 0x3A)});  // NOP, ABX
    }

    void action() {
        const int kind = pick(106);
        if (kind < 12) {
            // ACR: a shift mode, now and then timer 1 free-running or driving PB7.
            const uint8_t timers = pick(3) ? 0 : static_cast<uint8_t>(rng() & 0xC0);
            store(static_cast<uint8_t>(timers | pick(8) << 2), VIA_ACR);
        } else if (kind < 20) {
            store(t2_low(), VIA_T2CL);
        } else if (kind < 30) {
            store(sr_value(), VIA_SR);
        } else if (kind < 34) {
            to_ram(VIA_SR);  // a read starts a transfer too
        } else if (kind < 42) {
            static const uint8_t values[] = {0x84, 0x04, 0xA0, 0x20, 0xC0, 0x40, 0xE4, 0x7F, 0x80};
            store(one_of(values), VIA_IER);
        } else if (kind < 47) {
            static const uint8_t values[] = {0x04, 0x20, 0x40, 0x7F};
            store(one_of(values), VIA_IFR);
        } else if (kind < 62) {
            filler();
            to_ram(VIA_IFR);
        } else if (kind < 66) {
            static const uint8_t regs[] = {VIA_T2CL, VIA_T2CH, VIA_T1CL, VIA_T1CH};
            to_ram(one_of(regs));  // T2C-L and T1C-L stop their timers
        } else if (kind < 71) {
            store(pick(2) ? 0 : static_cast<uint8_t>(pick(3)), VIA_T2CH);  // timer 2 restarted
        } else if (kind < 75) {
            emit({0xCC, uint8_t(pick(80)), 0x00, 0xFD, 0xD0, 0x04});  // LDD #v; STD T1C-L
        } else if (kind < 80) {
            // PCR: CA2 and CB2 each pulsing, handshaking, low or high.
            static const uint8_t lines[] = {0x8, 0xA, 0xA, 0xC, 0xE};
            store(static_cast<uint8_t>(lines[pick(5)] << 4 | lines[pick(5)]), VIA_PCR);
        } else if (kind < 86) {
            static const uint8_t regs[] = {VIA_ORA, VIA_ORB, VIA_ORA_NH};
            const int reg = one_of(regs);
            store(reg == VIA_ORB ? static_cast<uint8_t>(rng() & 0x81) : static_cast<uint8_t>(rng()), reg);
        } else if (kind < 90) {
            // A transfer that raises its flag, then a loop that changes nothing until it has.
            static const uint8_t modes[] = {SR_IN_T2, SR_IN_CLOCK, SR_OUT_T2, SR_OUT_CLOCK};
            store(static_cast<uint8_t>(one_of(modes) << 2), VIA_ACR);
            store(sr_value(), VIA_SR);
            filler();
            if (masked) emit({0xB6, 0xD0, 0x0D, 0x84, 0x04, 0x27, 0xF9});  // LDA IFR; ANDA #4; BEQ back
        } else if (kind < 94) {
            emit({0xC6, uint8_t(1 + pick(30)), 0x5A, 0x26, 0xFD});  // LDB #k; DECB; BNE *-1
        } else if (kind < 96) {
            emit({0x1C, 0xEF});  // ANDCC #$EF
            masked = false;
        } else if (kind < 98) {
            emit({0x1A, 0x10});  // ORCC #$10
            masked = true;
        } else if (kind < 99) {
            emit({0x3C, 0xEF});  // CWAI #$EF: the handler returns with interrupts on
            masked = false;
        } else if (kind < 100) {
            emit({0x13});  // SYNC
        } else if (kind < 104) {
            // Two registers in one access time: LDD or STD across a pair.
            static const uint8_t firsts[] = {VIA_T1CL, VIA_T2CL, VIA_T2CH, VIA_SR, VIA_ACR, VIA_PCR, VIA_IFR, VIA_IER};
            const uint8_t first = one_of(firsts);
            if (pick(2)) {
                emit({0xFC, 0xD0, first, 0xFD, 0xC8, uint8_t(pick(240))});  // LDD reg; STD $C8xx
            } else {
                emit({0xCC, sr_value(), static_cast<uint8_t>(rng() & 0x9C)});
                emit({0xFD, 0xD0, first});  // LDD #v; STD reg
            }
        } else {
            // PSHU A,B,X from U = D00F: ACR, PCR, IFR and IER written at one time.
            static const uint8_t acr[] = {0x04, 0x08, 0x14, 0x18, 0x10, 0x00};
            emit({0xCE, 0xD0, 0x0F, 0x86, one_of(acr), 0xC6, 0xEE, 0x8E, 0x7F, uint8_t(0x04 | (rng() & 0x80)),
                  0x36, 0x16});
        }
    }
};

TEST(SchedulerReference, RandomProgramsThatWorkTheShiftRegister) {
    expect_same_random_programs<ShiftProgramWriter>({"shift program ", 40, 104729, 3000, 300000});
}

// A state saved between two calls, wherever the chips' quiet stretches and the
// processor's run stood, and loaded into a board whose own bookkeeping stands
// elsewhere: the runs that follow match the plain loop's from the loaded state.
TEST(SchedulerReference, StatesLoadedMidStretchRunOnAsThePlainLoop) {
    const int32_t cuts[] = {1, 7, 333, 4999, 30001, 49999, 123457};
    for (uint32_t seed = 1; seed <= 8; seed++) {
        ShiftProgramWriter(seed).write();
        for (int32_t cut : cuts) {
            const std::string what = "shift program " + std::to_string(seed) + " cut at " + std::to_string(cut);
            std::mt19937 rng(seed + uint32_t(cut));
            machine_reset();
            machine_run(cut);
            std::vector<uint8_t> state(state_size());
            state_save(state.data());
            // Another point of the same program, reached in other steps.
            machine_reset();
            for (int i = 0; i < 5; i++) machine_run(int32_t(rng() % 20000) + 1);
            ASSERT_EQ(state_load(state.data(), state.size()), STATE_OK) << what;
            expect_same_runs(what, mixed_budgets(rng, 150000));
        }
    }
}

// Programs for the long stretches that random programs rarely reach: whole wraps of a
// counter, a late free-running expiry, the beam at its saturation limit.
struct DirectedCase {
    const char *what;
    std::vector<uint8_t> program;  // at 0x0000; the reset vector points there
    int32_t cycles;
};

const DirectedCase kDirected[] = {
    {"timer 1 made free-running after its one-shot interrupt expires 65,536 cycles later",
     {0x86, 0x00, 0xB7, 0xD0, 0x0B,                    // ACR one-shot
      0xCC, 0x10, 0x00, 0xFD, 0xD0, 0x04,              // T1 = 0x0010
      0xC6, 0x20, 0x5A, 0x26, 0xFD,                    // wait for the interrupt
      0x86, 0x40, 0xB7, 0xD0, 0x0B,                    // ACR free-running
      0x86, 0x40, 0xC6, 0xFF, 0x5A, 0x26, 0xFD, 0x4A, 0x26, 0xF8,  // about 82,000 cycles
      0xB6, 0xD0, 0x0D, 0xB7, 0xC8, 0x00,              // IFR to RAM
      0xB6, 0xD0, 0x05, 0xB7, 0xC8, 0x01,              // T1C-H to RAM
      0x7E, 0x00, 0x00},
     1000000},
    {"a one-shot counter wraps three times without an access",
     {0x86, 0x00, 0xB7, 0xD0, 0x0B,
      0xCC, 0x10, 0x00, 0xFD, 0xD0, 0x04,
      0x86, 0xA0, 0xC6, 0xFF, 0x5A, 0x26, 0xFD, 0x4A, 0x26, 0xF8,  // about 205,000 cycles
      0xB6, 0xD0, 0x05, 0xB7, 0xC8, 0x00,              // T1C-H, then T1C-L, to RAM
      0xB6, 0xD0, 0x04, 0xB7, 0xC8, 0x01,
      0x7E, 0x00, 0x00},
     1000000},
    {"a polling loop that restarts timer 1 on every round never sees it expire",
     {0x86, 0x00, 0xB7, 0xD0, 0x0B,                    // ACR one-shot
      0x86, 0xFF, 0xB7, 0xD0, 0x04,                    // T1L-L
      0x86, 0x01,                                      // T1 = 0x01FF on every round:
      0xB7, 0xD0, 0x05, 0xF6, 0xD0, 0x0D, 0xC4, 0x40, 0x27, 0xF6},  // STA T1C-H; until IFR bit 6
     300000},
    {"a polling loop that pulses BLANK on every round cuts the line it draws",
     {0x86, 0xAE, 0xB7, 0xD0, 0x0C,                    // PCR: CB2 pulses, ZERO off
      0x86, 0x70, 0xB7, 0xD0, 0x0F,                    // DAC: to the right
      0x86, 0x01,                                      // ORB: holds kept, RAMP on
      0xB7, 0xD0, 0x00, 0xF6, 0xD0, 0x0D, 0xC4, 0x40, 0x27, 0xF6},  // STA ORB; until IFR bit 6
     300000},
    {"a loop that counts in RAM, its registers the same on every round",
     {0x7C, 0xC8, 0x00, 0x20, 0xFB},                  // INC $C800; BRA back
     300000},
    {"shifts under timer 2 with its low latch 0 and 3, out, free-running out and in, the beam lit",
     {0x86, 0xEE, 0xB7, 0xD0, 0x0C,                    // PCR: ZERO off
      0x86, 0x40, 0xB7, 0xD0, 0x0F,                    // DAC: to the right
      0x86, 0x01, 0xB7, 0xD0, 0x00,                    // ORB: holds kept, RAMP on
      0x86, 0x14, 0xB7, 0xD0, 0x0B,                    // ACR: shift out under timer 2 (0x0014)
      0x86, 0x00, 0xB7, 0xD0, 0x08,                    // T2L-L 0: an edge every 2 cycles
      0x86, 0xA5, 0xB7, 0xD0, 0x0A,                    // SR: BLANK follows the pattern
      0xC6, 0x0A, 0x5A, 0x26, 0xFD,
      0x86, 0x03, 0xB7, 0xD0, 0x08,                    // T2L-L 3: an edge every 8 cycles
      0x86, 0x3C, 0xB7, 0xD0, 0x0A,
      0xC6, 0x20, 0x5A, 0x26, 0xFD,
      0x86, 0x10, 0xB7, 0xD0, 0x0B,                    // ACR: free-running shift out
      0x86, 0x81, 0xB7, 0xD0, 0x0A,
      0xC6, 0x40, 0x5A, 0x26, 0xFD,
      0x86, 0x04, 0xB7, 0xD0, 0x0B,                    // ACR: shift in under timer 2
      0xB7, 0xD0, 0x0A,
      0xC6, 0x30, 0x5A, 0x26, 0xFD,
      0x86, 0xCC, 0xB7, 0xD0, 0x0C,                    // ZERO on, beam off, then again
      0x86, 0xEE, 0xB7, 0xD0, 0x0C,
      0x7E, 0x00, 0x0F},                               // JMP to the ACR write
     400000},
    {"the shift register's flag rising with its interrupt off, polled, enabled, cleared, the mode changed mid-transfer",
     {0x86, 0xEE, 0xB7, 0xD0, 0x0C,                    // PCR: ZERO off
      0x86, 0x40, 0xB7, 0xD0, 0x0F,                    // DAC: to the right
      0x86, 0x01, 0xB7, 0xD0, 0x00,                    // ORB: holds kept, RAMP on
      0x86, 0x18, 0xB7, 0xD0, 0x0B,                    // ACR: shift out every cycle (0x000F)
      0x86, 0xF0, 0xB7, 0xD0, 0x0A,                    // SR: BLANK follows the pattern
      0xB6, 0xD0, 0x0D, 0x84, 0x04, 0x27, 0xF9,        // until IFR bit 2, changing nothing
      0xB7, 0xC8, 0x00,
      0x86, 0x05, 0xB7, 0xD0, 0x08,                    // T2L-L 5: an edge every 12 cycles
      0x86, 0x14, 0xB7, 0xD0, 0x0B,                    // ACR: shift out under timer 2
      0x86, 0x0F, 0xB7, 0xD0, 0x0A,
      0xB6, 0xD0, 0x0D, 0x84, 0x04, 0x27, 0xF9,
      0x86, 0x18, 0xB7, 0xD0, 0x0B,                    // a transfer every cycle,
      0x86, 0xC3, 0xB7, 0xD0, 0x0A,
      0x86, 0x10, 0xB7, 0xD0, 0x0B,                    // free-running out after 7 shifts,
      0xC6, 0x40, 0x5A, 0x26, 0xFD,                    // the next 3 edges quiet,
      0x86, 0x14, 0xB7, 0xD0, 0x0B,                    // and counted again
      0xB6, 0xD0, 0x0D, 0x84, 0x04, 0x27, 0xF9,
      0x86, 0x08, 0xB7, 0xD0, 0x0B, 0xB7, 0xD0, 0x0A,  // shift in every cycle
      0xB6, 0xD0, 0x0D, 0x84, 0x04, 0x27, 0xF9,
      0x86, 0x18, 0xB7, 0xD0, 0x0B, 0x86, 0xFF, 0xB7, 0xD0, 0x0A,
      0xC6, 0x08, 0x5A, 0x26, 0xFD,                    // the flag rises unseen,
      0x86, 0x84, 0xB7, 0xD0, 0x0E,                    // then IER raises IRQ with it
      0xB6, 0xD0, 0x0D, 0xB7, 0xC8, 0x01,
      0x86, 0x04, 0xB7, 0xD0, 0x0D,                    // IFR: the flag cleared
      0xB6, 0xD0, 0x0D, 0xB7, 0xC8, 0x02,
      0x86, 0x04, 0xB7, 0xD0, 0x0E,                    // IER: off again
      0x7E, 0x00, 0x0F},                               // JMP to the ACR write
     300000},
    {"SR written again and again with the level BLANK shows, its interrupt on and taken",
     {0x10, 0xCE, 0xCB, 0xF0,                          // LDS #$CBF0
      0x86, 0xEE, 0xB7, 0xD0, 0x0C,                    // PCR: ZERO off
      0x86, 0x18, 0xB7, 0xD0, 0x0B,                    // ACR: shift out every cycle
      0x86, 0xFF, 0xB7, 0xD0, 0x0A,                    // SR: BLANK high from the first shift
      0xC6, 0x04, 0x5A, 0x26, 0xFD,
      0x86, 0x84, 0xB7, 0xD0, 0x0E,                    // IER: the shift register's interrupt
      0x1C, 0xEF,                                      // ANDCC: interrupts on (0x001F)
      0x86, 0xFF, 0xB7, 0xD0, 0x0A,                    // SR: the same pattern again
      0xC6, 0x03, 0x5A, 0x26, 0xFD,
      0x7E, 0x00, 0x1F},
     100000},
    {"PCR written again with the value it holds, with the beam lit, between pulses and handshakes",
     {0x86, 0xEE, 0xB7, 0xD0, 0x0C,                    // PCR: ZERO off
      0x86, 0x40, 0xB7, 0xD0, 0x0F,                    // DAC: to the right
      0x86, 0x01, 0xB7, 0xD0, 0x00,                    // ORB: holds kept, RAMP on
      0x86, 0xEE, 0xB7, 0xD0, 0x0C,                    // the same again (0x000F)
      0xC6, 0x06, 0x5A, 0x26, 0xFD,
      0x86, 0xAE, 0xB7, 0xD0, 0x0C,                    // CB2 pulses: the lines as they were
      0x86, 0x01, 0xB7, 0xD0, 0x00,                    // ORB: a pulse cuts the line
      0x86, 0xAE, 0xB7, 0xD0, 0x0C,
      0xC6, 0x05, 0x5A, 0x26, 0xFD,
      0x86, 0x8E, 0xB7, 0xD0, 0x0C,                    // CB2 handshakes
      0x86, 0x01, 0xB7, 0xD0, 0x00,                    // ORB: BLANK low until PCR is written
      0xC6, 0x04, 0x5A, 0x26, 0xFD,
      0x86, 0x8E, 0xB7, 0xD0, 0x0C,                    // the same value raises it
      0xC6, 0x04, 0x5A, 0x26, 0xFD,
      0x86, 0xCE, 0xB7, 0xD0, 0x0C,                    // beam off, twice
      0x86, 0xCE, 0xB7, 0xD0, 0x0C,
      0x86, 0xCC, 0xB7, 0xD0, 0x0C,                    // ZERO on, twice
      0x86, 0xCC, 0xB7, 0xD0, 0x0C,
      0x7E, 0x00, 0x0F},
     200000},
    {"ports B and A written at one time while CB2 pulses and CA2 handshakes",
     {0x86, 0xAE, 0xB7, 0xD0, 0x0C,                    // PCR: CB2 pulses, ZERO off
      0xCC, 0x01, 0x40, 0xFD, 0xD0, 0x00,              // STD ORB: RAMP on, to the right (0x0005)
      0xC6, 0x03, 0x5A, 0x26, 0xFD,
      0xCC, 0x01, 0xC0, 0xFD, 0xD0, 0x00,              // to the left
      0xC6, 0x03, 0x5A, 0x26, 0xFD,
      0x86, 0xA8, 0xB7, 0xD0, 0x0C,                    // CA2 handshakes: ZERO from the next write
      0xCC, 0x01, 0x40, 0xFD, 0xD0, 0x00,
      0x86, 0xAE, 0xB7, 0xD0, 0x0C,
      0x7E, 0x00, 0x05},
     200000},
    {"the brightness hold sampled again and again while the lit beam stands still, RAMP off or ZERO on",
     {0x86, 0xEE, 0xB7, 0xD0, 0x0C,                    // PCR: ZERO off, beam on
      0x86, 0x81, 0xB7, 0xD0, 0x00,                    // ORB: holds kept, RAMP off (0x0005)
      0x86, 0x84, 0xB7, 0xD0, 0x00,                    // ORB: the brightness hold samples
      0x86, 0x40, 0xB7, 0xD0, 0x0F,                    // brightness 64, a dot
      0xC6, 0x03, 0x5A, 0x26, 0xFD,
      0x86, 0x60, 0xB7, 0xD0, 0x0F,                    // brightness 96, another
      0xC6, 0x03, 0x5A, 0x26, 0xFD,
      0x86, 0x81, 0xB7, 0xD0, 0x00,                    // ORB: holds kept
      0x86, 0x20, 0xB7, 0xD0, 0x01,                    // DAC: to the right
      0x86, 0x01, 0xB7, 0xD0, 0x00,                    // ORB: RAMP on, a line
      0xC6, 0x04, 0x5A, 0x26, 0xFD,
      0x86, 0x84, 0xB7, 0xD0, 0x00,                    // RAMP off, brightness 32
      0xC6, 0x02, 0x5A, 0x26, 0xFD,
      0x86, 0xEC, 0xB7, 0xD0, 0x0C,                    // PCR: ZERO on, beam on
      0xC6, 0x02, 0x5A, 0x26, 0xFD,
      0x86, 0x00, 0xB7, 0xD0, 0x0F,                    // brightness 0 at the centre
      0xC6, 0x02, 0x5A, 0x26, 0xFD,
      0x86, 0x7F, 0xB7, 0xD0, 0x0F,                    // brightness 127
      0x86, 0xEE, 0xB7, 0xD0, 0x0C,
      0x7E, 0x00, 0x05},
     200000},
    {"timer 1 expiring in the cycle of timer 2's expiry, or near it, its count one more on every round",
     {0x86, 0x00, 0xB7, 0xD0, 0x0B,                    // ACR: one-shot timers
      0xF6, 0xC8, 0x10, 0x5C, 0xF7, 0xC8, 0x10,        // timer 1's count, one more (0x0005)
      0x1F, 0x98, 0xC6, 0x00, 0x1F, 0x01,              // X: the count, then 0
      0xCC, 0x40, 0x00, 0xFD, 0xD0, 0x08,              // STD T2: 64 cycles
      0xBF, 0xD0, 0x04,                                // STX T1, 6 cycles later
      0xB6, 0xD0, 0x0D, 0x84, 0x60, 0x81, 0x60, 0x26, 0xF7,  // until both flags
      0xB7, 0xC8, 0x11,
      0xB6, 0xD0, 0x04, 0xB6, 0xD0, 0x08,              // both flags cleared
      0x7E, 0x00, 0x05},
     300000},
    {"a CB2 pulse started at timer 1's expiry, or near it, the count one more on every round",
     {0x86, 0xAE, 0xB7, 0xD0, 0x0C,                    // PCR: CB2 pulses
      0x86, 0x00, 0xB7, 0xD0, 0x0B,                    // ACR: one-shot timer 1
      0xF6, 0xC8, 0x10, 0x5C, 0xC4, 0x1F, 0xF7, 0xC8, 0x10,  // the count, 0 to 31 (0x000A)
      0xF7, 0xD0, 0x04,                                // T1L-L
      0x86, 0x00, 0xB7, 0xD0, 0x05,                    // T1C-H: timer 1 started
      0x86, 0x01, 0xB7, 0xD0, 0x00,                    // ORB 7 cycles later: the pulse
      0xB6, 0xD0, 0x0D, 0x84, 0x40, 0x27, 0xF9,        // until its flag
      0xB6, 0xD0, 0x04,                                // cleared
      0x7E, 0x00, 0x0A},
     200000},
    {"the beam runs into the saturation limit in the dark and is zeroed",
     {0x86, 0x02, 0xB7, 0xD0, 0x00,                    // ORB: offset hold samples
      0x86, 0x80, 0xB7, 0xD0, 0x0F,                    // offset 0
      0x86, 0x01, 0xB7, 0xD0, 0x00,                    // ORB: holds kept, RAMP on
      0x86, 0x7F, 0xB7, 0xD0, 0x0F,                    // DAC 255: 255 units a cycle to the right
      0x86, 0xCE, 0xB7, 0xD0, 0x0C,                    // ZERO off, beam off
      0x8E, 0x00, 0x0F,                                // about 4.9 million cycles
      0x86, 0xFF, 0xC6, 0xFF, 0x5A, 0x26, 0xFD, 0x4A, 0x26, 0xF8, 0x30, 0x1F, 0x26, 0xF2,
      0x86, 0xEC, 0xB7, 0xD0, 0x0C,                    // ZERO on, beam on
      0x12, 0x12,
      0x7E, 0x00, 0x00},
     6000000},
};

TEST(SchedulerReference, LongStretches) {
    for (const DirectedCase &c : kDirected) {
        std::memset(cartridge_rom, 0x12, sizeof cartridge_rom);
        std::memset(system_rom, 0xFF, sizeof system_rom);
        std::copy(c.program.begin(), c.program.end(), cartridge_rom);
        system_rom[0x1FFE] = 0x00;
        system_rom[0x1FFF] = 0x00;
        // IRQ handler, for the programs that turn interrupts on: clear every flag.
        const uint8_t handler[] = {0x86, 0x7F, 0xB7, 0xD0, 0x0D, 0x3B};  // LDA #$7F; STA IFR; RTI
        std::copy(std::begin(handler), std::end(handler), cartridge_rom + 0x7000);
        system_rom[0x1FF8] = 0x70;
        system_rom[0x1FF9] = 0x00;
        std::mt19937 rng(17);
        machine_reset();
        expect_same_runs(std::string(c.what) + " in mixed budgets", mixed_budgets(rng, c.cycles));
        machine_reset();
        expect_same_runs(std::string(c.what) + " in one call", {c.cycles});
    }
}

// Loops that report a fault on every round: each report must still be printed.
struct FaultLoopCase {
    const char *what;
    std::vector<uint8_t> program;
};

TEST(SchedulerReference, FaultReportsInLoopsAreAllPrinted) {
    const FaultLoopCase cases[] = {
        {"an opcode that does not exist", {0x01, 0x20, 0xFD}},                 // BRA back
        {"an undefined indexed post-byte", {0xA6, 0x87, 0x20, 0xFC}},          // LDA ?,X
        {"TFR between illegal register codes", {0x1F, 0x67, 0x20, 0xFC}},
        {"a fault inside a loop that polls the VIA", {0x01, 0xB6, 0xD0, 0x0D, 0x84, 0x20, 0x27, 0xF8}},
    };
    // Every report in full, so that the two runs show each one.
    const int shown = cpu_fault_shown;
    cpu_fault_shown = INT_MAX;
    for (const FaultLoopCase &c : cases) {
        std::memset(cartridge_rom, 0x12, sizeof cartridge_rom);
        std::memset(system_rom, 0xFF, sizeof system_rom);
        std::copy(c.program.begin(), c.program.end(), cartridge_rom);
        system_rom[0x1FFE] = 0x00;
        system_rom[0x1FFF] = 0x00;
        machine_reset();
        const Start start = save_start();
        testing::internal::CaptureStdout();
        machine_run(2000);
        const std::string got = testing::internal::GetCapturedStdout();
        const Snapshot got_state = snapshot();

        restore_start(start);
        bus_read = reference_read;
        bus_write = reference_write;
        testing::internal::CaptureStdout();
        reference_run(2000);
        const std::string want = testing::internal::GetCapturedStdout();

        EXPECT_GT(want.size(), 100u) << c.what << ": the loop reports on every round";
        EXPECT_EQ(want, got) << c.what;
        const std::string diff = differences(snapshot(), got_state);
        EXPECT_TRUE(diff.empty()) << c.what << ":" << diff;
    }
    cpu_fault_shown = shown;
}

std::vector<uint8_t> read_file(const char *path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

struct CartridgeCase {
    const char *what;
    const char *rom;   // null: the built-in system ROM
    const char *cart;  // null: no cartridge
};

// The built-in ROM or a given one, a cartridge or none, run three ways through both.
void expect_same_image_runs(const std::string &what, const char *rom, const std::vector<uint8_t> &cart) {
    std::memcpy(system_rom, builtin_rom, sizeof system_rom);
    if (rom) {
        const std::vector<uint8_t> image = read_file(rom);
        ASSERT_GE(image.size(), size_t(SYSTEM_ROM_SIZE)) << what << ": " << rom;
        std::memcpy(system_rom, image.data(), SYSTEM_ROM_SIZE);
    }
    ASSERT_LE(cart.size(), size_t(CARTRIDGE_ROM_SIZE)) << what;
    std::memset(cartridge_rom, 0, sizeof cartridge_rom);
    std::copy(cart.begin(), cart.end(), cartridge_rom);
    std::mt19937 rng(2026);
    machine_reset();
    expect_same_runs(what + " in single steps", single_steps(30000));
    machine_reset();
    expect_same_runs(what + " in bursts", std::vector<int32_t>(60, BURST_CYCLES));
    machine_reset();
    expect_same_runs(what + " in mixed budgets", mixed_budgets(rng, 600000));
}

TEST(SchedulerReference, TestCartridgesAndTheBuiltInRom) {
    const CartridgeCase cases[] = {
        {"the figure cartridge", DIRECT_BOOT_BIN, FIGURE_BIN},
        {"the probe cartridge", DIRECT_BOOT_BIN, PROBE_BIN},
        {"the built-in ROM's main screen", nullptr, nullptr},
    };
    for (const CartridgeCase &c : cases) {
        std::vector<uint8_t> cart;
        if (c.cart) {
            cart = read_file(c.cart);
            ASSERT_FALSE(cart.empty()) << c.what << ": " << c.cart;
        }
        expect_same_image_runs(c.what, c.rom, cart);
    }
}

// The published cartridges, where the shared folder has them, on the built-in ROM.
TEST(SchedulerReference, SharedCartridges) {
    std::vector<std::filesystem::path> carts;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(SHARED_CARTS, error))
        if (entry.path().extension() == ".bin") carts.push_back(entry.path());
    if (carts.empty()) GTEST_SKIP() << "no shared cartridges in " << SHARED_CARTS;
    std::sort(carts.begin(), carts.end());
    for (const std::filesystem::path &path : carts) {
        const std::vector<uint8_t> cart = read_file(path.c_str());
        ASSERT_FALSE(cart.empty()) << path;
        expect_same_image_runs(path.filename().string(), nullptr, cart);
    }
}

}  // namespace
