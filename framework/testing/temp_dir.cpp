// Temporary folders for tests.
#include "testing/temp_dir.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace wq::testing {

// Gives a test its own folder, which mkdtemp names by replacing the X's inside the string, so the
// path is kept only afterwards.
TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "wq-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("cannot make a temporary folder");
    std::abort();
  }
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code form reports failure without throwing from the destructor.
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& name, const std::string& text) const {
  const std::string full = path_ + "/" + name;
  // For "a/b.txt" this makes "a" first.
  std::filesystem::create_directories(std::filesystem::path(full).parent_path());
  std::ofstream(full, std::ios::binary) << text;
  return full;
}

}  // namespace wq::testing
