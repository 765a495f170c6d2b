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
  char* copy = ReserveCopy(bytes.size());
  if (copy == nullptr) return false;
  memcpy(copy, bytes.data(), bytes.size());
  return CommitCopy(bytes.size());
}

char* OutputBuffer::ReserveCopy(size_t size) {
  if (failed_ || size > kCopyCapacity) return nullptr;
  // The copy's span must be queued without a flush in between: a flush empties the room the copy
  // was written in, and later copies would overwrite it before it went out.
  if ((copies_used_ + size > kCopyCapacity || span_count_ == kMaxSpans) && !Flush()) {
    return nullptr;
  }
  return copies_.get() + copies_used_;
}

bool OutputBuffer::CommitCopy(size_t n) {
  char* copy = copies_.get() + copies_used_;
  copies_used_ += n;
  return Append(std::string_view(copy, n));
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
