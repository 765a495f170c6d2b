// libFuzzer target: the strings-file reader, on any bytes a bundle's Localizable.strings holds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/bundle.h"
#include "platform/collections.h"
#include "platform/owned_ref.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wq::OwnedRef<CFDataRef> bytes(CFDataCreate(nullptr, data, static_cast<CFIndex>(size)));
  std::string error;
  wq::OwnedRef<CFDictionaryRef> strings(WQStringsCreateFromData(bytes, &error));
  if (strings != nullptr) {
    // Every entry must be a string pair; walking them reads what the parser built.
    CFIndex count = CFDictionaryGetCount(strings);
    std::vector<CFTypeRef> keys(static_cast<size_t>(count));
    std::vector<CFTypeRef> values(static_cast<size_t>(count));
    CFDictionaryGetKeysAndValues(strings, keys.data(), values.data());
    for (CFIndex i = 0; i < count; ++i) {
      if (CFGetTypeID(keys[i]) != CFStringGetTypeID() ||
          CFGetTypeID(values[i]) != CFStringGetTypeID())
        __builtin_trap();
    }
  }
  return 0;
}
