// Raw images into the ROM areas. A loader reports what went wrong instead of ending
// the program: its caller prints the message and decides how to end.
#pragma once
#include <cstdio>

enum LoadError {
    LOAD_OK,
    LOAD_BIOS_OPEN,        // cannot be opened
    LOAD_BIOS_SHORT,       // fewer than 8,192 bytes
    LOAD_BIOS_NOT_FILE,    // a directory, a named pipe, a device or a socket
    LOAD_CART_OPEN,
    LOAD_CART_LARGE,       // more than 32,768 bytes
    LOAD_CART_READ,        // not read whole
    LOAD_CART_NOT_FILE,
};

// What kind of thing a path names. KIND_UNKNOWN: the look-up itself failed (no such
// file, a folder on the way that may not be searched).
enum FileKind { KIND_REGULAR, KIND_UNKNOWN, KIND_DIRECTORY, KIND_FIFO, KIND_DEVICE, KIND_OTHER };

struct LoadResult {
    LoadError error;
    const char *path;  // the path as given
    FileKind kind;     // for the NOT_FILE errors
};

LoadResult host_load_bios(const char *path);
LoadResult host_load_cartridge(const char *path);
// The message of a failed load, as the user reads it; nothing for LOAD_OK.
void host_print_load_error(FILE *out, const LoadResult &result);

// What path names, looked up without opening it: opening a named pipe for reading
// waits for a writer, and opening a device may do anything.
FileKind host_file_kind(const char *path);
// "It's a directory.\n" and the like, for a kind other than KIND_REGULAR and KIND_UNKNOWN.
const char *host_file_kind_line(FileKind kind);
// Opens a regular file for binary reading, or returns null with *kind saying why not
// (KIND_UNKNOWN or KIND_REGULAR when the file is there but cannot be opened).
// A named pipe put in the path's place after the look-up does not block the open.
FILE *host_open_regular(const char *path, FileKind *kind);
