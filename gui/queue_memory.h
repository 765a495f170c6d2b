// The window's memory of every queue's choices while it is open: the settings file's contents as
// they were read, with the choices the user made for each queue laid in as they switch printers.
// Nothing reaches the file until save(), which the window calls only when the user prints.
#pragma once

#include <set>
#include <string>

#include "platform/collections.h"
#include "platform/owned_ref.h"
#include "settings_file.h"

namespace wqgui {

class QueueMemory {
 public:
  // `stored` is the settings file's dictionary as read (null: nothing remembered yet).
  explicit QueueMemory(CFDictionaryRef stored);

  // New live print settings for a session on `queue`: every queue's remembered choices, and
  // `queue`'s paper and duplex at the top level, as the command line makes them.
  wq::OwnedRef<CFMutableDictionaryRef> settingsFor(const std::string& queue) const;
  // Takes in the live settings of a session on `queue` whose choices the user changed.
  void keep(CFDictionaryRef live, const std::string& queue);
  // Merges every kept queue into the settings file as it is now, and nothing else. False with
  // *error; *warning when a damaged file had to be set aside.
  bool save(const wqclient::StoredFile& file, std::string* warning, std::string* error) const;

 private:
  wq::OwnedRef<CFMutableDictionaryRef> contents_;  // in the file's form
  std::set<std::string> kept_;
};

}  // namespace wqgui
