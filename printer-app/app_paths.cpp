// Where things are.
#include "app_paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

namespace wqapp {

namespace {

constexpr const char kAppName[] = "wqseries-printer-app";
constexpr const char* kPaneOrder[] = {"SetupPane.bundle", "FinishingPane.bundle",
                                      "ImageLayoutPane.bundle"};

bool isDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::vector<std::string> splitNames(const std::string& list) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= list.size()) {
    const size_t end = std::min(list.find(';', start), list.size());
    if (end > start) names.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

long paneRank(const std::string& name) {
  const auto* found = std::find(std::begin(kPaneOrder), std::end(kPaneOrder), name);
  return found - std::begin(kPaneOrder);
}

}  // namespace

std::string executableDirectory() {
  char buffer[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  if (n <= 0) return "";
  std::string path(buffer, static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

std::vector<std::string> bundlesIn(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* folder = opendir(dir.c_str()); folder != nullptr) {
    while (dirent* entry = readdir(folder)) {
      const std::string name = entry->d_name;
      if (name.size() > 7 && name.compare(name.size() - 7, 7, ".bundle") == 0 &&
          isDirectory(dir + "/" + name))
        names.push_back(name);
    }
    closedir(folder);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const long ra = paneRank(a), rb = paneRank(b);
    return ra != rb ? ra < rb : a < b;
  });
  for (std::string& name : names) name = dir + "/" + name;
  return names;
}

AppPaths findAppPaths(const std::string& exeDir) {
  AppPaths paths;
  const std::string installedPPDs = exeDir + "/" + WQ_INSTALLED_PPD_DIR;
  const bool installed = !exeDir.empty() && isDirectory(installedPPDs);
  const std::string ppdDir = installed ? installedPPDs : WQ_BUILD_PPD_DIR;
  for (const std::string& name : splitNames(WQ_FAMILY_PPDS))
    if (isFile(ppdDir + "/" + name)) paths.ppds.push_back(ppdDir + "/" + name);
  paths.bundles =
      bundlesIn(installed ? exeDir + "/" + WQ_INSTALLED_PLUGIN_DIR : WQ_BUILD_PLUGIN_DIR);
  paths.familyFilterDir = installed ? exeDir + "/" + WQ_INSTALLED_FILTER_DIR : WQ_BUILD_FILTER_DIR;
  paths.cupsFilterDir = WQ_CUPS_FILTER_PROGRAMS;
  return paths;
}

std::string stateDirectory(unsigned uid, const char* xdgStateHome, const char* home) {
  if (xdgStateHome != nullptr && xdgStateHome[0] == '/')
    return std::string(xdgStateHome) + "/" + kAppName;
  if (uid == 0) return std::string("/var/lib/") + kAppName;
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/state/" + kAppName;
  return "";
}

}  // namespace wqapp
