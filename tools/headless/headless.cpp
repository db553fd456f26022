// quenrix-headless: the console run in bursts of 30,000 cycles, as the window runs
// it, with a renderer of its own that keeps the last drawn frame.
#include "tools/headless/headless.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cpu/cpu.h"
#include "cpu/fault.h"
#include "data/builtin_rom.h"
#include "host/loader.h"
#include "host/state_file.h"
#include "machine/console.h"
#include "machine/controller.h"
#include "machine/psg.h"
#include "machine/vector.h"
#include "sound/audio_ring.h"
#include "sound/audio_stream.h"

namespace {

// A copy of the list, so that the dump, the SVG and the debugger's save can still show a whole
// frame after the machine has begun the next one.
Vector last_frame[VECTOR_CAPACITY];
int32_t last_frame_count;

void capture_frame() {
    // The count is held to the capacity, so the copy can't run past last_frame.
    int32_t n = vector_count < VECTOR_CAPACITY ? vector_count : VECTOR_CAPACITY;
    std::memcpy(last_frame, vector_current, sizeof(Vector) * size_t(n));
    last_frame_count = n;
}

// Every frame boundary adds 50,000 to the countdown that started at 50,000. Both
// counts go on from a loaded state's.
int64_t cycles_run() { return machine_frames * FRAME_CYCLES + (FRAME_CYCLES - frame_countdown); }
// The totals at the start of this run. They are subtracted wherever only this run counts: with a
// state loaded at frame 300, --frames 60 ends at frame 360.
int64_t start_frames, start_cycles;

// A held input acts as its key does: a press when the hold starts, a release when it ends.
void apply_key(int pad, HeadlessKey key, bool down) {
    switch (key) {
    // Subtracting KEY_1 gives the button's index from 0 to 3, which relies on the four keys being
    // consecutive in the enum.
    case KEY_1: case KEY_2: case KEY_3: case KEY_4: controller_set_button(pad, key - KEY_1, down); break;
    case KEY_LEFT: controller_set_axis(pad, AXIS_X, down ? AXIS_LOW : AXIS_CENTRE); break;
    case KEY_RIGHT: controller_set_axis(pad, AXIS_X, down ? AXIS_HIGH : AXIS_CENTRE); break;
    case KEY_UP: controller_set_axis(pad, AXIS_Y, down ? AXIS_HIGH : AXIS_CENTRE); break;
    case KEY_DOWN: controller_set_axis(pad, AXIS_Y, down ? AXIS_LOW : AXIS_CENTRE); break;
    case KEY_COUNT: break;
    }
}

void apply_holds(const HeadlessOptions &opts, bool *held) {
    for (int i = 0; i < opts.hold_count; i++) {
        const HeadlessHold &h = opts.holds[i];
        // Both ends are included, and the frames are the machine's totals, so those of a loaded
        // state count. This is looked at only as a burst starts, so a hold begins with the first
        // burst that starts inside its range.
        bool now = machine_frames >= h.from_frame && machine_frames <= h.to_frame;
        // Keys are touched only when a hold starts or ends. Applying them at every burst would
        // undo what the debugger's hold and release commands set in between.
        if (now != held[i]) apply_key(h.pad, h.key, now);
        held[i] = now;
    }
}

bool run_done(const HeadlessOptions &opts) {
    // A cycle count of 0 or more takes precedence over frames. The main loop asks only between
    // bursts, so a run goes on to the end of its burst: 40,000 cycles take two bursts of 30,000.
    return opts.cycles >= 0 ? cycles_run() - start_cycles >= opts.cycles : machine_frames - start_frames >= opts.frames;
}

FILE *open_output(const char *path) {
    // "-" stands for standard output. The function exits when a file can't be opened, so callers
    // never get null.
    if (std::strcmp(path, "-") == 0) return stdout;
    FILE *f = std::fopen(path, "wb");
    if (!f) {
        std::fprintf(stderr, "quenrix-headless: can't write %s\n", path);
        std::exit(1);
    }
    return f;
}

void close_output(FILE *f, const char *path) {
    // The flush brings out write errors still hidden in the buffer, and ferror those from earlier
    // calls. Standard output is checked but left open, because other outputs may still go there.
    bool ok = std::fflush(f) == 0 && !std::ferror(f);
    if (f != stdout) ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "quenrix-headless: error while writing %s\n", path);
        std::exit(1);
    }
}

void write_dump(const char *path) {
    FILE *f = open_output(path);
    std::fprintf(f, "cycles %lld\nframes %lld\n", (long long)cycles_run(), (long long)machine_frames);
    std::fprintf(f, "cpu a=%02x b=%02x x=%04x y=%04x u=%04x s=%04x pc=%04x dp=%02x cc=%02x\n", cpu.a, cpu.b,
                 cpu.x, cpu.y, cpu.u, cpu.s, cpu.pc, cpu.dp, cpu.cc);
    std::fputs("psg", f);
    for (int i = 0; i < PSG_REGISTERS; i++) std::fprintf(f, " %02x", psg_get(i));
    std::fputc('\n', f);
    // One line per 16 bytes, labelled with the processor's address: row 32 prints as "ram c820:".
    for (int row = 0; row < RAM_SIZE; row += 16) {
        std::fprintf(f, "ram %04x:", 0xC800 + row);
        for (int i = 0; i < 16; i++) std::fprintf(f, " %02x", ram[row + i]);
        std::fputc('\n', f);
    }
    // These are the vectors of the last finished frame, not those of a frame still being drawn
    // when the run ended.
    std::fprintf(f, "vectors %d\n", last_frame_count);
    for (int i = 0; i < last_frame_count; i++) {
        const Vector &v = last_frame[i];
        std::fprintf(f, "v %d %d %d %d %d\n", v.x0, v.y0, v.x1, v.y1, v.intensity);
    }
    close_output(f, path);
}

void write_svg(const char *path) {
    FILE *f = open_output(path);
    headless_write_svg_to(f, last_frame, last_frame_count);
    close_output(f, path);
}

void put_le(uint8_t *p, uint32_t v, int bytes) {
    // The lowest byte goes first whatever the host's own byte order, as WAV requires: 0x1234 in
    // two bytes gives 34 12.
    for (int i = 0; i < bytes; i++) p[i] = uint8_t(v >> (8 * i));
}

void write_wav_header(FILE *f, uint32_t samples) {
    uint8_t h[44];
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, so it is the other 36 of the header plus the
    // data. A sample is one byte, so 30,000 samples give 30,036.
    put_le(h + 4, 36 + samples, 4);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put_le(h + 16, 16, 4);          // fmt chunk size
    put_le(h + 20, 1, 2);           // PCM
    put_le(h + 22, 1, 2);           // mono
    put_le(h + 24, AUDIO_RATE, 4);  // sample rate
    put_le(h + 28, AUDIO_RATE, 4);  // bytes per second
    put_le(h + 32, 1, 2);           // bytes per sample frame
    put_le(h + 34, 8, 2);           // bits per sample
    std::memcpy(h + 36, "data", 4);
    put_le(h + 40, samples, 4);
    std::fwrite(h, 1, sizeof h, f);
}

// What happens around every burst, stepped or not: the holds before, the sound after.
const HeadlessOptions *run_options;
// Which holds were on at the last burst, one flag per hold; apply_holds needs it to notice a
// change.
bool run_held[HEADLESS_MAX_HOLDS];
FILE *wav;
uint32_t wav_samples;

void burst_start() { apply_holds(*run_options, run_held); }

// The burst's samples, as the window's audio thread would take them; taken also
// when no file wants them, so that the ring never fills.
void burst_end() {
    uint8_t buffer[AUDIO_RING_SIZE];
    // Taking the samples comes before the test for a file because it is what empties the ring.
    const uint32_t n = audio_ring_take(buffer, AUDIO_RING_SIZE);
    if (!wav) return;
    std::fwrite(buffer, 1, n, wav);
    wav_samples += n;
}

int64_t frames_so_far() { return machine_frames; }

int32_t last_drawn(const Vector **vectors) {
    *vectors = last_frame;
    return last_frame_count;
}

bool press_named(const char *name, bool down) {
    int pad;
    HeadlessKey key;
    if (!headless_key_named(name, &pad, &key)) return false;
    apply_key(pad, key, down);
    return true;
}

}  // namespace

int main(int argc, char **argv) {
    HeadlessOptions opts;
    int status = 0;
    if (!headless_parse(argc, argv, opts, &status)) return status;

    // The built-in ROM goes in first, so a run without a BIOS file has one, and a BIOS file given
    // is loaded after it. The cartridge is tried only if that went well, so loaded holds the first
    // error.
    std::memcpy(system_rom, builtin_rom, SYSTEM_ROM_SIZE);
    std::memset(cartridge_rom, 0, CARTRIDGE_ROM_SIZE);
    LoadResult loaded{LOAD_OK, nullptr, KIND_REGULAR};
    if (opts.bios_path) loaded = host_load_bios(opts.bios_path);
    if (loaded.error == LOAD_OK && opts.cartridge_path) loaded = host_load_cartridge(opts.cartridge_path);
    if (loaded.error != LOAD_OK) {
        host_print_load_error(stderr, loaded);
        headless_print_usage();
        return 1;
    }

    machine_render_hook = capture_frame;
    machine_reset();
    std::string error;
    if (opts.load_state_path && !host_load_state(opts.load_state_path, error)) {
        std::fprintf(stderr, "quenrix-headless: %s\n", error.c_str());
        headless_print_usage();
        return 1;
    }
    // Taken after the state is loaded; any earlier, the state's own frames and cycles would count
    // as part of this run.
    start_frames = machine_frames;
    start_cycles = cycles_run();
    const bool debugging = debug_wanted(opts.debug);
    const DebugHost host{cycles_run, frames_so_far, burst_start, burst_end, press_named, last_drawn};
    if (debugging && !debug_start(opts.debug, host)) {
        headless_print_usage();
        return 1;
    }
    if (opts.wav_path) {
        wav = open_output(opts.wav_path);
        // The length isn't known yet, so a header for 0 samples holds the place and the sound
        // follows it. It is written again after the run.
        write_wav_header(wav, 0);
    }

    // burst_start reads the options through this pointer, so it must be set before the first
    // burst, stepped or not.
    run_options = &opts;
    if (debugging) debug_attach();
    bool stopped = false;
    auto start = std::chrono::steady_clock::now();
    if (opts.debug.interactive) {
        // The session gets totals, not lengths, and exactly one limit is in force; the other is
        // -1. With a state at frame 300 and --frames 60 the frame limit is 360.
        debug_session(opts.debug, opts.cycles >= 0 ? -1 : start_frames + opts.frames,
                      opts.cycles >= 0 ? start_cycles + opts.cycles : -1);
    } else {
        while (!run_done(opts)) {
            if (debugging) {
                if (!debug_run_burst()) {
                    stopped = true;
                    break;
                }
                // The stepped burst calls burst_start and burst_end itself through the DebugHost,
                // so the plain burst below must be skipped.
                continue;
            }
            burst_start();
            machine_run(BURST_CYCLES);
            burst_end();
        }
    }
    // The clock is read before any result is written, so writing the files doesn't count as
    // emulation time.
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpu_fault_flush();
    // A breakpoint or the debugger's last command may end the run inside a burst:
    // its samples so far are in the ring, and belong to the run.
    burst_end();

    if (wav) {
        // Going back to the start works for a file but not for a pipe, so standard output keeps
        // its first header.
        if (wav != stdout && std::fseek(wav, 0, SEEK_SET) == 0) write_wav_header(wav, wav_samples);
        close_output(wav, opts.wav_path);
    }
    if (opts.save_state_path && !host_save_state(opts.save_state_path, error)) {
        std::fprintf(stderr, "quenrix-headless: %s\n", error.c_str());
        return 1;
    }
    if (stopped) debug_report_break(stdout);
    // A stop at a breakpoint always dumps the machine, to standard output when no --dump path was
    // given.
    if (opts.dump_path || stopped) write_dump(opts.dump_path ? opts.dump_path : "-");
    if (opts.svg_path) write_svg(opts.svg_path);
    if (opts.bench) {
        // This run's cycles: a loaded state's came before the timing started.
        double cycles = double(cycles_run() - start_cycles);
        std::printf("emulated_cycles %lld\n", (long long)(cycles_run() - start_cycles));
        std::printf("host_seconds %.6f\n", seconds);
        // The test keeps a run too short for the clock from dividing by zero. With 150 million
        // cycles in 2 seconds this prints 75.000, and the ratio below, against 1.5 million cycles
        // a second, 50.00.
        std::printf("emulated_mhz %.3f\n", seconds > 0 ? cycles / seconds / 1e6 : 0.0);
        std::printf("realtime_ratio %.2f\n", seconds > 0 ? cycles / 1.5e6 / seconds : 0.0);
    }
    // The profile and the trace are finished last, so an error in them changes the exit status but
    // not the outputs already written.
    if (debugging && !debug_finish()) return 1;
    return 0;
}
