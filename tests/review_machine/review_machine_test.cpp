// The whole machine against a second model of the console written from its rules
// alone: memory map, VIA, sound-chip port, analog beam, display list and scheduler,
// sharing no code with the machine. The processor is the real one in both runs; in
// the model's run it reaches memory through the model's own bus hooks. Programs
// that draw, shift, pulse and time across instruction boundaries run through both,
// and the machine, every frame's display list and every register must agree.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "cpu/cpu.h"
#include "data/builtin_rom.h"
#include "machine/beam.h"
#include "machine/console.h"
#include "machine/psg.h"
#include "machine/vector.h"
#include "machine/via.h"

namespace {

// ---------------------------------------------------------------- the model

// The model writes register numbers and bit values out as the chip's data sheet gives
// them instead of using the machine's named constants, so that a wrong constant
// cannot hide in both.

struct ModelVia {
    uint8_t orb, ora, ddrb, ddra;
    uint16_t t1_counter;
    uint8_t t1_latch_lo, t1_latch_hi, t1_running, t1_armed, t1_pb7;
    uint16_t t2_counter;
    uint8_t t2_latch_lo, t2_running, t2_armed;
    uint8_t sr, sr_bits, sr_divider, sr_phase, sr_out;
    uint8_t acr, pcr, ifr, ier, ca2, cb2;
};

struct ModelBeam {
    int dac, y_hold, offset_hold, brightness, compare_input, compare_bit;
    int x_rate, y_rate;
    int64_t x, y;  // unbounded: the runs here stay far from any limit
    int seg_open;
    int64_t seg_x0, seg_y0, seg_x1, seg_y1, seg_dx, seg_dy;
    int seg_brightness;
};

struct Line {
    int64_t x0, y0, x1, y1;
    int intensity;
};

struct Model {
    uint8_t ram[1024];
    uint8_t psg[16];
    int psg_select;
    uint8_t joy[4];
    ModelVia via;
    ModelBeam beam;
    std::vector<Line> list;
    std::vector<int32_t> hash;
    int32_t frame_countdown;
    std::vector<std::vector<Line>> frames;
};

Model md;

int ca2_control() { return (md.via.pcr >> 1) & 7; }
int cb2_control() { return (md.via.pcr >> 5) & 7; }
bool handshake_or_pulse(int c) { return c == 4 || c == 5; }

void m_irq() {
    if (md.via.ifr & md.via.ier & 0x7F)
        md.via.ifr |= 0x80;
    else
        md.via.ifr &= 0x7F;
}

void m_psg_port_update() {
    switch (md.via.orb & 0x18) {
    case 0x10:
        if (md.psg_select != 14) md.psg[md.psg_select] = md.via.ora;
        break;
    case 0x18:
        if (md.via.ora < 16) md.psg_select = md.via.ora;
        break;
    default: break;
    }
}

void m_mux_update() {
    ModelBeam &b = md.beam;
    const int channel = (md.via.orb >> 1) & 3;
    b.compare_input = md.joy[channel];
    if ((md.via.orb & 1) == 0) {
        if (channel == 0) b.y_hold = b.dac;
        if (channel == 1) b.offset_hold = b.dac;
        if (channel == 2) b.brightness = b.dac > 128 ? b.dac - 128 : 0;
    }
    b.compare_bit = b.compare_input > b.dac ? 0x20 : 0;
    b.x_rate = b.dac - b.offset_hold;
    b.y_rate = b.offset_hold - b.y_hold;
}

uint8_t m_port_a() { return (md.via.orb & 0x18) == 0x08 ? md.psg[md.psg_select] : md.via.ora; }

uint8_t m_via_read(int reg) {
    ModelVia &v = md.via;
    switch (reg) {
    case 0:
        if (v.acr & 0x80) return static_cast<uint8_t>((v.orb & 0x5F) | v.t1_pb7 | md.beam.compare_bit);
        return static_cast<uint8_t>((v.orb & 0xDF) | md.beam.compare_bit);
    case 1:
        if (handshake_or_pulse(ca2_control())) v.ca2 = 0;
        return m_port_a();
    case 2: return v.ddrb;
    case 3: return v.ddra;
    case 4: {
        const uint8_t value = static_cast<uint8_t>(v.t1_counter & 0xFF);
        v.ifr &= static_cast<uint8_t>(~0x40);
        v.t1_running = 0;
        v.t1_armed = 0;
        v.t1_pb7 = 0x80;
        m_irq();
        return value;
    }
    case 5: return static_cast<uint8_t>(v.t1_counter >> 8);
    case 6: return v.t1_latch_lo;
    case 7: return v.t1_latch_hi;
    case 8: {
        const uint8_t value = static_cast<uint8_t>(v.t2_counter & 0xFF);
        v.ifr &= static_cast<uint8_t>(~0x20);
        v.t2_running = 0;
        v.t2_armed = 0;
        m_irq();
        return value;
    }
    case 9: return static_cast<uint8_t>(v.t2_counter >> 8);
    case 10:
        v.ifr &= static_cast<uint8_t>(~0x04);
        v.sr_bits = 0;
        v.sr_phase = 1;
        m_irq();
        return v.sr;
    case 11: return v.acr;
    case 12: return v.pcr;
    case 13: return v.ifr;
    case 14: return static_cast<uint8_t>(v.ier | 0x80);
    default: return m_port_a();
    }
}

void m_port_a_write(uint8_t value) {
    md.via.ora = value;
    m_psg_port_update();
    md.beam.dac = value ^ 0x80;
    m_mux_update();
}

void m_via_write(int reg, uint8_t value) {
    ModelVia &v = md.via;
    switch (reg) {
    case 0:
        v.orb = value;
        m_psg_port_update();
        m_mux_update();
        if (handshake_or_pulse(cb2_control())) v.cb2 = 0;
        break;
    case 1:
        if (handshake_or_pulse(ca2_control())) v.ca2 = 0;
        m_port_a_write(value);
        break;
    case 2: v.ddrb = value; break;
    case 3: v.ddra = value; break;
    case 4: v.t1_latch_lo = value; break;
    case 5:
        v.t1_latch_hi = value;
        v.t1_counter = static_cast<uint16_t>(v.t1_latch_hi * 256 + v.t1_latch_lo);
        v.ifr &= static_cast<uint8_t>(~0x40);
        v.t1_running = 1;
        v.t1_armed = 1;
        v.t1_pb7 = 0;
        m_irq();
        break;
    case 6: v.t1_latch_lo = value; break;
    case 7: v.t1_latch_hi = value; break;
    case 8: v.t2_latch_lo = value; break;
    case 9:
        v.t2_counter = static_cast<uint16_t>(value * 256 + v.t2_latch_lo);
        v.ifr &= static_cast<uint8_t>(~0x20);
        v.t2_running = 1;
        v.t2_armed = 1;
        m_irq();
        break;
    case 10:
        v.sr = value;
        v.ifr &= static_cast<uint8_t>(~0x04);
        v.sr_bits = 0;
        v.sr_phase = 1;
        m_irq();
        break;
    case 11: v.acr = value; break;
    case 12:
        v.pcr = value;
        v.ca2 = ca2_control() == 6 ? 0 : 1;
        v.cb2 = cb2_control() == 6 ? 0 : 1;
        break;
    case 13:
        v.ifr &= static_cast<uint8_t>(~(value & 0x7F));
        m_irq();
        break;
    case 14:
        if (value & 0x80)
            v.ier |= value & 0x7F;
        else
            v.ier &= static_cast<uint8_t>(~(value & 0x7F));
        m_irq();
        break;
    default: m_port_a_write(value); break;
    }
}

uint8_t m_read(uint16_t a) {
    if ((a >> 13) == 7) return system_rom[a & 0x1FFF];
    if ((a >> 13) == 6) {
        if (a & 0x0800) return md.ram[a & 0x3FF];
        if (a & 0x1000) return m_via_read(a & 0xF);
        return MACHINE_OPEN_BUS;
    }
    if (a > 0x7FFF) return 0xFF;
    return cartridge_rom[a];
}

void m_write(uint16_t a, uint8_t value) {
    if ((a >> 13) != 6) return;
    if (a & 0x0800) md.ram[a & 0x3FF] = value;
    if (a & 0x1000) m_via_write(a & 0xF, value);
}

void m_via_step() {
    ModelVia &v = md.via;
    if (v.t1_running) {
        v.t1_counter = static_cast<uint16_t>((v.t1_counter + 0xFFFF) & 0xFFFF);
        if (v.t1_counter == 0xFFFF) {
            if (v.acr & 0x40) {
                v.ifr |= 0x40;
                m_irq();
                v.t1_pb7 = v.t1_pb7 ? 0 : 0x80;
                v.t1_counter = static_cast<uint16_t>(v.t1_latch_hi * 256 + v.t1_latch_lo);
            } else if (v.t1_armed) {
                v.ifr |= 0x40;
                m_irq();
                v.t1_pb7 = 0x80;
                v.t1_armed = 0;
            }
        }
    }
    if (v.t2_running && !(v.acr & 0x20)) {
        v.t2_counter = static_cast<uint16_t>((v.t2_counter + 0xFFFF) & 0xFFFF);
        if (v.t2_counter == 0xFFFF && v.t2_armed) {
            v.ifr |= 0x20;
            m_irq();
            v.t2_armed = 0;
        }
    }
    bool edge = false;
    v.sr_divider = static_cast<uint8_t>((v.sr_divider + 0xFF) & 0xFF);
    if (v.sr_divider == 0xFF) {
        v.sr_divider = v.t2_latch_lo;
        if (v.sr_phase) {
            v.sr_phase = 0;
            edge = true;
        } else {
            v.sr_phase = 1;
        }
    }
    if (v.sr_bits > 7) return;
    const auto rotate = [&v] {
        v.sr_out = static_cast<uint8_t>(v.sr >> 7);
        v.sr = static_cast<uint8_t>(((v.sr << 1) | (v.sr >> 7)) & 0xFF);
    };
    switch ((v.acr >> 2) & 7) {
    case 1:
        if (edge) {
            v.sr = static_cast<uint8_t>((v.sr * 2) & 0xFF);
            v.sr_bits++;
        }
        break;
    case 2:
        v.sr = static_cast<uint8_t>((v.sr * 2) & 0xFF);
        v.sr_bits++;
        break;
    case 4:
        if (edge) rotate();
        break;
    case 5:
        if (edge) {
            rotate();
            v.sr_bits++;
        }
        break;
    case 6:
        rotate();
        v.sr_bits++;
        break;
    default: break;
    }
    if (v.sr_bits == 8) {
        v.ifr |= 0x04;
        m_irq();
    }
}

void m_end_pulses() {
    if (ca2_control() == 5) md.via.ca2 = 1;
    if (cb2_control() == 5) md.via.cb2 = 1;
}

void m_vector_add(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int intensity) {
    const uint32_t slot = static_cast<uint32_t>(x0 * 29791 + y0 * 961 + x1 * 31 + y1) % 65521u;
    const int32_t i = md.hash[slot];
    const int32_t count = static_cast<int32_t>(md.list.size());
    if (i >= 0 && i < count) {
        Line &l = md.list[static_cast<size_t>(i)];
        if (l.x0 == x0 && l.y0 == y0 && l.x1 == x1 && l.y1 == y1) {
            l.intensity = intensity;
            return;
        }
    }
    if (count >= 50000) return;
    md.list.push_back({x0, y0, x1, y1, intensity});
    md.hash[slot] = count;
}

bool m_inside(int64_t x, int64_t y) { return x >= 0 && x <= 32999 && y >= 0 && y <= 40999; }

void m_open(ModelBeam &b, int64_t dx, int64_t dy) {
    b.seg_open = 1;
    b.seg_x0 = b.seg_x1 = b.x;
    b.seg_y0 = b.seg_y1 = b.y;
    b.seg_dx = dx;
    b.seg_dy = dy;
    b.seg_brightness = b.brightness;
}

void m_beam_step() {
    ModelBeam &b = md.beam;
    const ModelVia &v = md.via;
    const int beam_on = (v.acr & 0x10) ? v.sr_out : v.cb2;
    const int ramp = (v.acr & 0x80) ? v.t1_pb7 : (v.orb & 0x80);
    int64_t dx = 0, dy = 0;
    if (v.ca2 == 0) {
        dx = 16500 - b.x;
        dy = 20500 - b.y;
    } else if (ramp == 0) {
        dx = b.x_rate;
        dy = b.y_rate;
    }
    const bool inside = m_inside(b.x, b.y);
    if (!b.seg_open) {
        if (beam_on == 1 && inside) m_open(b, dx, dy);
    } else if (beam_on == 0) {
        b.seg_open = 0;
        m_vector_add(b.seg_x0, b.seg_y0, b.seg_x1, b.seg_y1, b.seg_brightness);
    } else if (dx != b.seg_dx || dy != b.seg_dy || b.brightness != b.seg_brightness) {
        m_vector_add(b.seg_x0, b.seg_y0, b.seg_x1, b.seg_y1, b.seg_brightness);
        if (inside)
            m_open(b, dx, dy);
        else
            b.seg_open = 0;
    }
    b.x += dx;
    b.y += dy;
    if (b.seg_open && m_inside(b.x, b.y)) {
        b.seg_x1 = b.x;
        b.seg_y1 = b.y;
    }
}

void model_reset() {
    for (int i = 0; i < 1024; i++) md.ram[i] = static_cast<uint8_t>(i % 256);
    std::memset(md.psg, 0, sizeof md.psg);
    md.psg[14] = 0xFF;
    md.psg_select = 0;
    md.via = ModelVia{};
    md.via.t1_pb7 = 0x80;
    md.via.sr_bits = 8;
    md.via.ca2 = 1;
    md.via.cb2 = 1;
    ModelBeam &b = md.beam;
    b.offset_hold = 0x80;
    b.dac = 0x80;
    b.y_hold = 0x80;
    b.brightness = 0;
    for (uint8_t &j : md.joy) j = 128;
    b.compare_input = 0x80;
    b.compare_bit = 0;
    b.x_rate = b.y_rate = 0;
    b.x = 16500;
    b.y = 20500;
    b.seg_open = 0;
    md.list.clear();
    if (md.hash.empty()) md.hash.assign(65521, 0);
    md.frame_countdown = 50000;
    md.frames.clear();
    bus_read = m_read;
    bus_write = m_write;
    cpu_reset();
}

void model_run(int32_t cycles) {
    int32_t budget = cycles;
    while (budget > 0) {
        const int n = static_cast<int>(cpu_step(md.via.ifr & 0x80, 0));
        for (int i = 0; i < n; i++) {
            m_via_step();
            m_beam_step();
            m_end_pulses();
        }
        budget -= n;
        md.frame_countdown -= n;
        if (md.frame_countdown < 0) {
            md.frame_countdown += 50000;
            md.frames.push_back(md.list);
            md.list.clear();
        }
    }
}

// ---------------------------------------------------------------- comparison

struct Checkpoint {
    CpuState cpu;
    int cpu_wait;
    ViaState via;
    BeamState beam;
    uint8_t ram[RAM_SIZE];
    uint8_t psg[PSG_REGISTERS];
    int psg_select;
    int32_t frame_countdown;
    std::vector<Line> list;
};

std::vector<std::vector<Line>> machine_frames;
uint8_t run_joy[4] = {128, 128, 128, 128};  // the pots as the keys hold them during a run
std::vector<uint8_t> run_buttons;           // register 14 before each call, if given

std::vector<Line> machine_list() {
    std::vector<Line> out;
    for (int32_t i = 0; i < vector_count; i++) {
        const Vector &v = vector_current[i];
        out.push_back({v.x0, v.y0, v.x1, v.y1, v.intensity});
    }
    return out;
}

void machine_capture() { machine_frames.push_back(machine_list()); }

Checkpoint machine_checkpoint() {
    Checkpoint c;
    c.cpu = cpu;
    c.cpu_wait = cpu_wait;
    c.via = via;
    c.beam = beam;
    std::memcpy(c.ram, ram, sizeof c.ram);
    for (int r = 0; r < PSG_REGISTERS; r++) c.psg[r] = psg_get(r);
    c.psg_select = psg_select;
    c.frame_countdown = frame_countdown;
    c.list = machine_list();
    return c;
}

void diff(std::string &out, const char *name, long long want, long long got) {
    if (want == got) return;
    char line[160];
    std::snprintf(line, sizeof line, " %s: expected %lld, got %lld;", name, want, got);
    out += line;
}

std::string show(const Line &l) {
    char s[96];
    std::snprintf(s, sizeof s, "(%lld,%lld)-(%lld,%lld) i%d", static_cast<long long>(l.x0),
                  static_cast<long long>(l.y0), static_cast<long long>(l.x1), static_cast<long long>(l.y1),
                  l.intensity);
    return s;
}

bool same(const Line &a, const Line &b) {
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 && a.intensity == b.intensity;
}

std::string list_diff(const std::vector<Line> &want, const std::vector<Line> &got) {
    if (want.size() != got.size()) {
        std::string s = " records: expected " + std::to_string(want.size()) + ", got " + std::to_string(got.size());
        for (size_t i = 0; i < want.size() || i < got.size(); i++) {
            if (i < want.size() && i < got.size() && same(want[i], got[i])) continue;
            s += "; first difference at record " + std::to_string(i) + ": expected " +
                 (i < want.size() ? show(want[i]) : "none") + ", got " + (i < got.size() ? show(got[i]) : "none");
            break;
        }
        return s;
    }
    for (size_t i = 0; i < want.size(); i++)
        if (!same(want[i], got[i]))
            return " record " + std::to_string(i) + ": expected " + show(want[i]) + ", got " + show(got[i]);
    return "";
}

// Every field where the machine differs from the model, the model's value first.
std::string differences(const Checkpoint &model, const Checkpoint &got) {
    std::string out;
    const CpuState &a = model.cpu, &b = got.cpu;
    diff(out, "PC", a.pc, b.pc);
    diff(out, "A", a.a, b.a);
    diff(out, "B", a.b, b.b);
    diff(out, "X", a.x, b.x);
    diff(out, "Y", a.y, b.y);
    diff(out, "U", a.u, b.u);
    diff(out, "S", a.s, b.s);
    diff(out, "DP", a.dp, b.dp);
    diff(out, "CC", a.cc, b.cc);
    diff(out, "cpu_wait", model.cpu_wait, got.cpu_wait);
    const ViaState &w = got.via;
    const ModelVia &v = md.via;
#define VIA_FIELD(f) diff(out, #f, v.f, w.f)
    VIA_FIELD(orb); VIA_FIELD(ora); VIA_FIELD(ddrb); VIA_FIELD(ddra);
    VIA_FIELD(t1_counter); VIA_FIELD(t1_latch_lo); VIA_FIELD(t1_latch_hi);
    VIA_FIELD(t1_running); VIA_FIELD(t1_armed); VIA_FIELD(t1_pb7);
    VIA_FIELD(t2_counter); VIA_FIELD(t2_latch_lo); VIA_FIELD(t2_running); VIA_FIELD(t2_armed);
    VIA_FIELD(sr); VIA_FIELD(sr_bits); VIA_FIELD(sr_divider); VIA_FIELD(sr_phase); VIA_FIELD(sr_out);
    VIA_FIELD(acr); VIA_FIELD(pcr); VIA_FIELD(ifr); VIA_FIELD(ier); VIA_FIELD(ca2); VIA_FIELD(cb2);
#undef VIA_FIELD
    const BeamState &q = got.beam;
    const ModelBeam &p = md.beam;
#define BEAM_FIELD(f) diff(out, #f, p.f, q.f)
    BEAM_FIELD(dac); BEAM_FIELD(y_hold); BEAM_FIELD(offset_hold); BEAM_FIELD(brightness);
    BEAM_FIELD(compare_input); BEAM_FIELD(compare_bit); BEAM_FIELD(x_rate); BEAM_FIELD(y_rate);
    BEAM_FIELD(x); BEAM_FIELD(y); BEAM_FIELD(seg_open);
    if (p.seg_open && q.seg_open) {
        BEAM_FIELD(seg_x0); BEAM_FIELD(seg_y0); BEAM_FIELD(seg_x1); BEAM_FIELD(seg_y1);
        BEAM_FIELD(seg_dx); BEAM_FIELD(seg_dy); BEAM_FIELD(seg_brightness);
    }
#undef BEAM_FIELD
    for (int i = 0; i < RAM_SIZE; i++) {
        if (model.ram[i] == got.ram[i]) continue;
        char name[32];
        std::snprintf(name, sizeof name, "ram[%03x]", i);
        diff(out, name, model.ram[i], got.ram[i]);
        break;
    }
    for (int r = 0; r < PSG_REGISTERS; r++) {
        char name[32];
        std::snprintf(name, sizeof name, "psg[%d]", r);
        diff(out, name, model.psg[r], got.psg[r]);
    }
    diff(out, "psg_select", model.psg_select, got.psg_select);
    diff(out, "frame_countdown", model.frame_countdown, got.frame_countdown);
    out += list_diff(model.list, got.list);
    return out;
}

Checkpoint model_checkpoint() {
    Checkpoint c;
    c.cpu = cpu;
    c.cpu_wait = cpu_wait;
    std::memcpy(c.ram, md.ram, sizeof c.ram);
    std::memcpy(c.psg, md.psg, sizeof c.psg);
    c.psg_select = md.psg_select;
    c.frame_countdown = md.frame_countdown;
    c.list = md.list;
    return c;
}

// The images in system_rom and cartridge_rom run from power-on through machine_run
// and through the model, call by call; the first difference fails the row.
void expect_machine_matches_model(const std::string &what, const std::vector<int32_t> &budgets) {
    machine_reset();
    std::memcpy(joy_axis, run_joy, sizeof joy_axis);
    machine_frames.clear();
    machine_render_hook = machine_capture;
    std::vector<Checkpoint> got;
    for (size_t i = 0; i < budgets.size(); i++) {
        if (i < run_buttons.size()) psg_set(PSG_BUTTONS, run_buttons[i]);
        machine_run(budgets[i]);
        got.push_back(machine_checkpoint());
    }
    machine_render_hook = nullptr;

    model_reset();
    std::memcpy(md.joy, run_joy, sizeof md.joy);
    for (size_t i = 0; i < budgets.size(); i++) {
        if (i < run_buttons.size()) md.psg[14] = run_buttons[i];
        model_run(budgets[i]);
        const std::string d = differences(model_checkpoint(), got[i]);
        if (!d.empty()) {
            // Leave the hooks as machine_reset installs them for whatever runs next.
            machine_reset();
            FAIL() << what << ", after call " << i << " (budget " << budgets[i] << "):" << d;
        }
    }
    const size_t frames = md.frames.size();
    EXPECT_EQ(frames, machine_frames.size()) << what << ": frames drawn";
    for (size_t f = 0; f < frames && f < machine_frames.size(); f++) {
        const std::string d = list_diff(md.frames[f], machine_frames[f]);
        EXPECT_TRUE(d.empty()) << what << ", frame " << f << ":" << d;
        if (!d.empty()) break;
    }
    machine_reset();
}

std::vector<int32_t> mixed_budgets(std::mt19937 &rng, int32_t total) {
    static const int32_t sizes[] = {1, 1, 2, 5, 13, 64, 400, 2500, 30000};
    std::vector<int32_t> out;
    for (int32_t sum = 0; sum < total;) {
        const int32_t b = sizes[rng() % std::size(sizes)];
        out.push_back(b);
        sum += b;
    }
    return out;
}

// ---------------------------------------------------------------- programs

// A cartridge at 0x0000 with the system ROM's vectors pointing into it.
struct Cart {
    int at = 0;
    void begin() {
        std::memset(cartridge_rom, 0x12, sizeof cartridge_rom);  // NOP
        std::memset(system_rom, 0x12, sizeof system_rom);
        at = 0;
        // Interrupt handler at 0x7000: the flags to RAM, every flag cleared.
        const uint8_t handler[] = {0x96, 0x0D, 0xB7, 0xC8, 0xF0,  // LDA <IFR; STA $C8F0
                                   0x86, 0x7F, 0x97, 0x0D,        // LDA #$7F; STA <IFR
                                   0x3B};                         // RTI
        std::memcpy(cartridge_rom + 0x7000, handler, sizeof handler);
        system_rom[0x1FF8] = 0x70;
        system_rom[0x1FF9] = 0x00;
        system_rom[0x1FFE] = 0x00;
        system_rom[0x1FFF] = 0x00;
        emit({0x10, 0xCE, 0xCB, 0xF0});  // LDS #$CBF0
        emit({0x86, 0xD0, 0x1F, 0x8B});  // LDA #$D0; TFR A,DP: the VIA on the direct page
    }
    void emit(std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes) cartridge_rom[at++] = b;
    }
    void store(int reg, uint8_t value) { emit({0x86, value, 0x97, static_cast<uint8_t>(reg)}); }
    void timer1(uint16_t cycles) {  // LDD #lo:hi; STD <T1C-L: latch low, then high and start
        emit({0xCC, static_cast<uint8_t>(cycles), static_cast<uint8_t>(cycles >> 8), 0xDD, 0x04});
    }
    void delay(uint8_t k) { emit({0xC6, k, 0x5A, 0x26, 0xFD}); }  // LDB #k; DECB; BNE *-1
    void end() { emit({0x7E, 0x00, 0x00}); }                       // JMP $0000
};

// Port B values: bit 0 the hold switch, bits 2-1 the channel, bits 4-3 the sound bus,
// bit 7 RAMP.
constexpr uint8_t MUX_Y = 0x00, MUX_OFFSET = 0x02, MUX_BRIGHT = 0x04, MUX_HOLD = 0x01;

// Draws through timer 1's PB7: the Y hold, the X rate and the brightness set, then
// a timed ramp, for lines that start inside and run out across an edge.
void draw_line(Cart &c, int8_t dy, int8_t dx, uint8_t bright, uint16_t cycles) {
    c.store(VIA_ORB, MUX_Y | 0x80);
    c.store(VIA_ORA_NH, static_cast<uint8_t>(dy));
    c.store(VIA_ORB, MUX_BRIGHT | 0x80);
    c.store(VIA_ORA_NH, bright);
    c.store(VIA_ORB, MUX_HOLD | 0x80);
    c.store(VIA_ORA_NH, static_cast<uint8_t>(dx));
    c.timer1(cycles);
}

void program_edges_with_long_instructions() {
    Cart c;
    c.begin();
    c.store(VIA_ACR, ACR_PB7_T1);
    c.store(VIA_PCR, 0xEE);  // ZERO off, beam on
    c.store(VIA_ORB, MUX_OFFSET | 0x80);
    c.store(VIA_ORA_NH, 0x00);
    // Fast lines that leave the area through each edge while MULs and PSHS/PULS run.
    const int8_t dirs[][2] = {{0, 127}, {0, -128}, {127, 0}, {-128, 0}, {100, 90}, {-90, -100}, {37, -128}};
    for (const auto &d : dirs) {
        draw_line(c, d[0], d[1], 0x60, 300);
        for (int i = 0; i < 20; i++) c.emit({0x3D, 0x34, 0x7E, 0x35, 0x7E});  // MUL; PSHS; PULS
        c.store(VIA_PCR, 0xCC);  // ZERO with the beam off
        c.emit({0x12, 0x12});
        c.store(VIA_PCR, 0xEE);
    }
    // Out in the dark, then lit on the way back: segments open where the beam enters.
    const int8_t back[][2] = {{0, 127}, {0, -128}, {127, 0}, {-128, 0}, {90, 100}};
    for (const auto &d : back) {
        c.store(VIA_PCR, 0xCE);
        draw_line(c, d[0], d[1], 0x40, 400);
        c.delay(120);
        c.store(VIA_PCR, 0xEE);
        c.store(VIA_ORB, MUX_Y | 0x80);
        c.store(VIA_ORA_NH, static_cast<uint8_t>(-d[0]));
        c.store(VIA_ORB, MUX_HOLD | 0x80);
        c.store(VIA_ORA_NH, static_cast<uint8_t>(-d[1]));
        c.timer1(700);
        for (int i = 0; i < 30; i++) c.emit({0x3D, 0x34, 0x7E, 0x35, 0x7E});
        c.store(VIA_PCR, 0xCC);
        c.emit({0x12, 0x12});
    }
    c.store(VIA_PCR, 0xEE);
    c.end();
}

// Waits for timer 1's flag: LDA <IFR; ANDA #$40; BEQ back.
void wait_timer1(Cart &c) { c.emit({0x96, 0x0D, 0x84, 0x40, 0x27, 0xFA}); }

void program_slow_diagonal_far_out_and_back() {
    Cart c;
    c.begin();
    c.store(VIA_ACR, ACR_PB7_T1);
    c.store(VIA_ORB, MUX_OFFSET | 0x80);
    c.store(VIA_ORA_NH, 0x00);
    c.store(VIA_ORB, MUX_BRIGHT | 0x80);
    c.store(VIA_ORA_NH, 0x30);
    for (int lit_out = 0; lit_out < 2; lit_out++) {
        // Out at 3 right and 2 down a cycle, lit or dark, far beyond the area.
        c.store(VIA_PCR, lit_out ? 0xEE : 0xCE);
        c.store(VIA_ORB, MUX_Y | 0x80);
        c.store(VIA_ORA_NH, 0xFE);
        c.store(VIA_ORB, MUX_HOLD | 0x80);
        c.store(VIA_ORA_NH, 0x03);
        c.timer1(60000);
        wait_timer1(c);
        c.store(VIA_PCR, 0xCE);  // a lit segment ends out there, recorded to its last inside point
        c.store(VIA_PCR, 0xEE);
        // Back, lit, across the whole area and out through the top-left.
        c.store(VIA_ORB, MUX_Y | 0x80);
        c.store(VIA_ORA_NH, 0x02);
        c.store(VIA_ORB, MUX_HOLD | 0x80);
        c.store(VIA_ORA_NH, 0xFD);
        c.timer1(0xFFFF);
        wait_timer1(c);
        c.store(VIA_PCR, 0xCC);
        c.emit({0x12, 0x12});
    }
    c.end();
}

void program_shift_100_while_moving() {
    Cart c;
    c.begin();
    c.store(VIA_PCR, 0xEE);
    c.store(VIA_T2CL, 3);  // shift edge every 8 cycles
    c.store(VIA_ORB, MUX_OFFSET);
    c.store(VIA_ORA_NH, 0x00);
    c.store(VIA_ORB, MUX_Y);
    c.store(VIA_ORA_NH, 0x10);
    c.store(VIA_ACR, static_cast<uint8_t>(ACR_PB7_T1 | SR_OUT_FREE_T2 << ACR_SR_SHIFT));
    c.store(VIA_ORB, MUX_HOLD | 0x80);
    c.store(VIA_ORA_NH, 0x30);
    c.store(VIA_SR, 0xA5);  // dashes, for ever
    c.timer1(2000);
    for (int i = 0; i < 60; i++) c.emit({0x3D, 0x34, 0x7E, 0x35, 0x7E, 0x12});
    c.store(VIA_ORA_NH, 0xC0);  // back, through the left edge
    c.timer1(3000);
    c.emit({0x86, 0x10, 0xC6, 0xFF, 0x5A, 0x26, 0xFD, 0x4A, 0x26, 0xF8});  // ~16,000 cycles
    c.store(VIA_T2CL, 0);  // shift edge every 2 cycles
    c.store(VIA_SR, 0x3C);
    c.store(VIA_ORA_NH, 0x20);
    c.timer1(500);
    c.delay(200);
    c.store(VIA_PCR, 0xCC);
    c.emit({0x12, 0x12});
    c.end();
}

void program_pulse_cb2_multi_cycle() {
    Cart c;
    c.begin();
    c.store(VIA_ORB, MUX_OFFSET);
    c.store(VIA_ORA_NH, 0x00);
    c.store(VIA_ORB, MUX_BRIGHT);
    c.store(VIA_ORA_NH, 0x7F);
    c.store(VIA_PCR, 0xAE);  // CB2 pulse: the beam goes dark for one cycle per ORB write
    c.store(VIA_ORB, MUX_HOLD);  // RAMP on
    c.store(VIA_ORA_NH, 0x08);
    for (int i = 0; i < 40; i++) {
        c.emit({0x0C, 0x00});              // INC <ORB: read, then write, 6 cycles
        c.emit({0x03, 0x00, 0x03, 0x00});  // COM <ORB twice
        c.emit({0xDD, 0x00});              // STD <ORB: ORB then ORA
        c.emit({0x86, 0x01, 0x97, 0x00});  // back to RAMP on, hold switch open
        c.emit({0x3D});
    }
    // CA2 pulse: each port A access zeroes the beam for one cycle.
    c.store(VIA_PCR, 0xAA);
    for (int i = 0; i < 30; i++) {
        c.emit({0x96, 0x01});        // LDA <ORA: handshake read
        c.emit({0x86, 0x05, 0x97, 0x0F});
        c.emit({0x0D, 0x01});        // TST <ORA
        c.delay(3);
    }
    // Handshake codes: low from the access until PCR is written again.
    c.store(VIA_PCR, 0x8E);
    c.emit({0x0C, 0x00});
    c.delay(20);
    c.store(VIA_PCR, 0xE8);
    c.emit({0x96, 0x01});
    c.delay(20);
    c.store(VIA_PCR, 0xEE);
    c.end();
}

void program_timers_mid_instruction() {
    Cart c;
    c.begin();
    c.store(VIA_IER, 0xE4);  // timer 1, timer 2, shift register
    c.emit({0x1C, 0xEF});    // ANDCC: interrupts on
    c.store(VIA_PCR, 0xEE);
    c.store(VIA_ORB, MUX_BRIGHT);
    c.store(VIA_ORA_NH, 0x50);
    c.store(VIA_ORB, MUX_HOLD);
    c.store(VIA_ACR, 0xC0 | SR_OUT_T2 << ACR_SR_SHIFT);  // timer 1 free-running on PB7
    for (uint16_t n = 0; n < 24; n++) {
        c.timer1(static_cast<uint16_t>(3 + n * 5));
        c.emit({0x86, static_cast<uint8_t>(n), 0x97, 0x08});           // T2C-L: the shift rate too
        c.emit({0x86, 0x00, 0x97, 0x09});                              // T2C-H: start timer 2
        c.emit({0x86, static_cast<uint8_t>(0x5A ^ n), 0x97, 0x0A});    // SR
        c.emit({0x86, static_cast<uint8_t>(0x10 + n), 0x97, 0x0F});    // X rate
        for (int i = 0; i < 6; i++) c.emit({0x3D, 0x34, 0x7E, 0x35, 0x7E});
        c.emit({0x96, 0x05, 0xB7, 0xC8, static_cast<uint8_t>(n)});     // T1C-H to RAM
        c.emit({0x96, 0x09, 0xB7, 0xC8, static_cast<uint8_t>(0x40 + n)});
        if (n % 6 == 5) c.emit({0x13});  // SYNC: the next flag ends the wait
        if (n % 8 == 7) c.emit({0x96, 0x04, 0x96, 0x08});  // stop both timers
    }
    c.store(VIA_ACR, 0x00);
    c.store(VIA_PCR, 0xCC);
    c.emit({0x12});
    c.end();
}

// A random console program that draws: port writes for the holds and rates, timed
// ramps, blanking through CB2 and the shift register, ZERO, the sound-chip bus,
// read-modify-write accesses, long instructions, waits on the flags, interrupts.
void program_random(uint32_t seed) {
    std::mt19937 rng(seed);
    const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
    static const uint8_t acrs[] = {0x00, 0x80, 0x98, 0x90, 0x94, 0x18, 0x10, 0xC0, 0xD0,
                                   0x88, 0x84, 0x04, 0x08, 0xA0, 0x9C, 0xD4, 0x14};
    static const uint8_t pcrs[] = {0xCC, 0xCE, 0xEE, 0xEE, 0xEE, 0xAE, 0xEA, 0x8E,
                                   0xE8, 0xAA, 0x0E, 0xCA, 0x00, 0xAC, 0xEC};
    Cart c;
    c.begin();
    c.store(VIA_IER, static_cast<uint8_t>(0x80 | (pick(2) ? 0x40 : 0) | (pick(2) ? 0x20 : 0) | (pick(2) ? 0x04 : 0)));
    for (int i = 0; i < 220; i++) {
        const int k = pick(100);
        if (k < 20) {
            c.store(VIA_ORB, static_cast<uint8_t>(pick(8) | (pick(3) ? 0x80 : 0) | (pick(4) == 0 ? pick(4) << 3 : 0)));
        } else if (k < 36) {
            c.store(pick(4) ? VIA_ORA_NH : VIA_ORA, static_cast<uint8_t>(rng()));
        } else if (k < 46) {
            c.timer1(static_cast<uint16_t>(pick(4) ? pick(400) : pick(3000)));
        } else if (k < 51) {
            c.store(VIA_ACR, acrs[pick(std::size(acrs))]);
        } else if (k < 57) {
            c.store(VIA_PCR, pcrs[pick(std::size(pcrs))]);
        } else if (k < 62) {
            c.store(pick(2) ? VIA_SR : VIA_T2CL, static_cast<uint8_t>(pick(3) ? pick(8) : pick(256)));
        } else if (k < 65) {
            c.emit({0xCC, static_cast<uint8_t>(pick(200)), static_cast<uint8_t>(pick(3)), 0xDD, 0x08});  // timer 2
        } else if (k < 72) {
            static const uint8_t rmw[] = {0x0C, 0x03, 0x0D, 0x00};  // INC, COM, TST, NEG
            c.emit({rmw[pick(4)], static_cast<uint8_t>(pick(2) ? 0x00 : pick(16))});
        } else if (k < 78) {
            c.emit({0x96, static_cast<uint8_t>(pick(16)), 0xB7, 0xC9, static_cast<uint8_t>(pick(256))});
        } else if (k < 86) {
            c.delay(static_cast<uint8_t>(1 + pick(120)));
        } else if (k < 91) {
            for (int j = pick(6); j >= 0; j--) c.emit({0x3D, 0x34, 0x7E, 0x35, 0x7E});
        } else if (k < 95) {
            // Wait for timer 1's flag: LDB #k; LDA <IFR; ANDA #$40; BNE out; DECB; BNE back.
            c.emit({0xC6, static_cast<uint8_t>(1 + pick(200)), 0x96, 0x0D, 0x84, 0x40, 0x26, 0x03, 0x5A, 0x26, 0xF7});
        } else if (k < 97) {
            c.emit({0x1C, 0xEF});
        } else if (k < 99) {
            c.emit({0x1A, 0x10});
        } else {
            const int e = pick(7);
            if (e == 0) c.emit({0xDD, 0x00});  // STD <ORB: port B then port A in one instruction
            // RAM and the VIA written together, then the RAM byte read back alone.
            if (e == 1) {
                const uint8_t lo = static_cast<uint8_t>(pick(256));
                const uint8_t hi = static_cast<uint8_t>(pick(2) ? 0xD8 : 0xDC);
                c.emit({0x86, static_cast<uint8_t>(pick(256)), 0xB7, hi, lo, 0xB6, hi, lo, 0xB7, 0xCA, lo});
            }
            // Empty space and read-only images: reads kept in RAM, writes dropped.
            if (e == 2) c.emit({0xB6, 0x8A, 0x55, 0xB7, 0xCB, 0x00, 0xB6, 0xC1, 0x23, 0xB7, 0xCB, 0x01});
            if (e == 3) c.emit({0x86, 0x77, 0xB7, 0x01, 0x00, 0xB7, 0xE1, 0x00, 0xB6, 0x01, 0x00, 0xB7, 0xCB, 0x02});
            // Four VIA registers pulled in one instruction: their read side effects in order.
            if (e == 4) c.emit({0xCE, 0xD0, static_cast<uint8_t>(pick(13)), 0x37, 0x16, 0xBF, 0xCB, 0x04});
            // Two written by one push.
            if (e == 5) c.emit({0xCE, 0xD0, static_cast<uint8_t>(2 + pick(14)), 0xCC, static_cast<uint8_t>(pick(256)),
                                static_cast<uint8_t>(pick(256)), 0x36, 0x06});
            if (e == 6) c.emit({0x13});  // SYNC
        }
    }
    c.end();
}

// ---------------------------------------------------------------- tests

struct ProgramRow {
    const char *what;
    void (*write)();
    int32_t cycles;
};

// Every cycle of the machine is what the console's rules make of it: the VIA's timers
// and shift register, the pulse and handshake lines, the beam's segments across the
// area's edges, the display list and the frame cut, whatever the budgets.
TEST(MachineAgainstModel, DirectedPrograms) {
    const ProgramRow rows[] = {
        {"lines leaving the area during long instructions", program_edges_with_long_instructions, 400000},
        {"a slow diagonal far outside and back across the area", program_slow_diagonal_far_out_and_back, 600000},
        {"shift mode 100 rotating while the beam moves", program_shift_100_while_moving, 300000},
        {"pulse and handshake lines with multi-cycle accesses", program_pulse_cb2_multi_cycle, 300000},
        {"timers expiring in the middle of long instructions", program_timers_mid_instruction, 400000},
    };
    for (const ProgramRow &r : rows) {
        std::mt19937 rng(99);
        r.write();
        expect_machine_matches_model(std::string(r.what) + ", one burst after another",
                                     std::vector<int32_t>(r.cycles / BURST_CYCLES + 1, BURST_CYCLES));
        expect_machine_matches_model(std::string(r.what) + ", mixed budgets", mixed_budgets(rng, r.cycles));
        expect_machine_matches_model(std::string(r.what) + ", single steps", std::vector<int32_t>(20000, 1));
    }
}

TEST(MachineAgainstModel, RandomDrawingPrograms) {
    for (uint32_t seed = 1; seed <= 40; seed++) {
        std::mt19937 rng(seed * 31 + 7);
        program_random(seed);
        for (uint8_t &j : run_joy) j = static_cast<uint8_t>(rng());
        const std::string what = "random program " + std::to_string(seed);
        expect_machine_matches_model(what + ", mixed budgets", mixed_budgets(rng, 250000));
        expect_machine_matches_model(what + ", single steps", std::vector<int32_t>(6000, 1));
    }
    for (uint8_t &j : run_joy) j = 128;
}

std::vector<uint8_t> read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Cartridges written by others, started by the built-in system ROM, with the buttons
// pressed now and then between bursts and the stick held off centre.
TEST(MachineAgainstModel, SharedCartridgesOnTheBuiltInRom) {
    const char *carts[] = {"super_tank.bin", "bouncer6.bin", "minimalist_star.bin", "philosophicals.bin",
                           "vecpong.bin"};
    const std::string folder = SHARED_CARTS;
    if (read_file(folder + "/" + carts[0]).empty()) GTEST_SKIP() << "no shared cartridges in " << folder;
    const uint8_t presses[] = {0xFF, 0xFE, 0xFF, 0xFD, 0xFB, 0xF7, 0xFF, 0xF0};
    for (const char *name : carts) {
        const std::vector<uint8_t> cart = read_file(folder + "/" + name);
        ASSERT_FALSE(cart.empty()) << name;
        ASSERT_LE(cart.size(), size_t(CARTRIDGE_ROM_SIZE)) << name;
        std::memcpy(system_rom, builtin_rom, sizeof system_rom);
        std::memset(cartridge_rom, 0, sizeof cartridge_rom);
        std::memcpy(cartridge_rom, cart.data(), cart.size());
        const uint8_t joy[4] = {200, 40, 128, 128};
        std::memcpy(run_joy, joy, sizeof run_joy);
        run_buttons.clear();
        for (int i = 0; i < 150; i++) run_buttons.push_back(presses[(i / 10) % std::size(presses)]);
        std::mt19937 rng(5);
        expect_machine_matches_model(std::string(name) + ", bursts", std::vector<int32_t>(150, BURST_CYCLES));
        run_buttons.clear();
        expect_machine_matches_model(std::string(name) + ", mixed budgets", mixed_budgets(rng, 1500000));
        expect_machine_matches_model(std::string(name) + ", single steps", std::vector<int32_t>(20000, 1));
    }
    for (uint8_t &j : run_joy) j = 128;
}

}  // namespace
