// The sound chip's bus cycles.
#include "machine/psg.h"

#include "sound/audio_stream.h"

uint8_t psg_regs[PSG_REGISTERS];
int psg_select;

void psg_reset() {
    for (int reg = 0; reg < PSG_REGISTERS; reg++) psg_set(reg, 0);
    psg_set(PSG_BUTTONS, 0xFF);
    psg_select = 0;
    audio_stream_reset_chip();
}

void psg_bus(uint8_t control, uint8_t data, int64_t at) {
    switch (control) {
    case PSG_BUS_WRITE:
        // The I/O port is an input here: the buttons drive it, not the program.
        if (psg_select != PSG_BUTTONS) {
            psg_set(psg_select, data);
            audio_stream_write(at, psg_select, data);
        }
        break;
    case PSG_BUS_LATCH:
        // The chip answers only to register numbers 0-15.
        if (data < PSG_REGISTERS) psg_select = data;
        break;
    default:  // inactive, or a read: the chip only drives the bus
        break;
    }
}

uint8_t psg_bus_read() { return psg_get(psg_select); }

void psg_sound_to(int64_t at) { audio_stream_run_to(at); }
