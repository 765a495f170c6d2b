// Taking the panes' print-time copies back out of the print settings.
#include "print_copy.h"

#include <vector>

namespace wqdialog {

// Takes a shallow copy of the settings' dictionary at construction and lets restore() compare the
// live entries with it by pointer, so a dictionary stored as a value is shared, not copied, and
// keeps whatever was written into it meanwhile.
TopLevelSnapshot::TopLevelSnapshot(PMPrintSettings settings)
    : settings_(wq::retained(settings)),
      entries_(CFDictionaryCreateMutableCopy(nullptr, 0, WQPrintSettingsGetDictionary(settings))) {}

void TopLevelSnapshot::restore() {
  CFMutableDictionaryRef live = WQPrintSettingsGetDictionary(settings_);
  if (live == nullptr || entries_ == nullptr) return;
  const CFIndex count = CFDictionaryGetCount(live);
  // The keys are copied out first, because the loop changes the dictionary it would otherwise be
  // iterating.
  std::vector<CFTypeRef> keys(static_cast<size_t>(count));
  CFDictionaryGetKeysAndValues(live, keys.data(), nullptr);
  for (CFTypeRef key : keys) {
    CFTypeRef before = CFDictionaryGetValue(entries_, key);
    if (before == nullptr) {
      PMPrintSettingsSetValue(settings_, static_cast<CFStringRef>(key), nullptr, false);
    } else if (CFDictionaryGetValue(live, key) != before) {
      PMPrintSettingsSetValue(settings_, static_cast<CFStringRef>(key), before, false);
    }
  }
}

}  // namespace wqdialog
