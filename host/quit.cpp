// Stub until the way out lands.
#include "host/host.h"
#include <cstdlib>

void host_quit(int status) { std::exit(status); }
