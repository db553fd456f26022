// What the overlay loader refuses before the image library spends time and memory
// on it: anything but a regular file, and pictures too large to be worth loading.
#pragma once

// The most memory one of the image library's blocks may take: 256 MB, an 8192 x
// 8192 picture of four bytes a pixel. The library allocates a picture's pixels in
// one block before it decodes them, so a larger picture is refused at once.
constexpr int OVERLAY_MAX_BLOCK_MB = 256;

// The longest a picture may take to load. The image library loops for ever on some
// damaged files (a PNG whose last chunk runs past the end of the file), and while it
// loads no event is served, not even Esc.
constexpr unsigned OVERLAY_MAX_SECONDS = 30;

// From now on, until overlay_limit_unwatch, the program ends after OVERLAY_MAX_SECONDS
// with "Can't load overlay (path).\nIt took longer than 30 seconds.\n".
void overlay_limit_watch(const char *path);
void overlay_limit_unwatch();

// Whether the image library's reader of that type may be used at all.
bool overlay_limit_reader_safe(unsigned type);
// Routes the image library's allocations through a limit of max_block_mb and forgets
// earlier refusals; call after ilInit, before loading. The fuzz test sets a lower one.
void overlay_limit_install(int max_block_mb = OVERLAY_MAX_BLOCK_MB);
// "It's a directory.\n" and the like when path is not a regular file, else null.
// Looking does not open the path, so a named pipe does not block.
const char *overlay_limit_check_file(const char *path);
// "It needs more than 256 MB of memory.\n" (the limit installed) when a block was
// refused since the install, else null.
const char *overlay_limit_check_memory();
// The same line when the image bound now claims more pixels than the limit allows.
// The library computes a picture's size in 32 bits: a header of, say, 40,000 x 20,000
// pixels wraps to a small block that the limit lets through.
const char *overlay_limit_check_image();
