// The temporary file that a print of standard input is spooled into. It never outlives its run:
// it is removed when the run ends, and on SIGINT, SIGTERM and SIGHUP (which end the run as they
// would have). A run killed outright (SIGKILL) cannot remove its file; the file stays locked
// (flock) while its run lives, so a later run removes those that nobody holds.
#pragma once

#include <string>

namespace wqhost {

class StdinSpool {
 public:
  StdinSpool() = default;
  ~StdinSpool();
  StdinSpool(const StdinSpool&) = delete;
  StdinSpool& operator=(const StdinSpool&) = delete;

  // Makes "wqprint-stdin.XXXXXX" in `folder`, locked, removed on the signals above from now on.
  // The descriptor to write it through (owned by this), or -1 with *error.
  int create(const std::string& folder, std::string* error);
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int fd_ = -1;
};

// Removes the spool files in `folder` that belong to this user and that no living run holds.
void removeLeftoverSpools(const std::string& folder);

// The folder spool files go in: TMPDIR, else /tmp.
std::string spoolFolder();

}  // namespace wqhost
