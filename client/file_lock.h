// Exclusive access to a settings or presets file while a run reads, merges and replaces it, so
// that runs which overlap never lose each other's work.
#pragma once

#include <string>

namespace wqclient {

// The file that `path` names once every symbolic link on the way is followed (a link that
// points nowhere yet gives the file it would point at), so that saving through a link updates
// its target instead of replacing the link. `path` itself when it is no link; up to 40 links
// are followed, as the system does.
std::string resolveLinks(const std::string& path);

// An flock on a lock file beside the resolved target ("." + name + ".lock"), so that two links to
// one file share one lock. Every writer keeps its temporary file (".NAME.XXXXXX") only while it
// holds the lock, so once the lock is taken every such file left in the folder is stale (a run
// killed mid-save) and is removed.
class FileLock {
 public:
  FileLock() = default;
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Waits for the lock on `path`'s target. False with *error (the system's reason) when the lock
  // file cannot be made, for example in a folder that does not exist.
  bool lock(const std::string& path, std::string* error);
  // The resolved file the lock is for.
  const std::string& target() const { return target_; }

 private:
  int fd_ = -1;
  std::string target_;
};

}  // namespace wqclient
