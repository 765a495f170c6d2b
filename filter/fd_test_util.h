// Test helpers: in-memory file descriptors holding a job, and reading one back.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <string_view>

// A memory-backed descriptor positioned at its start, holding bytes.
inline int MemoryFd(std::string_view bytes) {
  const int fd = memfd_create("filter-test", 0);
  if (fd < 0) return -1;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  lseek(fd, 0, SEEK_SET);
  return fd;
}

// Everything in fd from its start.
inline std::string ReadAllFd(int fd) {
  std::string out;
  lseek(fd, 0, SEEK_SET);
  char block[4096];
  for (ssize_t n; (n = read(fd, block, sizeof block)) > 0;)
    out.append(block, static_cast<size_t>(n));
  return out;
}
