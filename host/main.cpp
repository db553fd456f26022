// Stub until start-up lands.
#include "host/host.h"
#include <cstdlib>

void host_main(int, char **) { host_main_loop(); }
