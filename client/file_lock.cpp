// Link resolution, the lock file and the removal of stale temporary files.
#include "file_lock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace wqclient {

namespace {

// Takes an exclusive flock for a settings file and clears away what an interrupted save left
// beside it. lock() resolves the path through its symbolic links, opens and locks a hidden file
// next to the result, and only then deletes old temporaries, which until that point could belong
// to another run still saving. The descriptor in fd_ carries the lock until the destructor closes
// it.
constexpr int kMaxLinks = 40;
// The random part of a temporary file's name (mkostemp's "XXXXXX").
constexpr size_t kTemporarySuffixLength = 6;

// Whether `entry` is a temporary file of a save of `name`: "." + name + "." + six letters or
// digits.
bool isTemporaryOf(const std::string& entry, const std::string& name) {
  const std::string prefix = "." + name + ".";
  // For "a.conf", ".a.conf.Xy12Zq" matches, while ".a.conf.lock" has only four characters after
  // the prefix, so the lock file itself is never removed.
  if (entry.size() != prefix.size() + kTemporarySuffixLength || entry.rfind(prefix, 0) != 0)
    return false;
  for (size_t i = prefix.size(); i < entry.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(entry[i]))) return false;
  return true;
}

void removeStaleTemporaries(const std::string& target) {
  const std::filesystem::path file(target);
  const std::string folder = file.has_parent_path() ? file.parent_path().string() : ".";
  const std::string name = file.filename().string();
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  // Names are collected first, because POSIX leaves open what readdir returns for entries removed
  // during the walk.
  std::vector<std::string> stale;
  while (const dirent* entry = readdir(dir))
    if (isTemporaryOf(entry->d_name, name)) stale.push_back(folder + "/" + entry->d_name);
  closedir(dir);
  for (const std::string& path : stale) unlink(path.c_str());
}

}  // namespace

std::string resolveLinks(const std::string& path) {
  namespace fs = std::filesystem;
  fs::path current(path);
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    struct stat info {};
    if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
    std::vector<char> buffer(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
    const ssize_t length = readlink(current.c_str(), buffer.data(), buffer.size() - 1);
    if (length < 0) break;
    const fs::path next(std::string(buffer.data(), static_cast<size_t>(length)));
    // A relative target counts from the link's own folder: "/a/b" pointing to "../c" becomes
    // "/a/../c".
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  return current.string();
}

FileLock::~FileLock() {
  if (fd_ >= 0) close(fd_);  // releases the lock
}

bool FileLock::lock(const std::string& path, std::string* error) {
  target_ = resolveLinks(path);
  const std::filesystem::path file(target_);
  const std::string lockPath =
      (file.parent_path() / ("." + file.filename().string() + ".lock")).string();
  fd_ = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) {
    *error = std::strerror(errno);
    return false;
  }
  while (flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    *error = std::strerror(errno);
    close(fd_);
    // Back to -1 so that the destructor does not close the same descriptor number again.
    fd_ = -1;
    return false;
  }
  removeStaleTemporaries(target_);
  return true;
}

}  // namespace wqclient
