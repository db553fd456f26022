// Stub until image loading lands.
#include "host/loader.h"

void host_load_bios(const char *) {}
void host_load_cartridge(const char *) {}
