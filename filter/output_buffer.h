// Gathering writer to a file descriptor: spans of the input are written in place with writev,
// only rewritten lines are copied, so the pass copies no job bytes in user space.
#pragma once

#include <sys/uio.h>

#include <cstddef>
#include <memory>
#include <string_view>

class OutputBuffer {
 public:
  // Large enough that a job of nothing but rewritten lines is written in few system calls.
  static constexpr size_t kCopyCapacity = 256 * 1024;

  explicit OutputBuffer(int fd);

  // Queues bytes that stay valid and unchanged until the next Flush(). Adjacent spans merge.
  // False once a write has failed (errno tells why); later calls do nothing.
  bool Append(std::string_view bytes);
  // Queues a copy of bytes (a short rewritten line).
  bool AppendCopy(std::string_view bytes);
  // Room for a short line of at most `size` bytes (no more than kCopyCapacity) to be written in
  // place, valid until the next call; null once a write has failed. CommitCopy(n) then queues
  // its first n bytes, as AppendCopy would a copy of them.
  char* ReserveCopy(size_t size);
  bool CommitCopy(size_t n);
  // Writes everything queued.
  bool Flush();

 private:
  static constexpr size_t kMaxSpans = 512;

  int fd_;
  iovec spans_[kMaxSpans];
  size_t span_count_ = 0;
  std::unique_ptr<char[]> copies_;
  size_t copies_used_ = 0;
  bool failed_ = false;
};
