// Read pacing for pipe input: lets a fast writer's output gather in the pipe between reads, so
// the reader wakes once per large chunk instead of once per small write of the stage before.
#pragma once

#include <sys/types.h>

#include <cstddef>

class PipeGather {
 public:
  // How long to let input gather, for a pipe of the given capacity (bytes; negative when the
  // descriptor is no pipe). A zero delay means reads are never paced.
  struct Policy {
    size_t short_read = 0;  // a read returning fewer bytes left the pipe nearly empty
    long delay_ns = 0;      // the wait before the read that follows such a read
  };
  static Policy PolicyFor(long pipe_capacity);

  // Paces reads of fd when it is a pipe large enough for the wait to be worth it.
  explicit PipeGather(int fd);

  // Call right before each read; waits when the previous read found the pipe nearly empty.
  void BeforeRead();
  // Call with each read's result and the room it was given. Only a read that emptied the pipe
  // (it returned less than it asked for) and took little makes the next read wait: a writer
  // with more to hand over than the reader takes per read is never held up.
  void AfterRead(ssize_t got, size_t asked) {
    wait_ = got > 0 && static_cast<size_t>(got) < asked &&
            static_cast<size_t>(got) < policy_.short_read;
  }

  bool WillWait() const { return wait_ && policy_.delay_ns > 0; }

 private:
  Policy policy_;
  bool wait_ = false;
};
