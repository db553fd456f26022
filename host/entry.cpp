#include <SDL.h>

#include "host/host.h"

int main(int argc, char **argv) { host_main(argc, argv); }
