// What the overlay loader refuses before the image library spends time and memory
// on it: anything but a regular file, and pictures too large to be worth loading.
#pragma once

// The most memory one of the image library's blocks may take: 256 MB, an 8192 x
// 8192 picture of four bytes a pixel. The library allocates a picture's pixels in
// one block before it decodes them, so a larger picture is refused at once.
constexpr int OVERLAY_MAX_BLOCK_MB = 256;

// Routes the image library's allocations through the limit and forgets earlier
// refusals; call after ilInit, before loading.
void overlay_limit_install();
// "It's a directory.\n" and the like when path is not a regular file, else null.
// Looking does not open the path, so a named pipe does not block.
const char *overlay_limit_check_file(const char *path);
// "It needs more than 256 MB of memory.\n" when a block was refused since the
// install, else null.
const char *overlay_limit_check_memory();
