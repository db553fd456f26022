// Stub until the main loop lands.
#include "host/host.h"

int paused;
void host_main_loop() { host_quit(0); }
