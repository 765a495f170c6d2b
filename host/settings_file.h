// The print settings' file: a property list read at start and written back at the end, never
// half-written, and a damaged one never silently lost.
#pragma once

#include <string>

#include "platform/collections.h"

namespace wqhost {

enum class SettingsLoad {
  kLoaded,      // *settings holds the file's dictionary
  kMissing,     // no file yet: start empty
  kDamaged,     // the file is there but is not a property-list dictionary
  kUnreadable,  // the file is there but cannot be read (permissions, a folder, ...)
};

// Reads the settings file into a new mutable dictionary (caller releases) with mutable
// containers, so that the panes can change their entries in place. *error says why for
// kDamaged and kUnreadable.
SettingsLoad loadSettingsFile(const std::string& path, CFMutableDictionaryRef* settings,
                              std::string* error);

// Writes atomically (temporary file beside it, then rename); creates the parent folder when
// `createFolder`. False with *error set.
bool saveSettingsFile(const std::string& path, CFDictionaryRef settings, bool createFolder,
                      std::string* error);

// Renames a damaged file to "<path>.damaged-<UTC time stamp>" so that it is kept for the user.
// *keptAs gets the new name. False with *error set.
bool setDamagedFileAside(const std::string& path, std::string* keptAs, std::string* error);

}  // namespace wqhost
