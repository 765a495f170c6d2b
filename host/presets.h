// Named presets: whole print settings saved under a name in one property-list file beside the
// settings file, and restored into the live print settings.
#pragma once

#include <string>

#include "platform/owned_ref.h"
#include "platform/printing.h"

namespace wqhost {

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
  bool apply(const std::string& name, const std::string& queue, PMPrintSettings settings,
             std::string* error) const;
  // Stores a copy of the live settings as `name` and writes the file atomically.
  bool save(const std::string& name, PMPrintSettings settings, std::string* error);

 private:
  std::string path_;
  wq::OwnedRef<CFMutableDictionaryRef> presets_;  // name -> settings dictionary
};

// A deep, mutable copy of a property list; empty when it holds anything a property list cannot.
wq::OwnedRef<CFPropertyListRef> copyPropertyList(CFPropertyListRef list);

}  // namespace wqhost
