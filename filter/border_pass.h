// The filter's single streaming pass: copies a PostScript job through, insetting the N-up page
// border rectangles by one point on the sheet.
#pragma once

#include <cstddef>

enum class PassResult {
  kDone,        // the job was copied through
  kEmptyJob,    // the input held no byte at all; nothing was written
  kReadFailed,  // reading the input failed (errno tells why)
  kWriteFailed  // writing the output failed (errno tells why)
};

// Reads in_fd to its end and writes the filtered job to out_fd. The first line is copied
// unexamined; the scale starts at 1.0. Memory use does not depend on the job's size.
PassResult RunBorderPass(int in_fd, int out_fd, size_t block_size = 64 * 1024);
