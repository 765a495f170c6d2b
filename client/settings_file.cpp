// Settings and presets files: reading, setting a damaged file aside, and saving a run's part
// under the lock.
#include "settings_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "file_lock.h"
#include "foundation/settings_layout.h"
#include "platform/owned_ref.h"

namespace wqclient {

namespace {

// The panes' store must be a dictionary of queue dictionaries; anything else would make them
// drop every choice without a word.
bool hasSoundStore(CFDictionaryRef settings, std::string* reason) {
  CFTypeRef store = CFDictionaryGetValue(settings, WQMakeConstantString(kQVSettingsRootKey));
  // No store is fine: a file without one simply holds no choices yet, so only an entry of the
  // wrong type counts as damage.
  if (store == nullptr) return true;
  if (CFGetTypeID(store) != CFDictionaryGetTypeID()) {
    *reason = std::string("its \"") + kQVSettingsRootKey + "\" entry is not a dictionary";
    return false;
  }
  auto queues = static_cast<CFDictionaryRef>(store);
  const CFIndex count = CFDictionaryGetCount(queues);
  // Both arrays are filled in the same order, so keys[i] belongs to values[i]. The references are
  // borrowed from `queues` and must not be released here.
  std::vector<CFTypeRef> keys(static_cast<size_t>(count)), values(static_cast<size_t>(count));
  CFDictionaryGetKeysAndValues(queues, keys.data(), values.data());
  for (size_t i = 0; i < keys.size(); ++i) {
    if (CFGetTypeID(keys[i]) != CFStringGetTypeID() ||
        CFGetTypeID(values[i]) != CFDictionaryGetTypeID()) {
      *reason =
          std::string("an entry of \"") + kQVSettingsRootKey + "\" is not a queue's dictionary";
      return false;
    }
  }
  return true;
}

}  // namespace

SettingsLoad loadSettingsFile(const std::string& path, CFMutableDictionaryRef* settings,
                              std::string* error) {
  *settings = nullptr;
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    // Only ENOENT means "start empty". Another failure, such as a folder that may not be searched,
    // can hide an existing file and is reported instead. stat follows links, so a link to a file
    // not made yet is missing too.
    if (errno == ENOENT) return SettingsLoad::kMissing;
    *error = "cannot read settings file \"" + path + "\": " + std::strerror(errno);
    return SettingsLoad::kUnreadable;
  }
  // Checked before parsing: a folder would otherwise count as damaged, and readLocked would rename
  // it away.
  if (!S_ISREG(info.st_mode)) {
    *error = "settings file \"" + path + "\" is not a regular file";
    return SettingsLoad::kUnreadable;
  }
  // A permission problem must likewise not pass for damage, since the contents may be sound.
  if (access(path.c_str(), R_OK) != 0) {
    *error = "cannot read settings file \"" + path + "\": " + std::strerror(errno);
    return SettingsLoad::kUnreadable;
  }
  std::string reason;
  // The mutable option is what makes the const_cast below valid. `list` owns the result until
  // release() hands it to the caller, so the damaged returns leave *settings null.
  wq::OwnedRef<CFPropertyListRef> list(WQPropertyListCreateFromFileXMLOrBinary(
      path, kCFPropertyListMutableContainersAndLeaves, &reason));
  if (list == nullptr) {
    *error = "settings file \"" + path + "\" is damaged: " + reason;
    return SettingsLoad::kDamaged;
  }
  if (CFGetTypeID(list) != CFDictionaryGetTypeID()) {
    *error = "settings file \"" + path + "\" is damaged: it does not hold a dictionary";
    return SettingsLoad::kDamaged;
  }
  if (!hasSoundStore(static_cast<CFDictionaryRef>(list.get()), &reason)) {
    *error = "settings file \"" + path + "\" is damaged: " + reason;
    return SettingsLoad::kDamaged;
  }
  *settings = const_cast<CFMutableDictionaryRef>(static_cast<CFDictionaryRef>(list.release()));
  return SettingsLoad::kLoaded;
}

// The new name stays in the same folder, so the rename never has to cross file systems. On failure
// the file is still at `path` and *keptAs is untouched.
bool setDamagedFileAside(const std::string& path, std::string* keptAs, std::string* error) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  // The stamp takes 16 characters and a terminating null, well within the buffer. If the stamped
  // name is taken, "-1" is added, then "-2", until a free one is found.
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  std::string target = path + ".damaged-" + stamp;
  // Two damaged files within one second must not overwrite each other.
  for (int n = 1; access(target.c_str(), F_OK) == 0; ++n)
    target = path + ".damaged-" + stamp + "-" + std::to_string(n);
  if (std::rename(path.c_str(), target.c_str()) != 0) {
    *error = "cannot set the damaged file \"" + path + "\" aside: " + std::strerror(errno);
    return false;
  }
  *keptAs = target;
  return true;
}

namespace {

CFMutableDictionaryRef emptyDictionary() {
  // The CFType callbacks make the dictionary retain what is put in and compare keys by value.
  // Capacity 0 sets no limit.
  return CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                   &kCFTypeDictionaryValueCallBacks);
}

// Reads `path` while the caller holds its lock; see readStoredFile.
bool readLocked(const StoredFile& file, const std::string& path, CFMutableDictionaryRef* contents,
                std::string* warning, std::string* error) {
  std::string reason;
  switch (loadSettingsFile(path, contents, &reason)) {
    case SettingsLoad::kLoaded:
      return true;
    // Leaves the switch for the empty dictionary at the end, without a warning.
    case SettingsLoad::kMissing:
      break;
    // An error even when the file is not strict: starting empty would ignore settings that may be
    // intact.
    case SettingsLoad::kUnreadable:
      *error = reason;
      return false;
    case SettingsLoad::kDamaged: {
      // Tested before the rename, so that a file the user named stays where it is.
      if (file.strict) {
        *error = reason + " (nothing was changed)";
        return false;
      }
      std::string keptAs;
      // With the caller's lock held, the next reader finds no file and starts empty without a
      // second warning. If the rename fails, so does the read.
      if (!setDamagedFileAside(path, &keptAs, error)) return false;
      *warning = reason + "; kept as \"" + keptAs + "\", starting with an empty " + file.what;
      break;
    }
  }
  *contents = emptyDictionary();
  return true;
}

// True when this user may not write the file or when nobody has a write bit: mode 0440 & 0222 is
// 0, so it is read-only even for the superuser, while 0640 & 0222 leaves 0200 and access()
// decides.
bool isReadOnly(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return false;  // no file yet
  // The permission bits too: the superuser may write anything, but a file its owner made
  // read-only is meant to stay as it is.
  return access(path.c_str(), W_OK) != 0 || (info.st_mode & 0222) == 0;
}

}  // namespace

bool readStoredFile(const StoredFile& file, CFMutableDictionaryRef* contents, std::string* warning,
                    std::string* error) {
  *contents = nullptr;
  // Must outlive the readLocked call below, which expects the lock to be held.
  FileLock lock;
  std::string ignored;
  // Without a lock file (no folder yet, a folder this user cannot write) there is nothing another
  // run could be writing there either; the file is read as it is.
  const std::string path = lock.lock(file.path, &ignored) ? lock.target() : file.path;
  return readLocked(file, path, contents, warning, error);
}

SaveResult updateStoredFile(const StoredFile& file,
                            const std::function<void(CFMutableDictionaryRef contents)>& change,
                            std::string* warning, std::string* error) {
  // Resolved before the folder is made, so that for a link it is the target's folder that gets
  // created.
  const std::string target = resolveLinks(file.path);
  // Messages name the path as the user gave it, not the resolved one.
  const auto fail = [&](const std::string& reason) {
    *error = "cannot write " + file.what + " \"" + file.path + "\": " + reason;
    return SaveResult::kFailed;
  };
  // This has to come before locking, because the lock file lies in that same folder.
  if (file.createFolder) {
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(target).parent_path();
    // A bare file name such as "s.plist" has no parent path, and there is nothing to create.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (ec) return fail("cannot make the folder \"" + parent.string() + "\": " + ec.message());
  }
  FileLock lock;
  std::string reason;
  // Unlike in readStoredFile, no lock means no save: an unlocked merge could lose what another run
  // writes meanwhile.
  if (!lock.lock(file.path, &reason)) return fail(reason);
  // Needs its own check, as renaming a new file into place asks for write permission on the folder
  // only and would replace a read-only file.
  if (isReadOnly(lock.target())) {
    *error = file.what + " \"" + file.path + "\" is read-only; it was left as it is";
    return SaveResult::kReadOnly;
  }
  wq::OwnedRef<CFMutableDictionaryRef> contents;
  // Reads the file again under the lock, so `change` sees what other runs saved since this one
  // started. A strict damaged file ends the save here, before `change` runs.
  if (!readLocked(file, lock.target(), contents.out(), warning, error)) return SaveResult::kFailed;
  change(contents);
  // `lock` is still in scope while the file is written, so no other locked save can come between
  // the read and the write.
  return WQPropertyListWriteToFile(contents, lock.target(), &reason) ? SaveResult::kSaved
                                                                     : fail(reason);
}

}  // namespace wqclient
