// Reading and writing the panes' stored choices for tests.
#include "testing/stored_settings.h"

#include "platform/owned_ref.h"

namespace wq::testing {

namespace {

// Finds a queue's model dictionary in two steps, settings to root and root to queue. The reading
// function returns null at the first level that is absent or of another type; the making one fills
// absent levels. Null counts as no dictionary here, so lookups need no separate check.
bool isDictionary(CFTypeRef value) {
  return value != nullptr && CFGetTypeID(value) == CFDictionaryGetTypeID();
}

CFMutableDictionaryRef newDictionary() {
  // These callbacks make the dictionary retain its entries, so creators can drop their own
  // reference after storing.
  return CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                   &kCFTypeDictionaryValueCallBacks);
}

}  // namespace

CFDictionaryRef storedModel(PMPrintSettings settings, CFStringRef queue) {
  CFTypeRef root = nullptr;
  PMPrintSettingsGetValue(settings, CFSTR(kQVSettingsRootKey), &root);
  if (!isDictionary(root) || queue == nullptr) return nullptr;
  CFTypeRef model = CFDictionaryGetValue(static_cast<CFDictionaryRef>(root), queue);
  return isDictionary(model) ? static_cast<CFDictionaryRef>(model) : nullptr;
}

CFMutableDictionaryRef storedModelMade(PMPrintSettings settings, CFStringRef queue) {
  CFTypeRef root = nullptr;
  PMPrintSettingsGetValue(settings, CFSTR(kQVSettingsRootKey), &root);
  // Only an absent level is made: with a root but no "Office" entry, this step is skipped and the
  // next adds "Office".
  if (root == nullptr) {
    OwnedRef<CFMutableDictionaryRef> made(newDictionary());
    PMPrintSettingsSetValue(settings, CFSTR(kQVSettingsRootKey), made, false);
    root = made;
  }
  if (!isDictionary(root)) return nullptr;
  auto* queues = const_cast<CFMutableDictionaryRef>(static_cast<CFDictionaryRef>(root));
  CFTypeRef model = CFDictionaryGetValue(queues, queue);
  if (model == nullptr) {
    OwnedRef<CFMutableDictionaryRef> made(newDictionary());
    CFDictionarySetValue(queues, queue, made);
    model = made;
  }
  // A value of another type is left in place, not overwritten.
  if (!isDictionary(model)) return nullptr;
  return const_cast<CFMutableDictionaryRef>(static_cast<CFDictionaryRef>(model));
}

}  // namespace wq::testing
