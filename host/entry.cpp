// SDL.h renames main on platforms where SDL wraps the program's entry; on Linux it does not.
#include <SDL.h>

#include "host/host.h"

int main(int argc, char **argv) { host_main(argc, argv); }
