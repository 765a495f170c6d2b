// Spool files: made locked, removed at the end, on the usual signals, or by a later run.
#include "stdin_spool.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace wqhost {

namespace {

constexpr const char* kPrefix = "wqprint-stdin.";
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// What the signal handler removes; a run spools at most one file at a time.
char gPath[PATH_MAX];
volatile sig_atomic_t gArmed = 0;
struct sigaction gPrevious[sizeof kSignals / sizeof kSignals[0]];
bool gInstalled[sizeof kSignals / sizeof kSignals[0]];

// Removes the file, then ends the run by the signal as it would have ended without this.
void removeAndRaise(int signal) {
  if (gArmed) unlink(gPath);
  gArmed = 0;
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  raise(signal);
}

void arm(const std::string& path) {
  std::strncpy(gPath, path.c_str(), sizeof gPath - 1);
  gArmed = 1;
  for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) {
    struct sigaction current {};
    sigaction(kSignals[i], nullptr, &current);
    // A signal the caller ignores (nohup's SIGHUP) or handles itself stays as it is.
    gInstalled[i] = current.sa_handler == SIG_DFL;
    if (!gInstalled[i]) continue;
    struct sigaction handler {};
    handler.sa_handler = removeAndRaise;
    sigemptyset(&handler.sa_mask);
    for (int other : kSignals) sigaddset(&handler.sa_mask, other);
    sigaction(kSignals[i], &handler, &gPrevious[i]);
  }
}

void disarm() {
  for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i)
    if (gInstalled[i]) sigaction(kSignals[i], &gPrevious[i], nullptr);
  gArmed = 0;
}

// Whether `fd` is still the file at `path` (not removed or replaced meanwhile).
bool stillAt(int fd, const std::string& path) {
  struct stat opened {};
  struct stat named {};
  return fstat(fd, &opened) == 0 && lstat(path.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace

std::string spoolFolder() {
  const char* dir = std::getenv("TMPDIR");
  return dir != nullptr && *dir != '\0' ? dir : "/tmp";
}

int StdinSpool::create(const std::string& folder, std::string* error) {
  // A run sweeping leftovers may remove a file between its making and its locking; then it is
  // made again.
  for (int attempt = 0; attempt < 3 && fd_ < 0; ++attempt) {
    std::string name = folder + "/" + kPrefix + "XXXXXX";
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
      *error = "cannot spool standard input: " + std::string(std::strerror(errno));
      return -1;
    }
    if (flock(fd, LOCK_EX) == 0 && stillAt(fd, name)) {
      fd_ = fd;
      path_ = name;
    } else {
      close(fd);
    }
  }
  if (fd_ < 0) {
    *error = "cannot spool standard input: its file in \"" + folder + "\" kept disappearing";
    return -1;
  }
  arm(path_);
  return fd_;
}

StdinSpool::~StdinSpool() {
  if (fd_ < 0) return;
  disarm();
  unlink(path_.c_str());
  close(fd_);
}

void removeLeftoverSpools(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    if (std::strncmp(entry->d_name, kPrefix, std::strlen(kPrefix)) != 0) continue;
    const std::string path = folder + "/" + entry->d_name;
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat info {};
    // Only this user's own files, and only those no living run holds.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
        flock(fd, LOCK_EX | LOCK_NB) == 0 && stillAt(fd, path))
      unlink(path.c_str());
    close(fd);
  }
  closedir(dir);
}

}  // namespace wqhost
