// The whole machine on a short run: a cartridge, optionally a system ROM, and the
// controller and burst sizes the input chooses, the sound chip's samples taken after
// every burst as the audio thread would take them.
//
// An input that starts with the bytes "QFZ" carries a control block:
//
//   "QFZ" flags frames events   then events x 4 bytes: burst, buttons, stick x, stick y
//   [8,192 bytes of system ROM if flags bit 0]   then the cartridge, up to 32,768 bytes
//
//   flags bit 0: the system ROM comes from the input (cut short: the rest is the
//                built-in image's); else the built-in image
//   flags bit 1: after the reset, start the cartridge at 0x0000 instead of letting
//                the system ROM start; else the ROM starts and reads its header
//   frames:      the run lasts 1 + frames % 8 frames of 50,000 cycles
//   burst:       cycles of a burst, 1 to about 30,000, most of them short
//
// The events are applied in turn, one per burst, and repeat. Any other input is a
// cartridge alone (the published cartridges are seeds as they are): the system ROM
// starts it for eight frames, then it runs from 0x0000 for eight more, in bursts of
// 30,000 cycles.
//
// Checked: after every burst, the frame counter in its range and the cycles run
// adding up to the frames drawn (no stuck frame, no runaway), the VIA's interrupt
// output following its flags, the beam and the sound chip's port within their
// ranges, the sound chip's state within its ranges, its stream at the machine's
// cycle and one sample for every 68.03 cycles; at every frame, the display list
// within its capacity and every vector on screen.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cpu/cpu.h"
#include "data/builtin_rom.h"
#include "machine/beam.h"
#include "machine/console.h"
#include "machine/psg.h"
#include "machine/vector.h"
#include "machine/via.h"
#include "sound/audio_ring.h"
#include "sound/audio_stream.h"
#include "sound/psg_chip.h"

namespace {

constexpr uint8_t FLAG_OWN_ROM = 0x01;
constexpr uint8_t FLAG_CART_AT_ONCE = 0x02;
constexpr int MAX_EVENTS = 64;
// A step costs at most an interrupt entry and the longest instruction.
constexpr int64_t MAX_STEP_CYCLES = 40;

struct Event {
    int32_t burst;
    uint8_t buttons;  // low four bits, 0 = pressed
    uint8_t stick_x, stick_y;
};

struct Control {
    uint8_t flags;
    int frames;
    Event events[MAX_EVENTS];
    int event_count;
};

int64_t frames_drawn;
const Event kRawEvent = {BURST_CYCLES, 0x0F, 128, 128};

[[noreturn]] void broken(const char *what, long long value) {
    std::fprintf(stderr, "machine fuzz: %s (%lld) after %lld frames\n", what, value, (long long)frames_drawn);
    std::abort();
}

void check_frame() {
    if (vector_count < 0 || vector_count > VECTOR_CAPACITY) broken("vector_count out of range", vector_count);
    for (int32_t i = 0; i < vector_count; i++) {
        const Vector &v = vector_current[i];
        if (!beam_inside(v.x0, v.y0) || !beam_inside(v.x1, v.y1)) broken("vector outside the display area", i);
        if (v.intensity > 127) broken("vector brightness above 127", v.intensity);
    }
    frames_drawn++;
}

void check_machine() {
    if (frame_countdown < 0 || frame_countdown > FRAME_CYCLES) broken("frame_countdown out of range", frame_countdown);
    if (bool(via.ifr & IFR_IRQ) != bool(via.ifr & via.ier & 0x7F)) broken("IFR bit 7 does not follow the flags", via.ifr);
    if (via.ier & 0x80) broken("IER bit 7 stored", via.ier);
    if (via.t1_pb7 != 0 && via.t1_pb7 != ORB_PB7) broken("timer 1's PB7 level", via.t1_pb7);
    if (via.sr_bits > 8) broken("shift register bit count", via.sr_bits);
    if (via.ca2 > 1 || via.cb2 > 1) broken("CA2 or CB2 level", via.ca2 * 2 + via.cb2);
    if (beam.x < -BEAM_LIMIT || beam.x > BEAM_LIMIT) broken("beam x beyond its limit", beam.x);
    if (beam.y < -BEAM_LIMIT || beam.y > BEAM_LIMIT) broken("beam y beyond its limit", beam.y);
    if (beam.brightness > 127) broken("beam brightness", beam.brightness);
    if (beam.compare_bit != 0 && beam.compare_bit != BEAM_COMPARE_BIT) broken("comparator output", beam.compare_bit);
    if (beam.seg_open > 1) broken("segment flag", beam.seg_open);
    if (psg_select < 0 || psg_select >= PSG_REGISTERS) broken("sound register selected", psg_select);
    if (cpu_wait < 0 || cpu_wait > 2) broken("processor wait state", cpu_wait);
}

void check_sound() {
    if (audio_stream.now != machine_time) broken("the sound stream behind the machine", audio_stream.now - machine_time);
    for (int ch = 0; ch < PSG_CHANNELS; ch++)
        if (psg_chip.tone_out[ch] > 1) broken("square wave level", psg_chip.tone_out[ch]);
    if (psg_chip.noise_place >= PSG_NOISE_SEQUENCE) broken("noise register place", psg_chip.noise_place);
    if (psg_chip.envelope_step > 15) broken("envelope step", psg_chip.envelope_step);
    if (psg_chip.envelope_invert != 0 && psg_chip.envelope_invert != 15) broken("envelope direction", psg_chip.envelope_invert);
    const float out = psg_chip_output();
    if (!(out >= 0.0f && out <= 3.0f)) broken("chip output outside 0..3 (thousandths)", (long long)(out * 1000));
}

// The controller as the keyboard handlers set it, between bursts.
void apply(const Event &e) {
    psg_set(PSG_BUTTONS, uint8_t((psg_get(PSG_BUTTONS) & 0xF0) | (e.buttons & 0x0F)));
    joy_axis[0] = e.stick_x;
    joy_axis[1] = e.stick_y;
}

// Bursts until the frames are run; every cycle since the reset is accounted for, and
// every sample since then.
void run(const Control &c, int frames) {
    uint8_t sound[AUDIO_RING_SIZE];
    int64_t asked = 0, bursts = 0, samples = 0;
    const int64_t start_frames = frames_drawn, start_time = machine_time;
    audio_ring_clear();
    for (int i = 0; asked < int64_t(frames) * FRAME_CYCLES; i = (i + 1) % c.event_count) {
        const Event &e = c.events[i];
        apply(e);
        machine_run(e.burst);
        asked += e.burst;
        bursts++;
        check_machine();
        check_sound();
        samples += audio_ring_take(sound, AUDIO_RING_SIZE);
        const int64_t due = (machine_time - start_time) * AUDIO_RATE / AUDIO_CLOCK;
        if (samples < due - 2 || samples > due + 2) broken("samples for the cycles run", samples - due);
        // Cycles run: whole frames drawn plus the part of the current one.
        const int64_t ran = (frames_drawn - start_frames) * FRAME_CYCLES + (FRAME_CYCLES - frame_countdown);
        if (ran < asked - MAX_STEP_CYCLES) broken("fewer cycles run than asked: a frame is stuck", ran - asked);
        if (ran > asked + bursts * MAX_STEP_CYCLES) broken("more cycles run than asked", ran - asked);
        if (machine_time - start_time != ran) broken("machine time and frames disagree", machine_time - start_time - ran);
    }
}

// Reads the control block; returns where the images begin, or null for a raw cartridge.
const uint8_t *parse_control(const uint8_t *data, size_t size, Control &c) {
    if (size < 6 || std::memcmp(data, "QFZ", 3) != 0) return nullptr;
    c.flags = data[3];
    c.frames = 1 + data[4] % 8;
    c.event_count = data[5] % (MAX_EVENTS + 1);
    const uint8_t *p = data + 6, *end = data + size;
    int n = 0;
    for (; n < c.event_count && end - p >= 4; n++, p += 4) {
        // Squared, so that most bursts are short and a few near a whole burst.
        c.events[n] = Event{1 + p[0] * p[0] * 461 / 1000, p[1], p[2], p[3]};
    }
    c.event_count = n;
    if (n == 0) c.events[c.event_count++] = kRawEvent;
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Control c{};
    const uint8_t *images = parse_control(data, size, c);
    const uint8_t *end = data + size;
    std::memcpy(system_rom, builtin_rom, SYSTEM_ROM_SIZE);
    if (images && (c.flags & FLAG_OWN_ROM)) {
        size_t n = std::min(size_t(end - images), size_t(SYSTEM_ROM_SIZE));
        std::memcpy(system_rom, images, n);
        images += n;
    }
    const uint8_t *cart = images ? images : data;
    if (size_t(end - cart) > size_t(CARTRIDGE_ROM_SIZE)) return -1;
    std::memset(cartridge_rom, 0, sizeof cartridge_rom);
    if (end > cart) std::memcpy(cartridge_rom, cart, size_t(end - cart));
    machine_render_hook = check_frame;
    frames_drawn = 0;
    audio_stream_power_on();
    machine_time = 0;

    if (images) {
        machine_reset();
        if (c.flags & FLAG_CART_AT_ONCE) cpu.pc = 0x0000;
        run(c, c.frames);
        return 0;
    }
    c.events[0] = kRawEvent;
    c.event_count = 1;
    machine_reset();
    run(c, 8);
    machine_reset();
    cpu.pc = 0x0000;
    run(c, 8);
    return 0;
}
