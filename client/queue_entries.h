// What the settings file remembers for each queue, and how one run's queues are merged into it.
// The panes keep a queue's choices in its model dictionary ("WQSeries" -> queue); the dialog's
// paper, duplex and sheet choices (sheet_choices.h: pages per sheet, border, ...) for the queue
// are kept beside it, under kQueuePrintSettingsKey -> queue, not at the top level where they
// would reach every other queue's jobs. In the live print settings
// they are top-level entries, where the panes and the job read them.
#pragma once

#include <set>
#include <string>

#include "platform/collections.h"

namespace wqclient {

// Top-level key of the file's dictionary of queue -> {paper, duplex}.
inline constexpr const char* kQueuePrintSettingsKey = "WQSeriesPrintSettings";

// What a run changed of its own and therefore writes back. A run that changed nothing writes
// nothing; what it writes replaces, whole, only these queues' entries (choices, paper and
// duplex) in the file as it is when the run saves.
struct RunChanges {
  std::set<std::string> queues;
};

// Turns a dictionary read from the settings file into the live print settings for `queue`: the
// per-queue dictionary is taken out and the queue's paper and duplex become top-level entries.
// A file from before they were kept per queue has them at the top level: for a queue that has
// no entry of its own they stay there and apply, as they did.
void takeQueuePrintSettings(CFMutableDictionaryRef settings, const std::string& queue);

// Drops the live settings' paper and duplex, which belong to the current queue (--forget).
void forgetQueuePrintSettings(CFMutableDictionaryRef settings);

// Puts each queue of `queues` into `file` (the settings file's dictionary, re-read under the
// lock) as `live` has it: its model dictionary, and for `currentQueue` (whose paper and duplex
// are `live`'s top-level ones) its paper and duplex; what `live` has nothing for is removed.
// Top-level paper and duplex of an older file first go to every queue of the file that has none
// of its own, so that nothing remembered is lost.
void mergeQueueEntries(CFMutableDictionaryRef file, CFDictionaryRef live,
                       const std::string& currentQueue, const std::set<std::string>& queues);

// How many of `queue`'s choices differ between two live print settings: its model entries and
// its per-queue dialog entries (paper, duplex, sheet choices), each counted once.
size_t differingQueueChoices(CFDictionaryRef before, CFDictionaryRef after,
                             const std::string& queue);

}  // namespace wqclient
