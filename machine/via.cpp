// Stub until the VIA lands.
#include "machine/via.h"

ViaState via;
uint8_t via_read(int) { return 0; }
void via_write(int, uint8_t) {}
void via_update_irq() {}
void via_step() {}
void via_end_pulses() {}
