// Settings and presets file locations.
#include "settings_location.h"

#include <cstdlib>
#include <filesystem>

namespace wqclient {

namespace {

constexpr const char* kConfigFolder = "wqseries";
constexpr const char* kSettingsName = "settings.plist";
constexpr const char* kPresetsName = "presets.plist";
constexpr const char* kPresetsSuffix = ".presets.plist";

}  // namespace

std::string defaultSettingsPath() {
  namespace fs = std::filesystem;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative or empty value is passed over and HOME is tried, so the result never depends on the
  // current folder through this variable.
  if (xdg != nullptr && xdg[0] == '/')
    return (fs::path(xdg) / kConfigFolder / kSettingsName).string();
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0')
    return (fs::path(home) / ".config" / kConfigFolder / kSettingsName).string();
  return {};
}

std::string presetsPathFor(const std::string& settingsPath) {
  namespace fs = std::filesystem;
  const fs::path path(settingsPath);
  // Only the file name is compared, so a settings.plist in another folder also gets a plain
  // presets.plist; a bare "settings.plist" gives "presets.plist".
  if (path.filename() == kSettingsName) return (path.parent_path() / kPresetsName).string();
  return settingsPath + kPresetsSuffix;
}

}  // namespace wqclient
