// Per-queue choices kept in memory, and saved by the remembering rule.
#include "queue_memory.h"

#include <utility>

#include "presets.h"
#include "queue_entries.h"

namespace wqclient {

namespace {

// Holds the remembered settings in memory for a run and deals with sessions only through copies.
// load() fills contents_ from the file, settingsFor() derives one queue's live settings from it,
// keep() merges such settings back and marks the queue in kept_, and save() replays the marked
// queues onto the file's current contents. load() has to come before keep(), because it replaces
// contents_ whole.
wq::OwnedRef<CFMutableDictionaryRef> emptyDictionary() {
  return wq::OwnedRef<CFMutableDictionaryRef>(CFDictionaryCreateMutable(
      nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

// A deep, mutable copy of a settings dictionary, so that sessions never share containers.
wq::OwnedRef<CFMutableDictionaryRef> copyOf(CFDictionaryRef dictionary) {
  wq::OwnedRef<CFPropertyListRef> copy = copyPropertyList(dictionary);
  if (copy == nullptr) return emptyDictionary();
  return wq::OwnedRef<CFMutableDictionaryRef>(
      const_cast<CFMutableDictionaryRef>(static_cast<CFDictionaryRef>(copy.release())));
}

}  // namespace

bool remembers(const StoredFile& file, const RunActs& acts) {
  return file.strict || acts.printed || acts.forget || acts.remember;
}

QueueMemory::QueueMemory(StoredFile file) : file_(std::move(file)), contents_(emptyDictionary()) {}

bool QueueMemory::load(std::string* warning, std::string* error) {
  if (loaded_ || file_.path.empty()) return true;
  wq::OwnedRef<CFMutableDictionaryRef> stored;
  // A failed read leaves loaded_ false, so the next call reads the file again.
  if (!readStoredFile(file_, stored.out(), warning, error)) return false;
  // With nothing stored, contents_ stays the empty dictionary from the constructor.
  if (stored != nullptr) contents_ = copyOf(stored);
  loaded_ = true;
  return true;
}

wq::OwnedRef<CFMutableDictionaryRef> QueueMemory::settingsFor(const std::string& queue) const {
  wq::OwnedRef<CFMutableDictionaryRef> live = copyOf(contents_);
  takeQueuePrintSettings(live, queue);
  return live;
}

void QueueMemory::keep(CFDictionaryRef live, const std::string& queue) {
  mergeQueueEntries(contents_, live, queue, {queue});
  kept_.insert(queue);
}

SaveResult QueueMemory::save(std::string* warning, std::string* error) const {
  if (file_.path.empty() || kept_.empty()) return SaveResult::kSaved;
  return updateStoredFile(
      file_,
      [this](CFMutableDictionaryRef fileContents) {
        // settingsFor(queue) lifts that queue's paper and duplex to the top level, where
        // mergeQueueEntries looks for its current queue's, so each kept queue is merged as the
        // current one.
        for (const std::string& queue : kept_)
          mergeQueueEntries(fileContents, settingsFor(queue), queue, {queue});
      },
      warning, error);
}

}  // namespace wqclient
