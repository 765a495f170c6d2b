// Disabling the pop-up items that the printer's installed options rule out.
#include <vector>

#include "foundation/string_compare.h"
#include "foundation/typed_lookup.h"
#include "ppd/extraction.h"
#include "ppd/ppd_compat.h"

namespace {

// The installed value of the installable option `keyword` (compared ignoring case), or null.
CFStringRef InstalledValue(CFDictionaryRef installed, CFStringRef keyword) {
  CFIndex count = CFDictionaryGetCount(installed);
  if (count <= 0 || keyword == nullptr) return nullptr;
  std::vector<CFTypeRef> keys(static_cast<size_t>(count));
  std::vector<CFTypeRef> values(static_cast<size_t>(count));
  CFDictionaryGetKeysAndValues(installed, keys.data(), values.data());
  for (CFIndex i = 0; i < count; ++i) {
    auto key = reinterpret_cast<CFStringRef>(keys[i]);
    if (CFGetTypeID(key) == CFStringGetTypeID() && CFStringEqualTo(key, keyword, false) &&
        CFGetTypeID(values[i]) == CFStringGetTypeID()) {
      return reinterpret_cast<CFStringRef>(values[i]);
    }
  }
  return nullptr;
}

}  // namespace

// Turns off the pop-up's automatic item enabling and disables every item whose choice is ruled
// out by a constraint "installed option1 is choice1 → option2 may not be choice2", where option2
// is the pop-up's option (all compared ignoring case).
//   popup    the pop-up, its items in the order of the option's choices
//   option   the pop-up's option model
//   session  the session record, for the PPD
void CCDisableMenuItemsWithInstallableOption(NSPopUpButton* popup, PPDUIOption* option,
                                             PDESessionRecord* session) {
  if (popup == nullptr || option == nullptr) return;
  popup->setAutoenablesItems(false);
  ppd_file_t* ppd = nullptr;
  if (GetPPDReference(session, &ppd) != noErr || ppd == nullptr) return;
  CFArrayRef constraints = CreatePPDConstraintsArray(ppd);
  CFDictionaryRef installed = CreatePPDInstallableOptionDict(ppd);
  CFIndex count = constraints == nullptr ? 0 : CFArrayGetCount(constraints);
  for (CFIndex i = 0; installed != nullptr && i < count; ++i) {
    auto entry = reinterpret_cast<CFDictionaryRef>(
        CFArrayGetValueAtIndexWithType(constraints, i, kQVTypeDictionary));
    auto get = [entry](CFStringRef key) {
      return reinterpret_cast<CFStringRef>(CFDictionaryGetValueWithType(entry, key, kQVTypeString));
    };
    CFStringRef value = InstalledValue(installed, get(CFSTR("option1")));
    if (!CFStringEqualTo(value, get(CFSTR("choice1")), false)) continue;
    if (!CFStringEqualTo(get(CFSTR("option2")), option->keyword, false)) continue;
    SInt32 index = PPDUIOptionKeyToIndex(option, get(CFSTR("choice2")));
    NSMenuItem* item = index < 0 ? nullptr : popup->itemAtIndex(index);
    if (item != nullptr) item->setEnabled(false);
  }
  if (installed != nullptr) CFRelease(installed);
  if (constraints != nullptr) CFRelease(constraints);
  FreePPDReference(ppd);
}
