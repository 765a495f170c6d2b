// Plug-in folder resolution and bundle ordering for wqprint.
#include "plugin_search.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

namespace wqclient {

// Set by the build from the install layout.
const char kInstalledPluginDir[] = WQ_INSTALLED_PLUGIN_DIR;

namespace {

namespace fs = std::filesystem;

constexpr const char* kBundleSuffix = ".bundle";
// The print dialog shows the family's panes in this order.
constexpr const char* kPaneOrder[] = {"SetupPane.bundle", "FinishingPane.bundle",
                                      "ImageLayoutPane.bundle"};

// A name that is not listed gets 3, one past the last listed index, so the unlisted bundles all
// tie and rank after the known panes.
int orderRank(const std::string& name) {
  for (size_t i = 0; i < std::size(kPaneOrder); ++i)
    if (name == kPaneOrder[i]) return static_cast<int>(i);
  return static_cast<int>(std::size(kPaneOrder));
}

// The strict comparison means a name that is nothing but the suffix does not count.
bool endsWith(const std::string& text, const std::string& suffix) {
  return text.size() > suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::vector<std::string> pluginDirectories(const std::string& optionDir, const char* envPath,
                                           const std::string& exeDir, const std::string& buildDir) {
  if (!optionDir.empty()) return {optionDir};
  std::vector<std::string> dirs;
  if (envPath != nullptr) {
    std::string path = envPath;
    size_t start = 0;
    // Empty entries are dropped: "/a::/b" gives "/a" (colon at 2), nothing at 3, then "/b" from 4,
    // and start becomes 7, past the size of 6, which ends the loop.
    while (start <= path.size()) {
      size_t colon = path.find(':', start);
      if (colon == std::string::npos) colon = path.size();
      if (colon > start) dirs.push_back(path.substr(start, colon - start));
      start = colon + 1;
    }
    // A value that is empty or holds nothing but colons counts as unset and falls through to the
    // installed folder.
    if (!dirs.empty()) return dirs;
  }
  std::error_code ec;
  if (!exeDir.empty()) {
    const fs::path installed = fs::path(exeDir) / kInstalledPluginDir;
    if (fs::is_directory(installed, ec)) return {installed.lexically_normal().string()};
  }
  return {buildDir};
}

std::vector<std::string> findBundles(const std::vector<std::string>& dirs) {
  std::map<std::string, std::string> byName;  // bundle folder name -> path
  for (const std::string& dir : dirs) {
    std::error_code ec;
    // A folder that is missing or cannot be read sets ec instead of throwing, so it adds nothing
    // and the search goes on with the next one.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (!endsWith(name, kBundleSuffix) || !it->is_directory(ec)) continue;
      byName.emplace(name, it->path().string());  // an earlier folder keeps its bundle
    }
  }
  std::vector<std::pair<std::string, std::string>> found(byName.begin(), byName.end());
  // The map hands the names over alphabetically and the stable sort keeps that order among equal
  // ranks: Extra (3), FinishingPane (1), ImageLayoutPane (2), SetupPane (0) becomes Setup,
  // Finishing, ImageLayout, Extra.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return orderRank(a.first) < orderRank(b.first);
  });
  std::vector<std::string> paths;
  for (auto& entry : found) paths.push_back(entry.second);
  return paths;
}

std::string executableDirectory() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return self.parent_path().string();
}

}  // namespace wqclient
