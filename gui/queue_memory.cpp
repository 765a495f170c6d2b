// Per-queue choices kept in memory between printer switches, saved on Print.
#include "queue_memory.h"

#include "presets.h"
#include "queue_entries.h"

namespace wqgui {

namespace {

wq::OwnedRef<CFMutableDictionaryRef> emptyDictionary() {
  return wq::OwnedRef<CFMutableDictionaryRef>(CFDictionaryCreateMutable(
      nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

// A deep, mutable copy of a settings dictionary, so that sessions never share containers.
wq::OwnedRef<CFMutableDictionaryRef> copyOf(CFDictionaryRef dictionary) {
  // The caller's dictionary stays untouched, and edits to the copy do not reach contents_ or
  // another session.
  wq::OwnedRef<CFPropertyListRef> copy = wqclient::copyPropertyList(dictionary);
  if (copy == nullptr) return emptyDictionary();
  // release() hands the one reference to the new owner. The casts change only the static type, so
  // copyPropertyList must already return mutable containers.
  return wq::OwnedRef<CFMutableDictionaryRef>(
      const_cast<CFMutableDictionaryRef>(static_cast<CFDictionaryRef>(copy.release())));
}

}  // namespace

QueueMemory::QueueMemory(CFDictionaryRef stored)
    : contents_(stored != nullptr ? copyOf(stored) : emptyDictionary()) {}

wq::OwnedRef<CFMutableDictionaryRef> QueueMemory::settingsFor(const std::string& queue) const {
  wq::OwnedRef<CFMutableDictionaryRef> live = copyOf(contents_);
  // Works on the copy, so contents_ keeps the file's form and can serve the next queue.
  wqclient::takeQueuePrintSettings(live, queue);
  return live;
}

void QueueMemory::keep(CFDictionaryRef live, const std::string& queue) {
  wqclient::mergeQueueEntries(contents_, live, queue, {queue});
  // A set, so a queue kept several times is merged once on save.
  kept_.insert(queue);
}

bool QueueMemory::save(const wqclient::StoredFile& file, std::string* warning,
                       std::string* error) const {
  // With no file path or no kept queue there is nothing to write, which counts as success.
  if (file.path.empty() || kept_.empty()) return true;
  const wqclient::SaveResult result = wqclient::updateStoredFile(
      file,
      [this](CFMutableDictionaryRef fileContents) {
        // Only kept queues are merged, each rebuilt through settingsFor because mergeQueueEntries
        // takes live settings here as in keep().
        for (const std::string& queue : kept_)
          wqclient::mergeQueueEntries(fileContents, settingsFor(queue), queue, {queue});
      },
      warning, error);
  return result == wqclient::SaveResult::kSaved;
}

}  // namespace wqgui
