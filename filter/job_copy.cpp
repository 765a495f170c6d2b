// Job copy: copy_file_range between files, sendfile from a file, splice from a pipe, and plain
// reads and writes where none of them applies.
#include "job_copy.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace {

constexpr size_t kChunk = 1 << 30;

// Errors that say only that this way of copying does not apply to these descriptors.
bool NotApplicable(int error) {
  return error == EINVAL || error == EXDEV || error == ENOSYS || error == EOPNOTSUPP ||
         error == EBADF || error == ESPIPE;
}

enum class Kernel { kDone, kNotApplicable, kFailed };

// Runs one kernel copy call until the input ends. Only a first call may find it not applicable.
template <typename Call>
Kernel KernelCopy(Call call) {
  for (bool first = true;; first = false) {
    const ssize_t n = call();
    if (n > 0) continue;
    if (n == 0) return Kernel::kDone;
    if (errno == EINTR) continue;
    return first && NotApplicable(errno) ? Kernel::kNotApplicable : Kernel::kFailed;
  }
}

CopyResult PlainCopy(int in_fd, int out_fd) {
  constexpr size_t kBuffer = 128 * 1024;
  const std::unique_ptr<char[]> buffer(new char[kBuffer]);
  for (;;) {
    const ssize_t got = read(in_fd, buffer.get(), kBuffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return CopyResult::kReadFailed;
    if (got == 0) return CopyResult::kDone;
    for (ssize_t put = 0; put < got;) {
      const ssize_t n = write(out_fd, buffer.get() + put, static_cast<size_t>(got - put));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return CopyResult::kWriteFailed;
      put += n;
    }
  }
}

}  // namespace

CopyResult CopyJob(int in_fd, int out_fd) {
  const auto kernel_copies = {
      +[](int in, int out) { return copy_file_range(in, nullptr, out, nullptr, kChunk, 0); },
      +[](int in, int out) { return sendfile(out, in, nullptr, kChunk); },
      +[](int in, int out) { return splice(in, nullptr, out, nullptr, kChunk, SPLICE_F_MOVE); },
  };
  for (const auto copy : kernel_copies) {
    switch (KernelCopy([&] { return copy(in_fd, out_fd); })) {
      case Kernel::kDone:
        return CopyResult::kDone;
      // The kernel does not tell which side failed; the output is far the likelier.
      case Kernel::kFailed:
        return CopyResult::kWriteFailed;
      case Kernel::kNotApplicable:
        break;
    }
  }
  return PlainCopy(in_fd, out_fd);
}
