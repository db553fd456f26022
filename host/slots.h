// The window's ten save slots: one state file per cartridge and slot under the
// user's data folder, $XDG_DATA_HOME/quenrix/states/ or ~/.local/share/quenrix/states/.
#pragma once
#include <string>

constexpr int SLOT_COUNT = 10;

extern int slot_current;  // 0..9, chosen with F6 and F7

// The folder, from the environment as it is now; empty when neither XDG_DATA_HOME
// nor HOME says where the user's data goes.
std::string slot_folder();
// <folder>/<cartridge hash, 16 hex digits>-<slot>.state
std::string slot_path(int slot);
// Moves the current slot by step, round from 9 to 0 and back, and says which it is.
void slot_select(int step);
// Save to, or load from, the current slot; each prints one line on what it did,
// on standard output, or on what failed, on standard error.
bool slot_save();
bool slot_load();
