/*
 * Defines host_quit to throw its status, which run_to_quit catches.
 */
#include "quit_stub.h"

#include "host/host.h"

void host_quit(int status) { throw HostQuit{status}; }
