// The standard streams of a filter, as the scheduler or a user may have left them. A descriptor
// 0, 1 or 2 that is closed would be taken by the next file the filter opens (the PPD, the job,
// a temporary file), and the job or its messages would go there; so each closed one is opened
// on /dev/null first thing, and a stream the filter needs is a failure instead.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

// Opens /dev/null on every closed descriptor 0, 1 and 2. False, after an "ERROR:" line, when
// standard output was closed (the job would be lost) or standard input was and the job comes on
// it (`jobOnInput`: it would pass as an empty job).
inline bool TakeStandardStreams(bool jobOnInput) {
  bool closed[3] = {};
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    closed[fd] = true;
    // The lowest free descriptor: this very one, since those below it are open by now.
    if (open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY) != fd) return false;
  }
  if (closed[STDOUT_FILENO]) {
    std::fputs("ERROR: standard output is closed\n", stderr);
    return false;
  }
  if (closed[STDIN_FILENO] && jobOnInput) {
    std::fputs("ERROR: standard input is closed\n", stderr);
    return false;
  }
  return true;
}
