// The print settings' and presets' files: property lists read at start and merged back at the
// end under a lock, never half-written, and a damaged one never silently lost.
#pragma once

#include <functional>
#include <string>

#include "platform/collections.h"

namespace wqclient {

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

// A settings or presets file as a run reads and saves it.
struct StoredFile {
  std::string path;
  std::string what = "settings file";  // for messages: "settings file", "presets file"
  bool strict = false;                 // the user named it: damaged is an error, never set aside
  bool createFolder = false;           // the remembered location: its folder is made on saving
};

// Reads the file under its lock (FileLock) into a new mutable dictionary (*contents, caller
// releases; empty when there is no file). A damaged file is an error when `strict`; otherwise it
// is set aside once, however many runs find it at the same time, *warning says where it went,
// and the contents are empty. False with *error.
bool readStoredFile(const StoredFile& file, CFMutableDictionaryRef* contents, std::string* warning,
                    std::string* error);

enum class SaveResult {
  kSaved,
  kReadOnly,  // the file has no write permission: it is left as it is
  kFailed,
};

// Saves what this run owns and nothing else: under the lock, re-reads the file (as
// readStoredFile does), lets `change` put this run's part into what is there, writes a temporary
// file beside the resolved target and renames it into place (a link keeps pointing at the
// file), then releases the lock. *error says why for kReadOnly and kFailed.
SaveResult updateStoredFile(const StoredFile& file,
                            const std::function<void(CFMutableDictionaryRef contents)>& change,
                            std::string* warning, std::string* error);

// Renames a damaged file to "<path>.damaged-<UTC time stamp>" so that it is kept for the user.
// *keptAs gets the new name. False with *error set.
bool setDamagedFileAside(const std::string& path, std::string* keptAs, std::string* error);

}  // namespace wqclient
