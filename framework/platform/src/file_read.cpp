// Reading a whole file into memory.
#include "file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace wq {

// Opens the file, turns directories down, and appends blocks to the cleared output until read
// returns zero, closing the descriptor on each way out.
bool readWholeFile(const std::string& path, std::string* contents, int* error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = errno;
    return false;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    *error = S_ISDIR(info.st_mode) ? EISDIR : errno;
    close(fd);
    return false;
  }
  contents->clear();
  char buffer[65536];
  while (true) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0) {
      // A signal interrupted the read before it got data, so it is simply tried again.
      if (errno == EINTR) continue;
      *error = errno;
      // The error was stored first because close may overwrite errno. Blocks read so far stay in
      // *contents.
      close(fd);
      return false;
    }
    if (got == 0) break;
    contents->append(buffer, static_cast<size_t>(got));
  }
  close(fd);
  return true;
}

}  // namespace wq
