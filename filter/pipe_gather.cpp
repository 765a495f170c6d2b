// Read pacing for pipe input.
#include "pipe_gather.h"

#include <fcntl.h>
#include <time.h>

namespace {
// Below this capacity a writer would fill the pipe during the wait and then stall on it.
constexpr long kSmallestPacedPipe = 256 * 1024;
// The wait lets a writer at up to this rate fill at most the pipe's capacity; a print stage
// writes far slower, so it never stalls, and each read then takes the writer's output of the
// whole wait (about 1 ms for a 1 MiB pipe) in one go.
constexpr long kFastestWriterBytesPerSecond = 1024L * 1024 * 1024;
constexpr long kLongestDelayNs = 2 * 1000 * 1000;
}  // namespace

PipeGather::Policy PipeGather::PolicyFor(long pipe_capacity) {
  if (pipe_capacity < kSmallestPacedPipe) return {};
  const long delay = static_cast<long>(static_cast<double>(pipe_capacity) * 1e9 /
                                       static_cast<double>(kFastestWriterBytesPerSecond));
  return {static_cast<size_t>(pipe_capacity) / 4,
          delay < kLongestDelayNs ? delay : kLongestDelayNs};
}

PipeGather::PipeGather(int fd) : policy_(PolicyFor(fcntl(fd, F_GETPIPE_SZ))) {}

void PipeGather::BeforeRead() {
  if (!WillWait()) return;
  wait_ = false;
  // An interrupted wait only means a smaller chunk; the read goes ahead either way.
  const timespec delay{0, policy_.delay_ns};
  nanosleep(&delay, nullptr);
}
