// The sound chip's bus cycles, driven through the VIA's ports.
#include "machine/psg.h"

#include "machine/via.h"
#include "sound/audio_stream.h"

uint8_t psg_regs[PSG_REGISTERS];
int psg_select;

void psg_reset() {
    for (int reg = 0; reg < PSG_REGISTERS; reg++) psg_set(reg, 0);
    psg_set(PSG_BUTTONS, 0xFF);
    psg_select = 0;
    audio_stream_reset_chip();
}

void psg_port_update(int64_t at) {
    switch (via.orb & ORB_PSG_BUS) {
    case PSG_BUS_WRITE:
        // The I/O port is an input here: the buttons drive it, not the program.
        if (psg_select != PSG_BUTTONS) {
            psg_set(psg_select, via.ora);
            audio_stream_write(at, psg_select, via.ora);
        }
        break;
    case PSG_BUS_LATCH:
        // The chip answers only to register numbers 0-15.
        if (via.ora < PSG_REGISTERS) psg_select = via.ora;
        break;
    default:  // inactive, or a read that via_read serves
        break;
    }
}

void psg_sound_to(int64_t at) { audio_stream_run_to(at); }
