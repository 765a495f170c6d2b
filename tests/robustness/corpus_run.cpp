// Drives the three panes over every PPD found under the given folders (the PPDs that the
// system's printer-driver packages install, and those ppdc builds from the sample drivers).
//
//   wq_corpus_run [--actions N] [--sample N] [--seed S] [--bundles DIR] FOLDER...
//
// --sample N takes N PPDs spread evenly over the sorted corpus (for the sanitizer build).
// Exit status 0 only when every check held.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/dialog_driver.h"
#include "pane_run.h"

namespace {

bool isPpdName(const std::string& name) {
  auto endsWith = [&](const char* suffix) {
    size_t n = std::strlen(suffix);
    return name.size() >= n && name.compare(name.size() - n, n, suffix) == 0;
  };
  return endsWith(".ppd") || endsWith(".ppd.gz") || endsWith(".PPD");
}

std::vector<std::string> findPpds(const std::vector<std::string>& folders) {
  namespace fs = std::filesystem;
  std::vector<std::string> paths;
  for (const std::string& folder : folders) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
      std::fprintf(stderr, "wq_corpus_run: %s is not a folder\n", folder.c_str());
      continue;
    }
    for (auto it = fs::recursive_directory_iterator(folder, error);
         it != fs::recursive_directory_iterator(); it.increment(error)) {
      if (error) break;
      if (it->is_regular_file(error) && isPpdName(it->path().filename().string())) {
        paths.push_back(it->path().string());
      }
    }
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace

int main(int argc, char** argv) {
  int actions = 40;
  int sample = 0;
  uint64_t seed = 1;
  std::string bundles = wq::testing::defaultBundleDirectory();
  std::vector<std::string> folders;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--actions" && i + 1 < argc) {
      actions = std::atoi(argv[++i]);
    } else if (arg == "--sample" && i + 1 < argc) {
      sample = std::atoi(argv[++i]);
    } else if (arg == "--seed" && i + 1 < argc) {
      seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--bundles" && i + 1 < argc) {
      bundles = argv[++i];
    } else if (!arg.empty() && arg[0] == '-') {
      std::fprintf(stderr, "wq_corpus_run: unknown option %s\n", arg.c_str());
      return 2;
    } else {
      folders.push_back(arg);
    }
  }
  std::string error;
  if (!wq::testing::loadPaneBundles(bundles, &error)) {
    std::fprintf(stderr, "wq_corpus_run: %s\n", error.c_str());
    return 1;
  }
  std::vector<std::string> paths = findPpds(folders);
  if (paths.empty()) {
    std::fprintf(stderr, "wq_corpus_run: no PPD found\n");
    return 1;
  }
  if (sample > 0 && static_cast<size_t>(sample) < paths.size()) {
    std::vector<std::string> picked;
    for (int i = 0; i < sample; ++i) picked.push_back(paths[i * paths.size() / sample]);
    paths.swap(picked);
  }

  wq::testing::PaneRunTally tally;
  for (size_t i = 0; i < paths.size(); ++i) {
    wqdialog::OwnedPPD ppd = wq::testing::openPpdFile(paths[i]);
    if (!ppd) {
      ++tally.unreadable;
      continue;
    }
    ppdMarkDefaults(ppd);
    wq::testing::runPanesOnPpd(ppd, paths[i], seed + i, actions, tally);
  }
  wq::testing::printTally("corpus", tally);
  return tally.failures == 0 && tally.ppds > 0 ? 0 : 1;
}
