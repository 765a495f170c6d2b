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
  wq::OwnedRef<CFPropertyListRef> copy = wqhost::copyPropertyList(dictionary);
  if (copy == nullptr) return emptyDictionary();
  return wq::OwnedRef<CFMutableDictionaryRef>(
      const_cast<CFMutableDictionaryRef>(static_cast<CFDictionaryRef>(copy.release())));
}

}  // namespace

QueueMemory::QueueMemory(CFDictionaryRef stored)
    : contents_(stored != nullptr ? copyOf(stored) : emptyDictionary()) {}

wq::OwnedRef<CFMutableDictionaryRef> QueueMemory::settingsFor(const std::string& queue) const {
  wq::OwnedRef<CFMutableDictionaryRef> live = copyOf(contents_);
  wqhost::takeQueuePrintSettings(live, queue);
  return live;
}

void QueueMemory::keep(CFDictionaryRef live, const std::string& queue) {
  wqhost::mergeQueueEntries(contents_, live, queue, {queue});
  kept_.insert(queue);
}

bool QueueMemory::save(const wqhost::StoredFile& file, std::string* warning,
                       std::string* error) const {
  if (file.path.empty() || kept_.empty()) return true;
  const wqhost::SaveResult result = wqhost::updateStoredFile(
      file,
      [this](CFMutableDictionaryRef fileContents) {
        for (const std::string& queue : kept_)
          wqhost::mergeQueueEntries(fileContents, settingsFor(queue), queue, {queue});
      },
      warning, error);
  return result == wqhost::SaveResult::kSaved;
}

}  // namespace wqgui
