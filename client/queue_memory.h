// What is remembered of every queue's choices, and the rule by which it is saved: the settings
// file's contents as a front end read them, with the choices the user changed for each queue
// laid in (keep) as the front end moves between printers or ends. Nothing reaches the file until
// save(), which merges the kept queues, and only them, into the file as it is then (other runs
// may have saved since); when no queue was kept, nothing is written. The command line keeps its
// queue when the run changed it, the window every queue whose choices the user changed, and both
// save before a job is submitted.
#pragma once

#include <set>
#include <string>

#include "platform/collections.h"
#include "platform/owned_ref.h"
#include "settings_file.h"

namespace wqclient {

// What a run of a front end did, as far as the remembering rule asks.
struct RunActs {
  bool printed = false;   // files go to the printer now (a job, not a look at its options)
  bool forget = false;    // --forget
  bool remember = false;  // asked to remember without printing: --remember, `save` in -i
};

// The remembering rule, the same in every front end: looking never changes what is printed.
// The remembered (default) settings file takes a run's changed choices only when the run
// prints, forgets, or is asked to remember them; a file the user named (--settings FILE) takes
// every run that changed something, as a script that names a file asks. What is written is
// still only the queues whose choices the user changed (keep).
bool remembers(const StoredFile& file, const RunActs& acts);

class QueueMemory {
 public:
  // The memory of `file`, empty until load(); a file with an empty path is never read or
  // written (nothing is remembered then).
  explicit QueueMemory(StoredFile file);

  // Reads the file once (later calls do nothing): a damaged file is an error when the user named
  // it, else it is set aside and *warning says where. False with *error.
  bool load(std::string* warning, std::string* error);
  const StoredFile& file() const { return file_; }

  // New live print settings for a session on `queue`: every queue's remembered choices, and
  // `queue`'s paper and duplex at the top level.
  wq::OwnedRef<CFMutableDictionaryRef> settingsFor(const std::string& queue) const;
  // Takes in the live settings of a session on `queue` whose choices the user changed.
  void keep(CFDictionaryRef live, const std::string& queue);
  // Merges every kept queue into the settings file as it is now, and nothing else. *error says
  // why for kReadOnly and kFailed; *warning when a damaged file had to be set aside.
  SaveResult save(std::string* warning, std::string* error) const;

 private:
  StoredFile file_;
  bool loaded_ = false;
  wq::OwnedRef<CFMutableDictionaryRef> contents_;  // in the file's form
  std::set<std::string> kept_;
};

}  // namespace wqclient
