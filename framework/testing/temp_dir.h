// The tests' one temporary folder: made fresh and private, removed with everything in it when
// the object goes, so that no test touches a real user's files or leaves any behind.
#pragma once

#include <string>

namespace wq::testing {

class TempDir {
 public:
  // A new folder under the system's temporary folder; the process stops when none can be made.
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // Writes `text` to `name` inside the folder (making the folders it names); returns the path.
  std::string write(const std::string& name, const std::string& text) const;

 private:
  std::string path_;
};

}  // namespace wq::testing
