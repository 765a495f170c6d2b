// String comparison with a case switch, the emptiness test and integer-to-string formatting.
#include "foundation/string_compare.h"

#include "foundation/foundation_compat.h"

// Compares two strings.
//   first, second  the strings; a null string equals nothing
//   caseSensitive  true for an exact comparison, false to ignore letter case
Boolean CFStringEqualTo(CFStringRef first, CFStringRef second, Boolean caseSensitive) {
  if (first == nullptr || second == nullptr) return false;
  CFOptionFlags options =
      caseSensitive ? CFOptionFlags{0} : CFOptionFlags{kCFCompareCaseInsensitive};
  return CFStringCompare(first, second, options) == kCFCompareEqualTo;
}

// True when `string` is null or holds no characters.
Boolean CFStringIsEmpty(CFStringRef string) {
  return string == nullptr || CFStringGetLength(string) == 0;
}

// A new string with `value` in decimal; the caller releases it.
CFStringRef CFStringCreateWithIntValue(SInt32 value) {
  return CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("%d"), value);
}
