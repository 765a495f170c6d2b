// Standard output through a buffer that keeps the reason of a failed write.
#include "checked_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace wqclient {

namespace {
// Output collects in a 64 KiB put area and reaches the descriptor through drain(), which
// overflow(), sync() and the destructor share. The first failure stays in failure_, where
// flushOutput() finds it after its flush.
constexpr size_t kBufferSize = 64 * 1024;
}  // namespace

CheckedOutputBuffer::CheckedOutputBuffer(int fd) : fd_(fd), buffer_(kBufferSize) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

CheckedOutputBuffer::~CheckedOutputBuffer() {
  drain();
}

bool CheckedOutputBuffer::drain() {
  const char* next = pbase();
  while (failure_ == 0 && next < pptr()) {
    const ssize_t written = write(fd_, next, static_cast<size_t>(pptr() - next));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A write of zero bytes sets no errno, so EIO stands in for it.
      failure_ = written < 0 ? errno : EIO;
      break;
    }
    next += written;
  }
  // The area is emptied after a failure too: what was not written is dropped.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return failure_ == 0;
}

CheckedOutputBuffer::int_type CheckedOutputBuffer::overflow(int_type c) {
  if (!drain()) return traits_type::eof();
  // The character that found the buffer full goes first into the emptied one.
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int CheckedOutputBuffer::sync() {
  return drain() ? 0 : -1;
}

bool flushOutput(std::ostream& out, std::string* error) {
  out.flush();
  const auto* checked = dynamic_cast<const CheckedOutputBuffer*>(out.rdbuf());
  const int failure = checked != nullptr ? checked->failure() : 0;
  if (out.good() && failure == 0) return true;
  *error = failure != 0 ? std::strerror(failure) : "a write failed";
  return false;
}

}  // namespace wqclient
