// Stub until the sound-chip port lands.
#include "machine/psg.h"

std::atomic<uint8_t> psg_regs[16];
int psg_select;
void psg_port_update() {}
