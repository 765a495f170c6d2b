// Gathering writer to a file descriptor: spans of the input are written in place with writev,
// only rewritten lines are copied, so the pass copies no job bytes in user space.
#pragma once

#include <sys/uio.h>

#include <cstddef>
#include <memory>
#include <string_view>

class OutputBuffer {
 public:
  explicit OutputBuffer(int fd);

  // Queues bytes that stay valid and unchanged until the next Flush(). Adjacent spans merge.
  // False once a write has failed (errno tells why); later calls do nothing.
  bool Append(std::string_view bytes);
  // Queues a copy of bytes (a short rewritten line).
  bool AppendCopy(std::string_view bytes);
  // Writes everything queued.
  bool Flush();

 private:
  static constexpr size_t kMaxSpans = 512;
  static constexpr size_t kCopyCapacity = 16 * 1024;

  int fd_;
  iovec spans_[kMaxSpans];
  size_t span_count_ = 0;
  std::unique_ptr<char[]> copies_;
  size_t copies_used_ = 0;
  bool failed_ = false;
};
