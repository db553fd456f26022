// The program's version, for --version and for the libretro core's system info.
#pragma once

#define QUENRIX_VERSION_NUMBER "0.1"
