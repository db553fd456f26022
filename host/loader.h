// Raw images into the ROM areas; each returns only on success.
#pragma once

void host_load_bios(const char *path);
void host_load_cartridge(const char *path);
