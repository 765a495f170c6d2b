// Per-queue entries of the settings file: taking them into the live settings, merging them back.
#include "queue_entries.h"

#include <vector>

#include "foundation/settings_layout.h"
#include "platform/owned_ref.h"
#include "platform/printing.h"
#include "sheet_choices.h"

namespace wqclient {

namespace {

// The dialog's top-level entries that belong to the printer, remembered per queue: the duplex
// mode, the paper and the dialog's sheet choices (pages per sheet, orientation, ...).
const std::vector<const char*>& perQueueKeys() {
  // Built once, at the first call. The list holds pointers and not copies, so the key strings must
  // live as long as the program.
  static const std::vector<const char*> keys = [] {
    std::vector<const char*> made = {kPMDuplexingKey, kPMDestinationPaperNameKey};
    for (const wqdialog::SheetOption& option : wqdialog::sheetOptions()) made.push_back(option.key);
    return made;
  }();
  return keys;
}

// Null for a missing value or one of another type, so callers need a single check. The cast does
// not make anything mutable: a dictionary that is written through the result must have been
// created mutable.
CFMutableDictionaryRef mutableDictionary(CFTypeRef value) {
  return value != nullptr && CFGetTypeID(value) == CFDictionaryGetTypeID()
             ? const_cast<CFMutableDictionaryRef>(static_cast<CFDictionaryRef>(value))
             : nullptr;
}

// The dictionary under `key`, made when there is none (or something else is there).
CFMutableDictionaryRef childDictionary(CFMutableDictionaryRef parent, CFStringRef key) {
  if (CFMutableDictionaryRef found = mutableDictionary(CFDictionaryGetValue(parent, key)))
    return found;
  wq::OwnedRef<CFMutableDictionaryRef> made(CFDictionaryCreateMutable(
      nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  CFDictionarySetValue(parent, key, made.get());
  // The owner here lets go on return; the pointer stays good because the parent retained the
  // dictionary, and only while it remains in the parent.
  return made.get();
}

// The per-queue paper and duplex found at the top level of `settings`, or null when none is.
wq::OwnedRef<CFMutableDictionaryRef> topLevelPerQueueEntries(CFDictionaryRef settings) {
  wq::OwnedRef<CFMutableDictionaryRef> entries;
  for (const char* key : perQueueKeys()) {
    CFStringRef name = WQMakeConstantString(key);
    CFTypeRef value = CFDictionaryGetValue(settings, name);
    if (value == nullptr) continue;
    // Made at the first entry found, so that null tells the caller there was none at all.
    if (!entries)
      entries.reset(CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                              &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(entries.get(), name, value);
  }
  return entries;
}

// Removing a key that is not there does nothing, so this may be called on settings without such
// entries.
void removeTopLevelPerQueueEntries(CFMutableDictionaryRef settings) {
  for (const char* key : perQueueKeys())
    CFDictionaryRemoveValue(settings, WQMakeConstantString(key));
}

// A copy of the key pointers, not retained: they are good only while the dictionary keeps its
// keys.
std::vector<CFTypeRef> keysOf(CFDictionaryRef dictionary) {
  std::vector<CFTypeRef> keys(static_cast<size_t>(CFDictionaryGetCount(dictionary)));
  if (!keys.empty()) CFDictionaryGetKeysAndValues(dictionary, keys.data(), nullptr);
  return keys;
}

// An older file's top-level paper and duplex become those of every queue it remembers that has
// none of its own; then they leave the top level.
void moveTopLevelEntriesToQueues(CFMutableDictionaryRef file) {
  wq::OwnedRef<CFMutableDictionaryRef> legacy = topLevelPerQueueEntries(file);
  if (!legacy) return;
  CFDictionaryRef store =
      mutableDictionary(CFDictionaryGetValue(file, WQMakeConstantString(kQVSettingsRootKey)));
  if (store != nullptr) {
    CFMutableDictionaryRef perQueue =
        childDictionary(file, WQMakeConstantString(kQueuePrintSettingsKey));
    // Every queue without an entry gets the same dictionary object. A later change must therefore
    // replace a queue's entry whole, as mergeQueueEntries does; an edit inside it would show in
    // the other queues too.
    for (CFTypeRef queue : keysOf(store))
      if (!CFDictionaryContainsKey(perQueue, queue))
        CFDictionarySetValue(perQueue, queue, legacy.get());
  }
  removeTopLevelPerQueueEntries(file);
}

}  // namespace

void takeQueuePrintSettings(CFMutableDictionaryRef settings, const std::string& queue) {
  CFStringRef perQueueKey = WQMakeConstantString(kQueuePrintSettingsKey);
  // Retained because the removal below drops the dictionary's own reference while its entries are
  // still to be read.
  wq::OwnedRef<CFTypeRef> perQueue = wq::retained(CFDictionaryGetValue(settings, perQueueKey));
  if (!perQueue) return;
  // The table of all queues leaves the live settings even when this queue has no entry in it; from
  // here on the top level speaks for one queue.
  CFDictionaryRemoveValue(settings, perQueueKey);
  wq::OwnedRef<CFStringRef> name(WQStringCreateWithUTF8(queue));
  CFDictionaryRef perQueueDictionary = mutableDictionary(perQueue.get());
  CFDictionaryRef own =
      perQueueDictionary != nullptr && name
          ? mutableDictionary(CFDictionaryGetValue(perQueueDictionary, name.get()))
          : nullptr;
  if (own == nullptr) return;  // an older file's top-level entries, if any, stay
  // Clear all the keys before copying, so that one this queue does not have is left unset: if its
  // entry holds only a paper, a duplex mode already at the top level must not stay on as its own.
  removeTopLevelPerQueueEntries(settings);
  for (const char* key : perQueueKeys()) {
    CFStringRef entry = WQMakeConstantString(key);
    if (CFTypeRef value = CFDictionaryGetValue(own, entry))
      CFDictionarySetValue(settings, entry, value);
  }
}

void forgetQueuePrintSettings(CFMutableDictionaryRef settings) {
  removeTopLevelPerQueueEntries(settings);
}

// The two kinds of entry come from different places in `live`: the choices of every queue in
// `queues` from the store, but paper, duplex and sheet choices from the top level, which describes
// currentQueue alone.
void mergeQueueEntries(CFMutableDictionaryRef file, CFDictionaryRef live,
                       const std::string& currentQueue, const std::set<std::string>& queues) {
  // Must come first: it runs even when no queue is to be merged, and it hands the old entries only
  // to queues the file already remembered, before the loop below adds others to the store.
  moveTopLevelEntriesToQueues(file);
  if (queues.empty()) return;
  CFStringRef storeKey = WQMakeConstantString(kQVSettingsRootKey);
  CFDictionaryRef liveStore = mutableDictionary(CFDictionaryGetValue(live, storeKey));
  CFMutableDictionaryRef store = childDictionary(file, storeKey);
  CFMutableDictionaryRef perQueue =
      childDictionary(file, WQMakeConstantString(kQueuePrintSettingsKey));
  wq::OwnedRef<CFMutableDictionaryRef> printSettings = topLevelPerQueueEntries(live);
  for (const std::string& queue : queues) {
    wq::OwnedRef<CFStringRef> name(WQStringCreateWithUTF8(queue));
    if (!name) continue;
    CFTypeRef choices =
        liveStore != nullptr ? CFDictionaryGetValue(liveStore, name.get()) : nullptr;
    CFDictionarySetValue(store, name.get(), choices);  // null removes
    // For another queue the file's own entry is left alone, since the live top level says nothing
    // about it.
    if (queue == currentQueue) CFDictionarySetValue(perQueue, name.get(), printSettings.get());
  }
  // childDictionary may have made this table just now; an empty one is not kept in the file.
  if (CFDictionaryGetCount(perQueue) == 0)
    CFDictionaryRemoveValue(file, WQMakeConstantString(kQueuePrintSettingsKey));
}

// Counts keys, not edits. With MediaType Thick before, and MediaType Plain plus a new InputSlot
// after, the result is 2. Both arguments must be laid out as live settings, with this queue's
// paper and duplex at the top level.
size_t differingQueueChoices(CFDictionaryRef before, CFDictionaryRef after,
                             const std::string& queue) {
  wq::OwnedRef<CFStringRef> name(WQStringCreateWithUTF8(queue));
  if (!name) return 0;
  auto choicesOf = [&name](CFDictionaryRef settings) -> CFDictionaryRef {
    CFDictionaryRef store =
        mutableDictionary(CFDictionaryGetValue(settings, WQMakeConstantString(kQVSettingsRootKey)));
    return store != nullptr ? mutableDictionary(CFDictionaryGetValue(store, name.get())) : nullptr;
  };
  // A value on one side only is a difference; missing on both sides is not.
  auto differs = [](CFTypeRef a, CFTypeRef b) {
    return (a == nullptr) != (b == nullptr) || (a != nullptr && !CFEqual(a, b));
  };
  size_t count = 0;
  CFDictionaryRef was = choicesOf(before), is = choicesOf(after);
  // The set orders by address, and equal keys of the two dictionaries may be different objects, so
  // the loop below compares with CFEqual instead of using find.
  std::set<CFTypeRef> seen;
  // Both sides are walked to catch removed choices as well as added ones; `seen` keeps a key
  // present in both from counting twice.
  for (CFDictionaryRef choices : {was, is}) {
    if (choices == nullptr) continue;
    for (CFTypeRef key : keysOf(choices)) {
      bool known = false;
      for (CFTypeRef other : seen) known = known || CFEqual(other, key);
      if (known) continue;
      seen.insert(key);
      if (differs(was != nullptr ? CFDictionaryGetValue(was, key) : nullptr,
                  is != nullptr ? CFDictionaryGetValue(is, key) : nullptr))
        ++count;
    }
  }
  // These entries lie outside the queue's store, so they are compared separately, each adding at
  // most one.
  for (const char* key : perQueueKeys()) {
    CFStringRef entry = WQMakeConstantString(key);
    if (differs(CFDictionaryGetValue(before, entry), CFDictionaryGetValue(after, entry))) ++count;
  }
  return count;
}

}  // namespace wqclient
