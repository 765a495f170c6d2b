// Embedded strings files read with the panes' strings reader.
#include "strings_table.h"

#include <vector>

#include "platform/bundle.h"
#include "platform/owned_ref.h"

namespace wqclient {

// Merges into `table`: a key already there is overwritten, other entries stay, and a failed parse
// leaves it untouched. `text` must end in NUL, since its length is measured.
bool readStringsTable(const char* text, std::map<std::string, std::string>* table,
                      std::string* error) {
  wq::OwnedRef<CFDataRef> data(
      CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(text),
                   static_cast<CFIndex>(std::char_traits<char>::length(text))));
  wq::OwnedRef<CFDictionaryRef> strings(WQStringsCreateFromData(data, error));
  if (!strings) return false;
  const CFIndex count = CFDictionaryGetCount(strings);
  // Parallel arrays of borrowed references, valid only while `strings` lives and not released
  // here.
  std::vector<CFTypeRef> keys(static_cast<size_t>(count)), values(static_cast<size_t>(count));
  CFDictionaryGetKeysAndValues(strings, keys.data(), values.data());
  // A pair with a non-string side is skipped, since the casts below need strings.
  for (size_t i = 0; i < keys.size(); ++i)
    if (CFGetTypeID(keys[i]) == CFStringGetTypeID() &&
        CFGetTypeID(values[i]) == CFStringGetTypeID())
      (*table)[WQStringToUTF8(static_cast<CFStringRef>(keys[i]))] =
          WQStringToUTF8(static_cast<CFStringRef>(values[i]));
  return true;
}

}  // namespace wqclient
