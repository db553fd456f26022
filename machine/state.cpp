// Save and load of the whole machine. Each chip's fields are listed once, in a
// function that either writes them out or reads them in, so that saving and loading
// cannot disagree. A load is read into a copy and checked whole before anything of
// the running machine changes.
#include "machine/state.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "cpu/cpu.h"
#include "machine/beam.h"
#include "machine/console.h"
#include "machine/psg.h"
#include "machine/via.h"
#include "sound/audio_stream.h"
#include "sound/psg_chip.h"

namespace {

constexpr char STATE_MAGIC[8] = {'Q', 'N', 'X', 'S', 'T', 'A', 'T', 'E'};
constexpr size_t STATE_HEADER = 32;     // magic, version, length, the two hashes
constexpr size_t STATE_CHECKSUM = 8;    // after the records
constexpr size_t STATE_HASHES_AT = 16;  // where the checksummed bytes begin

// A record that grows needs its new field in its list below: these sizes are the
// records as those lists know them.
static_assert(sizeof(CpuState) == 14, "CpuState changed: update state_cpu");
static_assert(sizeof(ViaState) == 28, "ViaState changed: update state_via");
static_assert(sizeof(BeamState) == 56, "BeamState changed: update state_beam");
static_assert(sizeof(PsgChip) == 40, "PsgChip changed: update state_sound");
static_assert(sizeof(AudioStream) == 32, "AudioStream changed: update state_sound");

// Everything of the machine a state holds, as plain values.
struct MachineImage {
    CpuState cpu;
    int32_t cpu_wait;
    ViaState via;
    BeamState beam;
    uint8_t joy_axis[4];
    uint8_t psg_regs[PSG_REGISTERS];
    int32_t psg_select;
    PsgChip chip;
    AudioStream stream;
    uint8_t ram[RAM_SIZE];
    int32_t frame_countdown;
    int64_t frames;
    int64_t time;
};

// Walks the records: writes each field at out, or reads it from in, or, with
// neither, only counts the bytes.
struct StateCursor {
    uint8_t *out;
    const uint8_t *in;
    size_t at;
};

template <typename T>
void field(StateCursor &c, T &value) {
    static_assert(std::is_integral_v<T>);
    using U = std::make_unsigned_t<T>;
    if (c.out) {
        const U u = static_cast<U>(value);
        for (size_t i = 0; i < sizeof(T); i++) c.out[c.at + i] = static_cast<uint8_t>(u >> (8 * i));
    } else if (c.in) {
        U u = 0;
        for (size_t i = 0; i < sizeof(T); i++) u = static_cast<U>(u | U(c.in[c.at + i]) << (8 * i));
        value = static_cast<T>(u);
    }
    c.at += sizeof(T);
}

// A float as its bits: the sound's running sums continue to the last bit.
void field(StateCursor &c, float &value) {
    uint32_t bits = std::bit_cast<uint32_t>(value);
    field(c, bits);
    value = std::bit_cast<float>(bits);
}

template <typename T, size_t N>
void field(StateCursor &c, T (&values)[N]) {
    for (T &v : values) field(c, v);
}

void state_cpu(StateCursor &c, MachineImage &m) {
    field(c, m.cpu.a);
    field(c, m.cpu.b);
    field(c, m.cpu.x);
    field(c, m.cpu.y);
    field(c, m.cpu.u);
    field(c, m.cpu.s);
    field(c, m.cpu.pc);
    field(c, m.cpu.dp);
    field(c, m.cpu.cc);
    field(c, m.cpu_wait);
}

void state_via(StateCursor &c, MachineImage &m) {
    ViaState &v = m.via;
    field(c, v.orb);
    field(c, v.ora);
    field(c, v.ddrb);
    field(c, v.ddra);
    field(c, v.t1_counter);
    field(c, v.t1_latch_lo);
    field(c, v.t1_latch_hi);
    field(c, v.t1_running);
    field(c, v.t1_armed);
    field(c, v.t1_pb7);
    field(c, v.t2_counter);
    field(c, v.t2_latch_lo);
    field(c, v.t2_running);
    field(c, v.t2_armed);
    field(c, v.sr);
    field(c, v.sr_bits);
    field(c, v.sr_divider);
    field(c, v.sr_phase);
    field(c, v.sr_out);
    field(c, v.acr);
    field(c, v.pcr);
    field(c, v.ifr);
    field(c, v.ier);
    field(c, v.ca2);
    field(c, v.cb2);
}

void state_beam(StateCursor &c, MachineImage &m) {
    BeamState &b = m.beam;
    field(c, b.dac);
    field(c, b.y_hold);
    field(c, b.offset_hold);
    field(c, b.brightness);
    field(c, b.compare_input);
    field(c, b.compare_bit);
    field(c, b.x_rate);
    field(c, b.y_rate);
    field(c, b.x);
    field(c, b.y);
    field(c, b.seg_open);
    field(c, b.seg_x0);
    field(c, b.seg_y0);
    field(c, b.seg_x1);
    field(c, b.seg_y1);
    field(c, b.seg_dx);
    field(c, b.seg_dy);
    field(c, b.seg_brightness);
    field(c, m.joy_axis);
}

void state_psg(StateCursor &c, MachineImage &m) {
    field(c, m.psg_regs);
    field(c, m.psg_select);
}

// The generator and the stream that turns it into samples; the samples already made
// are the audio device's, not the machine's.
void state_sound(StateCursor &c, MachineImage &m) {
    PsgChip &p = m.chip;
    field(c, p.regs);
    field(c, p.tone_count);
    field(c, p.tone_out);
    field(c, p.noise_count);
    field(c, p.noise_place);
    field(c, p.envelope_count);
    field(c, p.envelope_step);
    field(c, p.envelope_invert);
    field(c, p.envelope_holding);
    AudioStream &s = m.stream;
    field(c, s.now);
    field(c, s.tick_left);
    field(c, s.sample_left);
    field(c, s.sum);
    field(c, s.dc_in);
    field(c, s.dc_out);
}

void state_board(StateCursor &c, MachineImage &m) {
    field(c, m.ram);
    field(c, m.frame_countdown);
    field(c, m.frames);
    field(c, m.time);
}

void state_records(StateCursor &c, MachineImage &m) {
    state_cpu(c, m);
    state_via(c, m);
    state_beam(c, m);
    state_psg(c, m);
    state_sound(c, m);
    state_board(c, m);
}

void state_capture(MachineImage &m) {
    m.cpu = cpu;
    m.cpu_wait = cpu_wait;
    m.via = via;
    m.beam = beam;
    std::memcpy(m.joy_axis, joy_axis, sizeof m.joy_axis);
    for (int r = 0; r < PSG_REGISTERS; r++) m.psg_regs[r] = psg_get(r);
    m.psg_select = psg_select;
    m.chip = psg_chip;
    m.stream = audio_stream;
    std::memcpy(m.ram, ram, sizeof m.ram);
    m.frame_countdown = frame_countdown;
    m.frames = machine_frames;
    m.time = machine_time;
}

// A fresh reset first: the bus hooks, the processor's page map, the board's and the
// display list's own bookkeeping are then as after any reset, and every field a
// state holds is overwritten.
void state_commit(const MachineImage &m) {
    machine_reset();
    cpu = m.cpu;
    cpu_wait = m.cpu_wait;
    via = m.via;
    beam = m.beam;
    std::memcpy(joy_axis, m.joy_axis, sizeof joy_axis);
    for (int r = 0; r < PSG_REGISTERS; r++) psg_set(r, m.psg_regs[r]);
    psg_select = m.psg_select;
    psg_chip = m.chip;
    audio_stream = m.stream;
    std::memcpy(ram, m.ram, sizeof ram);
    frame_countdown = m.frame_countdown;
    machine_frames = m.frames;
    machine_time = m.time;
}

// The sound generator's longest periods in ticks. Its counters stay below them: a
// count past a period that was lowered moves at the next tick.
constexpr uint32_t PSG_TONE_LONGEST = uint32_t(PSG_COARSE_BITS) << 8 | 0xFF;
constexpr uint32_t PSG_NOISE_LONGEST = 2 * PSG_NOISE_BITS;
constexpr uint32_t PSG_ENVELOPE_LONGEST = 2 * 0xFFFF;

bool flag(uint8_t v) { return v <= 1; }
bool within(int64_t v, int64_t limit) { return v >= -limit && v <= limit; }

// What a checksum cannot catch: a file made up by hand. Values that index a table,
// count bits or feed the beam's arithmetic must lie where the machine keeps them, and
// the sound may lag the machine by no more than a second, which the next run makes up.
bool state_possible(const MachineImage &m) {
    const ViaState &v = m.via;
    const BeamState &b = m.beam;
    const bool cpu_ok = m.cpu_wait >= 0 && m.cpu_wait <= 2;
    const bool via_ok = flag(v.t1_running) && flag(v.t1_armed) && (v.t1_pb7 == 0 || v.t1_pb7 == ORB_PB7) &&
                        flag(v.t2_running) && flag(v.t2_armed) && v.sr_bits <= 8 && flag(v.sr_phase) &&
                        flag(v.sr_out) && flag(v.ca2) && flag(v.cb2) && (v.ier & IER_SET) == 0 &&
                        (v.ifr & IFR_IRQ) == ((v.ifr & v.ier & 0x7F) ? IFR_IRQ : 0);
    const bool beam_ok = b.brightness <= 127 && b.seg_brightness <= 127 &&
                         (b.compare_bit == 0 || b.compare_bit == BEAM_COMPARE_BIT) && flag(b.seg_open) &&
                         within(b.x_rate, 255) && within(b.y_rate, 255) && within(b.x, BEAM_LIMIT) &&
                         within(b.y, BEAM_LIMIT) && within(b.seg_x0, BEAM_LIMIT) && within(b.seg_y0, BEAM_LIMIT) &&
                         within(b.seg_x1, BEAM_LIMIT) && within(b.seg_y1, BEAM_LIMIT) &&
                         within(b.seg_dx, 2 * int64_t(BEAM_LIMIT)) && within(b.seg_dy, 2 * int64_t(BEAM_LIMIT));
    const PsgChip &p = m.chip;
    const AudioStream &s = m.stream;
    const bool sound_ok = flag(p.tone_out[0]) && flag(p.tone_out[1]) && flag(p.tone_out[2]) &&
                          p.tone_count[0] < PSG_TONE_LONGEST && p.tone_count[1] < PSG_TONE_LONGEST &&
                          p.tone_count[2] < PSG_TONE_LONGEST && p.noise_count < PSG_NOISE_LONGEST &&
                          p.envelope_count < PSG_ENVELOPE_LONGEST && p.noise_place < PSG_NOISE_SEQUENCE && p.envelope_step <= 15 &&
                          (p.envelope_invert == 0 || p.envelope_invert == 15) && flag(p.envelope_holding) &&
                          s.now >= 0 && s.now <= m.time && m.time - s.now <= AUDIO_CLOCK && s.tick_left >= 1 && s.tick_left <= PSG_TICK_CYCLES &&
                          s.sample_left >= 1 && s.sample_left <= AUDIO_UNITS_PER_SAMPLE && std::isfinite(s.sum) &&
                          std::fabs(s.sum) <= 3.0f * AUDIO_UNITS_PER_SAMPLE && std::isfinite(s.dc_in) &&
                          std::isfinite(s.dc_out) && std::fabs(s.dc_in) <= 3.0f && std::fabs(s.dc_out) <= 1000.0f;
    const bool board_ok = m.psg_select >= 0 && m.psg_select < PSG_REGISTERS && m.frame_countdown >= 0 &&
                          m.frame_countdown <= FRAME_CYCLES && m.frames >= 0;
    return cpu_ok && via_ok && beam_ok && sound_ok && board_ok;
}

// The header's and the checksum's numbers, as the records' fields are written.
template <typename T>
void put_number(uint8_t *p, T value) {
    StateCursor c{p, nullptr, 0};
    field(c, value);
}

template <typename T>
T get_number(const uint8_t *p) {
    T value{};
    StateCursor c{nullptr, p, 0};
    field(c, value);
    return value;
}

uint64_t state_system_hash() { return state_hash(system_rom, SYSTEM_ROM_SIZE); }

}  // namespace

uint64_t state_hash(const uint8_t *data, size_t size, uint64_t seed) {
    uint64_t h = seed;
    for (size_t i = 0; i < size; i++) {
        h ^= data[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

uint64_t state_cartridge_hash() { return state_hash(cartridge_rom, CARTRIDGE_ROM_SIZE); }

size_t state_size() {
    static const size_t size = [] {
        StateCursor counter{nullptr, nullptr, 0};
        MachineImage m{};
        state_records(counter, m);
        return STATE_HEADER + counter.at + STATE_CHECKSUM;
    }();
    return size;
}

void state_save(uint8_t *out) {
    const size_t size = state_size();
    std::memcpy(out, STATE_MAGIC, sizeof STATE_MAGIC);
    put_number(out + 8, STATE_VERSION);
    put_number(out + 12, static_cast<uint32_t>(size));
    put_number(out + 16, state_system_hash());
    put_number(out + 24, state_cartridge_hash());
    MachineImage m;
    state_capture(m);
    StateCursor writer{out + STATE_HEADER, nullptr, 0};
    state_records(writer, m);
    const size_t end = size - STATE_CHECKSUM;
    put_number(out + end, state_hash(out + STATE_HASHES_AT, end - STATE_HASHES_AT));
}

StateResult state_load(const uint8_t *data, size_t size) {
    // A start of the magic alone is a state cut short, an empty file too.
    if (size < 16) {
        if (size == 0) return STATE_TRUNCATED;
        const size_t n = size < sizeof STATE_MAGIC ? size : sizeof STATE_MAGIC;
        return std::memcmp(data, STATE_MAGIC, n) == 0 ? STATE_TRUNCATED : STATE_NOT_A_STATE;
    }
    if (std::memcmp(data, STATE_MAGIC, sizeof STATE_MAGIC) != 0) return STATE_NOT_A_STATE;
    if (get_number<uint32_t>(data + 8) != STATE_VERSION) return STATE_OTHER_VERSION;
    const size_t length = get_number<uint32_t>(data + 12);
    if (size < length) return STATE_TRUNCATED;
    if (size > length || length != state_size()) return STATE_DAMAGED;
    const size_t end = size - STATE_CHECKSUM;
    if (get_number<uint64_t>(data + end) != state_hash(data + STATE_HASHES_AT, end - STATE_HASHES_AT)) return STATE_DAMAGED;
    if (get_number<uint64_t>(data + 16) != state_system_hash()) return STATE_OTHER_ROM;
    if (get_number<uint64_t>(data + 24) != state_cartridge_hash()) return STATE_OTHER_CARTRIDGE;

    MachineImage m{};
    StateCursor reader{nullptr, data + STATE_HEADER, 0};
    state_records(reader, m);
    if (!state_possible(m)) return STATE_IMPOSSIBLE;
    state_commit(m);
    return STATE_OK;
}

const char *state_message(StateResult result) {
    switch (result) {
    case STATE_OK: return "loaded";
    case STATE_NOT_A_STATE: return "not a quenrix state file";
    case STATE_OTHER_VERSION: return "a state of another quenrix version";
    case STATE_TRUNCATED: return "the state file is cut short";
    case STATE_DAMAGED: return "the state file is damaged";
    case STATE_OTHER_ROM: return "the state was saved with another system ROM";
    case STATE_OTHER_CARTRIDGE: return "the state was saved with another cartridge";
    case STATE_IMPOSSIBLE: return "the state holds values no console can have";
    }
    return "unknown state error";
}
