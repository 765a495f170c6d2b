// Gathering writer to a file descriptor.
#include "output_buffer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

OutputBuffer::OutputBuffer(int fd) : fd_(fd), copies_(new char[kCopyCapacity]) {}

bool OutputBuffer::Append(std::string_view bytes) {
  if (failed_) return false;
  if (bytes.empty()) return true;
  if (span_count_ > 0) {
    iovec& last = spans_[span_count_ - 1];
    if (static_cast<const char*>(last.iov_base) + last.iov_len == bytes.data()) {
      last.iov_len += bytes.size();
      return true;
    }
  }
  if (span_count_ == kMaxSpans && !Flush()) return false;
  spans_[span_count_++] = {const_cast<char*>(bytes.data()), bytes.size()};
  return true;
}

bool OutputBuffer::AppendCopy(std::string_view bytes) {
  if (failed_) return false;
  if (bytes.size() > kCopyCapacity) return false;
  if (copies_used_ + bytes.size() > kCopyCapacity && !Flush()) return false;
  char* copy = copies_.get() + copies_used_;
  memcpy(copy, bytes.data(), bytes.size());
  copies_used_ += bytes.size();
  return Append(std::string_view(copy, bytes.size()));
}

bool OutputBuffer::Flush() {
  if (failed_) return false;
  iovec* next = spans_;
  size_t left = span_count_;
  span_count_ = 0;
  copies_used_ = 0;
  while (left > 0) {
    const ssize_t put = writev(fd_, next, static_cast<int>(left));
    if (put < 0) {
      if (errno == EINTR) continue;
      failed_ = true;
      return false;
    }
    // Step over what was written, partly written spans included.
    size_t done = static_cast<size_t>(put);
    while (left > 0 && done >= next->iov_len) {
      done -= next->iov_len;
      ++next;
      --left;
    }
    if (left > 0) {
      next->iov_base = static_cast<char*>(next->iov_base) + done;
      next->iov_len -= done;
    }
  }
  return true;
}
