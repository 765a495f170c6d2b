// System version and folder lookups of the platform layer.
#include "platform/system.h"

#include <sys/stat.h>

#include <cstdlib>

namespace {
// Answers two queries, the system version and the user's preferences folder, each returning an
// OSErr and writing through the out pointer only on success. WQSetSystemVersion replaces the
// process-wide value that later Gestalt calls report.
SInt32 gSystemVersion = 0x1040;
constexpr OSErr kGestaltUndefSelectorErr = -5551;
}  // namespace

OSErr Gestalt(OSType selector, SInt32* response) {
  if (response == nullptr) return paramErr;
  if (selector != gestaltSystemVersion) return kGestaltUndefSelectorErr;
  *response = gSystemVersion;
  return noErr;
}

void WQSetSystemVersion(SInt32 version) { gSystemVersion = version; }

OSErr WQFindFolder(OSType domain, OSType folderType, Boolean createFolder, std::string* path) {
  if (path == nullptr) return paramErr;
  if (domain != kUserDomain || folderType != kPreferencesFolderType) return paramErr;
  std::string folder;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME counts as unset, and the lookup goes on to HOME.
  if (config != nullptr && config[0] == '/') {
    folder = config;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return fnfErr;
    folder = std::string(home) + "/.config";
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    // mkdir makes a single level, so a missing parent gives fnfErr, as does a plain file already
    // at that path.
    if (!createFolder || mkdir(folder.c_str(), 0700) != 0) return fnfErr;
  }
  *path = folder;
  return noErr;
}
