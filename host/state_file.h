// State files: the machine's state written whole or not at all, and read back with
// every check of the state format.
#pragma once
#include <string>

// Writes to a temporary file beside path and renames it over path, so that a
// crash or a full disk never leaves a half-written state under the name.
bool host_save_state(const char *path, std::string &error);
// Loads the state in path into the machine, or changes nothing.
bool host_load_state(const char *path, std::string &error);
