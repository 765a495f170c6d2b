// Copying a print job from one descriptor to another as it is, in the kernel where it can.
#pragma once

enum class CopyResult {
  kDone,
  kReadFailed,  // errno tells why
  kWriteFailed  // errno tells why
};

// Copies everything from in_fd (from its current position) to out_fd.
CopyResult CopyJob(int in_fd, int out_fd);
