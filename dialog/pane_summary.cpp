// A pane's summary, read in the order the pane gives for it.
#include "pane_summary.h"

#include "platform/owned_ref.h"

namespace wqdialog {

namespace {

// Turns a pane's summary dictionary into title and text pairs, following the array of titles that
// the dictionary itself holds under this key.
constexpr const char* kSummaryOrderKey = "Summary Display Order";

}  // namespace

std::vector<std::pair<std::string, std::string>> summaryEntries(const LoadedPane& pane) {
  std::vector<std::pair<std::string, std::string>> entries;
  wq::OwnedRef<CFDictionaryRef> summary(pane.panel->summaryInfo());
  if (summary == nullptr) return entries;
  CFTypeRef order = CFDictionaryGetValue(summary, WQMakeConstantString(kSummaryOrderKey));
  // Without an array of titles the result is empty, even if the dictionary holds texts.
  if (order != nullptr && CFGetTypeID(order) == CFArrayGetTypeID()) {
    auto array = static_cast<CFArrayRef>(order);
    for (CFIndex k = 0; k < CFArrayGetCount(array); ++k) {
      CFTypeRef title = CFArrayGetValueAtIndex(array, k);
      CFTypeRef value = CFDictionaryGetValue(summary, title);
      // The null test must precede CFGetTypeID on the value, which needs a real object. A title
      // without a string text is skipped, and the rest keep their order.
      if (CFGetTypeID(title) != CFStringGetTypeID() || value == nullptr ||
          CFGetTypeID(value) != CFStringGetTypeID())
        continue;
      entries.emplace_back(WQStringToUTF8(static_cast<CFStringRef>(title)),
                           WQStringToUTF8(static_cast<CFStringRef>(value)));
    }
  }
  return entries;
}

}  // namespace wqdialog
