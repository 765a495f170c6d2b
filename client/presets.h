// Named presets: whole print settings saved under a name in one property-list file beside the
// settings file, and restored into the live print settings.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/owned_ref.h"
#include "platform/printing.h"
#include "settings_file.h"

namespace wqclient {

// A preset saved on another queue, taken for the current one: its choices for `fromQueue`
// become the current queue's, except those `offered` says the current PPD has no choice for,
// which are listed in `skipped` as "KEY=CHOICE". An empty `fromQueue` means the queue the
// preset was saved on when it holds no entry for the current one; apply() then names it here.
struct PresetFromQueue {
  std::string fromQueue;
  std::function<bool(const std::string& key, const std::string& choice)> offered;
  std::vector<std::string> skipped;
};

// Top-level key of a preset's own record (a dictionary, so that it is never a job option):
// "SavedOnQueue" names the queue it was saved on.
inline constexpr const char* kPresetRecordKey = "WQSeriesPreset";

// Preset names are what a user types; an empty one could be saved but never asked for.
bool validPresetName(const std::string& name, std::string* error);

class PresetStore {
 public:
  PresetStore() = default;
  PresetStore(const PresetStore&) = delete;
  PresetStore& operator=(const PresetStore&) = delete;

  // Reads the presets file (a missing file is an empty store). A damaged file is an error when
  // `strict`; otherwise it is set aside, *warning says where, and the store starts empty.
  bool load(const std::string& path, bool strict, std::string* warning, std::string* error);
  // Replaces the live settings' entries with a copy of preset `name`, except that the other
  // queues' remembered choices (the panes' store, under every queue but `queue`) stay as they
  // are, and so do `queue`'s when the preset has none: a preset is about this printer's job. False
  // with *error (which lists the saved names) when there is no such preset.
  // With `from`, the choices come from the preset's entry for from->fromQueue instead (see
  // PresetFromQueue); it is an error when the preset has none for that queue. With an empty
  // from->fromQueue and no entry for `queue`, they come from the queue the preset was saved on
  // (its record, or for a preset saved without one, the one queue it holds an entry for).
  bool apply(const std::string& name, const std::string& queue, PMPrintSettings settings,
             std::string* error, PresetFromQueue* from = nullptr) const;
  // The saved names, sorted.
  std::vector<std::string> names() const;
  // The queue preset `name` was saved on: its record, or for a preset saved without one, the one
  // queue it holds choices for; empty when there is no such preset or it cannot tell.
  std::string savedOn(const std::string& name) const;
  // Removes preset `name` from the file. False with *error when there is none.
  bool remove(const std::string& name, std::string* warning, std::string* error);
  // Stores a copy of the live settings as `name` in the file, saved on `queue`.
  bool save(const std::string& name, PMPrintSettings settings, const std::string& queue,
            std::string* warning, std::string* error);

 private:
  // Sets (or, for a null `preset`, removes) one name in the file, read-modify-write under its
  // lock. *warning when a damaged file had to be set aside.
  bool write(CFStringRef name, CFTypeRef preset, std::string* warning, std::string* error);

  StoredFile file_;
  wq::OwnedRef<CFMutableDictionaryRef> presets_;  // name -> settings dictionary
};

// A deep, mutable copy of a property list; empty when it holds anything a property list cannot.
wq::OwnedRef<CFPropertyListRef> copyPropertyList(CFPropertyListRef list);

}  // namespace wqclient
