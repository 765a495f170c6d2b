// String comparison, with and without case, and prefix tests.
#include <string>

#include "core_objects.h"

CFComparisonResult CFStringCompare(CFStringRef a, CFStringRef b, CFOptionFlags options) {
  // Views: the texts are compared where they are held, not copied.
  const std::string_view left = a ? std::string_view(a->utf8()) : std::string_view();
  const std::string_view right = b ? std::string_view(b->utf8()) : std::string_view();
  if ((options & kCFCompareCaseInsensitive) == 0) {
    // Byte order of UTF-8 is code-point order.
    const int result = left.compare(right);
    return result < 0 ? kCFCompareLessThan : result > 0 ? kCFCompareGreaterThan : kCFCompareEqualTo;
  }
  const std::u32string x = wq::decodeUTF8(left);
  const std::u32string y = wq::decodeUTF8(right);
  const size_t common = x.size() < y.size() ? x.size() : y.size();
  for (size_t k = 0; k < common; ++k) {
    const char32_t p = wq::foldCase(x[k]);
    const char32_t q = wq::foldCase(y[k]);
    if (p != q) return p < q ? kCFCompareLessThan : kCFCompareGreaterThan;
  }
  if (x.size() == y.size()) return kCFCompareEqualTo;
  return x.size() < y.size() ? kCFCompareLessThan : kCFCompareGreaterThan;
}

Boolean CFStringHasPrefix(CFStringRef string, CFStringRef prefix) {
  if (string == nullptr || prefix == nullptr) return false;
  return string->utf8().starts_with(prefix->utf8());
}
