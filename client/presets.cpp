// The presets file.
#include "presets.h"

#include <algorithm>
#include <vector>

#include "foundation/settings_layout.h"
#include "platform/owned_ref.h"
#include "settings_file.h"

namespace wqclient {

using wq::OwnedRef;

// Keeps named copies of whole print settings in a property-list file and puts them back into live
// settings. Loading comes first: it fills the in-memory dictionary and remembers the file
// description that later writes use. Saving and removing both go through one locked update, which
// also refreshes the dictionary in memory. Applying edits a deep copy of the stored preset,
// optionally moves another queue's choices to the current one, merges in the live choices of other
// queues, and then replaces the live dictionary.
bool validPresetName(const std::string& name, std::string* error) {
  if (!name.empty()) return true;
  *error = "a preset needs a name";
  return false;
}

OwnedRef<CFPropertyListRef> copyPropertyList(CFPropertyListRef list) {
  // Through the XML form: a copy shares nothing with the original, so panes changing the live
  // settings in place never reach into a stored preset.
  OwnedRef<CFDataRef> data(CFPropertyListCreateXMLData(nullptr, list));
  // The XML step yields nothing for content a property list cannot hold; callers get an empty
  // reference and must check it.
  if (data == nullptr) return {};
  // Mutable containers are what allow the functions below to cast the copy, and the dictionaries
  // nested in it, to mutable and edit them in place.
  return OwnedRef<CFPropertyListRef>(CFPropertyListCreateFromXMLData(
      nullptr, data, kCFPropertyListMutableContainersAndLeaves, nullptr));
}

bool PresetStore::load(const std::string& path, bool strict, std::string* warning,
                       std::string* error) {
  // Kept as a member because write() updates the file by this same description.
  file_ = StoredFile{path, "presets file", strict, true};
  return readStoredFile(file_, presets_.out(), warning, error);
}

bool PresetStore::write(CFStringRef name, CFTypeRef preset, std::string* warning,
                        std::string* error) {
  // Under the lock, only this one name changes in the file as it is now: presets that other
  // runs saved meanwhile stay, and are known here from now on.
  const SaveResult result = updateStoredFile(
      file_,
      [&](CFMutableDictionaryRef contents) {
        CFDictionarySetValue(contents, name, preset);  // null removes
        presets_ = wq::retained(contents);
      },
      warning, error);
  return result == SaveResult::kSaved;
}

namespace {

// Copies into the preset's store every queue entry of the live store, except `queue`'s when the
// preset has its own.
void keepOtherQueues(CFMutableDictionaryRef preset, CFDictionaryRef live,
                     const std::string& queue) {
  CFStringRef storeKey = WQMakeConstantString(kQVSettingsRootKey);
  CFTypeRef liveStore = CFDictionaryGetValue(live, storeKey);
  // Without a live store there is nothing to carry over, and the preset's own store stays as it
  // is.
  if (liveStore == nullptr || CFGetTypeID(liveStore) != CFDictionaryGetTypeID()) return;
  CFTypeRef presetStore = CFDictionaryGetValue(preset, storeKey);
  // A preset without a usable store gets an empty one, so that the live entries have somewhere to
  // go.
  if (presetStore == nullptr || CFGetTypeID(presetStore) != CFDictionaryGetTypeID()) {
    OwnedRef<CFMutableDictionaryRef> made(CFDictionaryCreateMutable(
        nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(preset, storeKey, made);
    // Still valid after `made` goes out of scope, because the preset retains the dictionary it was
    // given.
    presetStore = made;
  }
  auto* target = const_cast<CFMutableDictionaryRef>(static_cast<CFDictionaryRef>(presetStore));
  OwnedRef<CFStringRef> current(WQStringCreateWithUTF8(queue));
  // The current queue's entry comes from the preset when it has one.
  const bool presetHasCurrent = current != nullptr && CFDictionaryContainsKey(target, current);
  const CFIndex count = CFDictionaryGetCount(static_cast<CFDictionaryRef>(liveStore));
  std::vector<CFTypeRef> keys(static_cast<size_t>(count)), values(static_cast<size_t>(count));
  CFDictionaryGetKeysAndValues(static_cast<CFDictionaryRef>(liveStore), keys.data(), values.data());
  // With queue Office, a preset of Office=Glossy, Lab=Plain and a live store of Office=Thick,
  // Lab=Labels, Annex=Film give Office=Glossy, Lab=Labels, Annex=Film. If the preset had no Office
  // entry, the live Thick would be copied too.
  for (size_t i = 0; i < keys.size(); ++i)
    if (!presetHasCurrent || !CFEqual(keys[i], current))
      CFDictionarySetValue(target, keys[i], values[i]);
}

// "a, b" or "none".
std::string savedList(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
  return list.empty() ? "none" : list;
}

// Moves the preset's choices for from->fromQueue to `queue`, keeping those the current PPD
// offers. False when the preset has none for that queue.
bool takeFromQueue(CFMutableDictionaryRef preset, const std::string& queue, PresetFromQueue* from) {
  CFTypeRef store = CFDictionaryGetValue(preset, WQMakeConstantString(kQVSettingsRootKey));
  if (store == nullptr || CFGetTypeID(store) != CFDictionaryGetTypeID()) return false;
  auto* queues = const_cast<CFMutableDictionaryRef>(static_cast<CFDictionaryRef>(store));
  wq::OwnedRef<CFStringRef> source(WQStringCreateWithUTF8(from->fromQueue));
  wq::OwnedRef<CFStringRef> target(WQStringCreateWithUTF8(queue));
  if (!source || !target) return false;
  CFTypeRef entry = CFDictionaryGetValue(queues, source.get());
  if (entry == nullptr || CFGetTypeID(entry) != CFDictionaryGetTypeID()) return false;
  auto* choices = static_cast<CFDictionaryRef>(entry);
  // The accepted choices are collected in a new dictionary, since `choices` is borrowed from the
  // entry that is removed further down; the new one retains what it takes.
  wq::OwnedRef<CFMutableDictionaryRef> taken(CFDictionaryCreateMutable(
      nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  const CFIndex count = CFDictionaryGetCount(choices);
  std::vector<CFTypeRef> keys(static_cast<size_t>(count)), values(static_cast<size_t>(count));
  CFDictionaryGetKeysAndValues(choices, keys.data(), values.data());
  for (size_t i = 0; i < keys.size(); ++i) {
    if (CFGetTypeID(keys[i]) != CFStringGetTypeID()) continue;
    const std::string key = WQStringToUTF8(static_cast<CFStringRef>(keys[i]));
    // A value that is not a string becomes empty here, which the test below treats as not offered
    // and reports as "(not a choice)".
    const std::string choice = CFGetTypeID(values[i]) == CFStringGetTypeID()
                                   ? WQStringToUTF8(static_cast<CFStringRef>(values[i]))
                                   : std::string();
    // The callback must be set: calling an empty std::function throws. It is not asked about empty
    // choices.
    if (choice.empty() || !from->offered(key, choice)) {
      from->skipped.push_back(key + "=" + (choice.empty() ? "(not a choice)" : choice));
      continue;
    }
    CFDictionarySetValue(taken.get(), keys[i], values[i]);
  }
  // The source queue's own entry stays whatever the live settings hold for it.
  CFDictionaryRemoveValue(queues, source.get());
  // Setting comes after removing, so the choices survive even when source and target are the same
  // queue. The target's earlier entry in the preset is replaced whole, not merged, and may end up
  // empty if every choice was skipped.
  CFDictionarySetValue(queues, target.get(), taken.get());
  return true;
}

// The queue a preset was saved on: its record, else the one queue it holds an entry for; "".
std::string savedOnQueue(CFDictionaryRef preset) {
  CFTypeRef record = CFDictionaryGetValue(preset, WQMakeConstantString(kPresetRecordKey));
  if (record != nullptr && CFGetTypeID(record) == CFDictionaryGetTypeID()) {
    CFTypeRef queue =
        CFDictionaryGetValue(static_cast<CFDictionaryRef>(record), CFSTR("SavedOnQueue"));
    // A record without a string here is not an error; the search falls through to the store.
    if (queue != nullptr && CFGetTypeID(queue) == CFStringGetTypeID())
      return WQStringToUTF8(static_cast<CFStringRef>(queue));
  }
  CFTypeRef store = CFDictionaryGetValue(preset, WQMakeConstantString(kQVSettingsRootKey));
  // With two or more queues there is no telling which one the preset was saved on, so the answer
  // is empty.
  if (store == nullptr || CFGetTypeID(store) != CFDictionaryGetTypeID() ||
      CFDictionaryGetCount(static_cast<CFDictionaryRef>(store)) != 1)
    return {};
  CFTypeRef only = nullptr;
  // One pointer is enough room because the count was just checked to be 1.
  CFDictionaryGetKeysAndValues(static_cast<CFDictionaryRef>(store), &only, nullptr);
  return CFGetTypeID(only) == CFStringGetTypeID() ? WQStringToUTF8(static_cast<CFStringRef>(only))
                                                  : std::string();
}

// Whether the preset's store holds an entry for `queue`.
bool holdsQueue(CFDictionaryRef preset, const std::string& queue) {
  CFTypeRef store = CFDictionaryGetValue(preset, WQMakeConstantString(kQVSettingsRootKey));
  OwnedRef<CFStringRef> name(WQStringCreateWithUTF8(queue));
  return store != nullptr && name && CFGetTypeID(store) == CFDictionaryGetTypeID() &&
         CFDictionaryContainsKey(static_cast<CFDictionaryRef>(store), name.get());
}

}  // namespace

std::vector<std::string> PresetStore::names() const {
  std::vector<std::string> list;
  // The dictionary is null until a load has filled it, and that reads as no names.
  const CFIndex count = presets_ != nullptr ? CFDictionaryGetCount(presets_) : 0;
  std::vector<CFTypeRef> keys(static_cast<size_t>(count));
  if (count > 0) CFDictionaryGetKeysAndValues(presets_, keys.data(), nullptr);
  for (CFTypeRef key : keys)
    if (CFGetTypeID(key) == CFStringGetTypeID())
      list.push_back(WQStringToUTF8(static_cast<CFStringRef>(key)));
  // A CFDictionary has no defined key order, so sorting is what makes the list, and the error
  // messages built from it, stable.
  std::sort(list.begin(), list.end());
  return list;
}

std::string PresetStore::savedOn(const std::string& name) const {
  OwnedRef<CFStringRef> key(WQStringCreateWithUTF8(name));
  CFTypeRef preset =
      key != nullptr && presets_ != nullptr ? CFDictionaryGetValue(presets_, key) : nullptr;
  return preset != nullptr && CFGetTypeID(preset) == CFDictionaryGetTypeID()
             ? savedOnQueue(static_cast<CFDictionaryRef>(preset))
             : std::string();
}

bool PresetStore::remove(const std::string& name, std::string* warning, std::string* error) {
  wq::OwnedRef<CFStringRef> key(WQStringCreateWithUTF8(name));
  // This looks at the names known in memory, from the load or the last write, not at the file as
  // it is now.
  if (!key || presets_ == nullptr || !CFDictionaryContainsKey(presets_, key.get())) {
    *error = "no preset named \"" + name + "\" (saved: " + savedList(names()) + ")";
    return false;
  }
  return write(key.get(), nullptr, warning, error);
}

// Everything is prepared on a copy and the live settings are replaced in the last step, so a
// failure leaves them untouched. `from` may already have been changed by then: its queue filled in
// and skipped choices added.
bool PresetStore::apply(const std::string& name, const std::string& queue, PMPrintSettings settings,
                        std::string* error, PresetFromQueue* from) const {
  OwnedRef<CFStringRef> key(WQStringCreateWithUTF8(name));
  CFTypeRef preset =
      key != nullptr && presets_ != nullptr ? CFDictionaryGetValue(presets_, key) : nullptr;
  if (preset == nullptr || CFGetTypeID(preset) != CFDictionaryGetTypeID()) {
    *error = "no preset named \"" + name + "\" (saved: " + savedList(names()) + ")";
    return false;
  }
  // The steps below remove and move entries in place, which must not reach the stored preset.
  OwnedRef<CFPropertyListRef> copy = copyPropertyList(preset);
  if (copy == nullptr) {
    *error = "preset \"" + name + "\" cannot be copied";
    return false;
  }
  auto* replacement = const_cast<CFMutableDictionaryRef>(static_cast<CFDictionaryRef>(copy.get()));
  // Restored on a queue it holds nothing for, a preset brings the choices of the queue it was
  // saved on.
  if (from != nullptr && from->fromQueue.empty() && !holdsQueue(replacement, queue)) {
    const std::string savedOn = savedOnQueue(replacement);
    // If the record names the current queue although the preset has no entry for it, `from` stays
    // empty and the live choices for this queue are kept instead of failing.
    if (!savedOn.empty() && savedOn != queue) from->fromQueue = savedOn;
  }
  // Removed after savedOnQueue() has read it and before the dictionary goes live, so the record
  // does not become a print setting.
  CFDictionaryRemoveValue(replacement, WQMakeConstantString(kPresetRecordKey));
  if (from != nullptr && !from->fromQueue.empty() && !takeFromQueue(replacement, queue, from)) {
    *error = "preset \"" + name + "\" holds no choices for queue \"" + from->fromQueue + "\"";
    return false;
  }
  // This has to follow takeFromQueue(): by now the current queue has its entry, so the live one
  // does not replace it, and the source queue's removed entry is filled again from the live store.
  keepOtherQueues(replacement, WQPrintSettingsGetDictionary(settings), queue);
  WQPrintSettingsSetDictionary(settings, replacement);
  return true;
}

bool PresetStore::save(const std::string& name, PMPrintSettings settings, const std::string& queue,
                       std::string* warning, std::string* error) {
  OwnedRef<CFPropertyListRef> copy = copyPropertyList(WQPrintSettingsGetDictionary(settings));
  OwnedRef<CFStringRef> key(WQStringCreateWithUTF8(name));
  OwnedRef<CFStringRef> savedOn(WQStringCreateWithUTF8(queue));
  // A null dictionary means no load has succeeded, so there is no file description to write with.
  if (copy == nullptr || key == nullptr || savedOn == nullptr || presets_ == nullptr) {
    *error = "the settings cannot be saved as preset \"" + name + "\"";
    return false;
  }
  OwnedRef<CFMutableDictionaryRef> record(CFDictionaryCreateMutable(
      nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  CFDictionarySetValue(record.get(), CFSTR("SavedOnQueue"), savedOn.get());
  // The record goes into the copy, so the live settings do not gain it.
  CFDictionarySetValue(const_cast<CFMutableDictionaryRef>(static_cast<CFDictionaryRef>(copy.get())),
                       WQMakeConstantString(kPresetRecordKey), record.get());
  // An existing preset of the same name is replaced without asking.
  return write(key, copy, warning, error);
}

}  // namespace wqclient
