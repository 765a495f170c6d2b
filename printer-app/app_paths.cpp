// Where things are.
#include "app_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "plugin_search.h"

namespace wqapp {

namespace {

constexpr const char kAppName[] = "wqseries-printer-app";

bool isDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Splits on ';' and drops empty pieces, so "a.ppd;;b.ppd" gives two names and an empty list gives
// none.
std::vector<std::string> splitNames(const std::string& list) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= list.size()) {
    // When no ';' follows, find gives npos and min turns it into the list's size, so the last name
    // is still taken. For "a;b", end is 1 and then 3, and start becomes 4, past the size of 3,
    // which ends the loop.
    const size_t end = std::min(list.find(';', start), list.size());
    if (end > start) names.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

}  // namespace

AppPaths findAppPaths(const std::string& exeDir) {
  AppPaths paths;
  const std::string installedPPDs = exeDir + "/" + WQ_INSTALLED_PPD_DIR;
  // An empty exeDir would turn the installed path into one at the file system's root, so it
  // selects the build tree without looking.
  const bool installed = !exeDir.empty() && isDirectory(installedPPDs);
  const std::string ppdDir = installed ? installedPPDs : WQ_BUILD_PPD_DIR;
  for (const std::string& name : splitNames(WQ_FAMILY_PPDS))
    if (isFile(ppdDir + "/" + name)) paths.ppds.push_back(ppdDir + "/" + name);
  paths.bundles = wqclient::findBundles(
      wqclient::pluginDirectories("", getenv("WQ_PLUGIN_PATH"), exeDir, WQ_BUILD_PLUGIN_DIR));
  paths.familyFilterDir = installed ? exeDir + "/" + WQ_INSTALLED_FILTER_DIR : WQ_BUILD_FILTER_DIR;
  paths.cupsFilterDir = WQ_CUPS_FILTER_PROGRAMS;
  return paths;
}

std::string stateDirectory(unsigned uid, const char* xdgStateHome, const char* home) {
  // A relative value is passed over as if unset, and so is a relative home below.
  if (xdgStateHome != nullptr && xdgStateHome[0] == '/')
    return std::string(xdgStateHome) + "/" + kAppName;
  // Asked before home is looked at, so root's own home folder is not used.
  if (uid == 0) return std::string("/var/lib/") + kAppName;
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/state/" + kAppName;
  return "";
}

}  // namespace wqapp
