// The console's board: its memories, the address decoder, the reset of every part,
// the wiring between the chips, and the run loop.
//
//   0x0000-0x7FFF  cartridge ROM (32 KB)
//   0x8000-0xBFFF  nothing: reads 0xFF
//   0xC000-0xC7FF  nothing selected: reads 0xFF
//   0xC800-0xCFFF  RAM (1 KB, seen twice)
//   0xD000-0xD7FF  VIA, sixteen registers repeated every 16 bytes
//   0xD800-0xDFFF  RAM again; writes here reach the VIA as well
//   0xE000-0xFFFF  system ROM (8 KB)
//
// The wiring:
//
//   VIA PA0-PA7 -> the sound chip's data bus and the beam's DAC input; the sound
//                  chip drives PA back during its read cycle
//   VIA PB0-PB2 -> the multiplexer's switch and channel
//   VIA PB3-PB4 -> the sound chip's BC1 and BDIR
//   VIA PB5     <- the joystick comparator
//   VIA PB7     -> RAMP         VIA CA2 -> ZERO         VIA CB2 -> BLANK
//   VIA IRQ     -> the processor's IRQ line; FIRQ is not wired
//
// The run loop in its plain form, the rule every shortcut below must keep to: an
// instruction's accesses all happen before its cycles, then each cycle steps the
// VIA, the beam with the levels the VIA's step left, and the ends of the VIA's
// pulses; frames end after the instruction that crosses 50,000 cycles.
//
//   while (budget > 0) {
//       n = cpu_step(via.ifr & IFR_IRQ, 0);
//       for (i = 0; i < n; i++) machine_cycle();
//       budget -= n;
//       frame_countdown -= n;
//       if (frame_countdown < 0) {
//           frame_countdown += FRAME_CYCLES;
//           render the display list; vector_frame_end();
//       }
//   }
//
// machine_run gives the same result faster. Most cycles change nothing that the
// processor or the display list can see: the timers count, the beam moves along a
// straight line. Such cycles are owed and settled in one go at the latest before
// an access that could see them, at a frame boundary and at the end of the call;
// a cycle in which something happens (a shift changes BLANK, a pulse ends, a
// segment ends) is stepped on its own when they are; but a transfer under timer 2
// that switches BLANK while nothing else happens has its shifts settled together,
// the beam drawing and skipping along the levels they put out. The processor runs
// on past such cycles, and stops for the step after one only where it could see the
// change: a timer's expiry (its flag, PB7, IRQ) or a flag whose interrupt is on. The
// shift register's flag rises within a stretch while its interrupt is off; IFR reads
// work out whether it has.
#pragma once
#include <cstdint>

#include "machine/beam.h"
#include "machine/via.h"

constexpr int SYSTEM_ROM_SIZE = 8192;
constexpr int CARTRIDGE_ROM_SIZE = 32768;
constexpr int RAM_SIZE = 1024;
// What reads return where no device answers: 0x8000-0xBFFF and 0xC000-0xC7FF.
constexpr uint8_t MACHINE_OPEN_BUS = 0xFF;

constexpr int32_t FRAME_CYCLES = 50000;
constexpr int32_t BURST_CYCLES = 30000;

// Port B bits 3-4: the sound chip's BC1 and BDIR.
constexpr uint8_t ORB_PSG_BUS = 0x18;
constexpr int ORB_PSG_BUS_SHIFT = 3;

extern uint8_t system_rom[SYSTEM_ROM_SIZE];
extern uint8_t cartridge_rom[CARTRIDGE_ROM_SIZE];
extern uint8_t ram[RAM_SIZE];

extern int32_t frame_countdown;  // cycles left until the next frame boundary
extern int64_t machine_frames;   // frame boundaries passed since the last reset
// Emulated cycles since the program started that the processor's finished runs
// cover (a reset does not restart it); between calls of machine_run the chips have
// been brought there too. The time of the sound chip's writes.
extern int64_t machine_time;

// The renderer called at every frame boundary, before the list's frame ends. The
// window installs video_render_frame; tests and tools install their own. May be null.
extern void (*machine_render_hook)();

uint8_t machine_read(uint16_t address);
void machine_write(uint16_t address, uint8_t value);
// A VIA register access as the processor makes it, with what the board wires to
// the ports: machine_read and machine_write call these for the VIA's window.
uint8_t machine_via_read(int reg);
void machine_via_write(int reg, uint8_t value);
// Power-on state of every part of the machine, the bus hooks installed, then cpu_reset.
void machine_reset();
// Runs whole instructions until at least `cycles` cycles have passed; the sound
// chip's output is made up to the end.
void machine_run(int32_t cycles);

// The beam's control lines as the VIA drives them: CA2 is ZERO, PB7 RAMP, CB2 BLANK.
inline BeamControls machine_beam_controls() { return BeamControls{via.ca2, via_pb7(), via_cb2()}; }

// One cycle of the board, in the order above.
inline void machine_cycle() {
    via_step();
    beam_step(machine_beam_controls());
    via_end_pulses();
}
