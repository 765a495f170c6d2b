// Tests of string comparison with and without case, and of prefixes.
#include <gtest/gtest.h>

#include "platform/collections.h"
#include "platform/owned_ref.h"

namespace {

// Runs CFStringCompare over a table of pairs, each with its options and expected order, and
// CFStringHasPrefix over single calls. The same pair often appears with and without
// kCFCompareCaseInsensitive, to show that the flag alone changes the outcome: "Zebra" sorts before
// "banana" by bytes, 5A against 62, but after it once case is folded.
TEST(StringCompareTest, WithAndWithoutCase) {
  const struct {
    const char* a;
    const char* b;
    CFOptionFlags options;
    CFComparisonResult expected;
  } cases[] = {
      {"abc", "abd", 0, kCFCompareLessThan},
      {"abd", "abc", 0, kCFCompareGreaterThan},
      {"abc", "abc", 0, kCFCompareEqualTo},
      {"ab", "abc", 0, kCFCompareLessThan},
      {"", "", 0, kCFCompareEqualTo},
      {"ABC", "abc", 0, kCFCompareLessThan},
      {"ABC", "abc", kCFCompareCaseInsensitive, kCFCompareEqualTo},
      {"Letter", "LETTER", kCFCompareCaseInsensitive, kCFCompareEqualTo},
      {"Caf\u00e9", "CAF\u00c9", kCFCompareCaseInsensitive, kCFCompareEqualTo},
      {"Caf\u00e9", "CAF\u00c9", 0, kCFCompareGreaterThan},
      {"\u0141\u00d8d\u017d", "\u0142\u00f8D\u017e", kCFCompareCaseInsensitive, kCFCompareEqualTo},
      {"Zebra", "banana", kCFCompareCaseInsensitive, kCFCompareGreaterThan},
      {"Zebra", "banana", 0, kCFCompareLessThan},
      {"a", "\u00e9", 0, kCFCompareLessThan},
      {"\u00d7", "\u00f7", kCFCompareCaseInsensitive, kCFCompareLessThan},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    wq::OwnedRef<CFStringRef> a(WQStringCreateWithUTF8(c.a));
    wq::OwnedRef<CFStringRef> b(WQStringCreateWithUTF8(c.b));
    EXPECT_EQ(CFStringCompare(a, b, c.options), c.expected);
  }
}

TEST(StringCompareTest, Prefix) {
  EXPECT_TRUE(CFStringHasPrefix(CFSTR("WQPaper"), CFSTR("WQ")));
  EXPECT_TRUE(CFStringHasPrefix(CFSTR("WQ"), CFSTR("")));
  EXPECT_FALSE(CFStringHasPrefix(CFSTR("WQ"), CFSTR("WQPaper")));
  EXPECT_FALSE(CFStringHasPrefix(CFSTR("wqpaper"), CFSTR("WQ")));
  // The empty prefix matches any string that exists, but a null string is refused before the texts
  // are compared.
  EXPECT_FALSE(CFStringHasPrefix(nullptr, CFSTR("")));
}

}  // namespace
