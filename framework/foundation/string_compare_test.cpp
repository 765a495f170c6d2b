// Tests of the case-switchable string comparison and the small string helpers.
#include "foundation/string_compare.h"

#include <gtest/gtest.h>

#include "foundation/foundation_compat.h"
#include "platform/collections.h"

// Null is tested before any comparison, so two null strings are unequal under either flag. "Media"
// against "MediaType" shows that a shared prefix is not enough even when letter case is ignored.
TEST(StringCompare, NullEqualsNothingAndTheFlagDecidesLetterCase) {
  EXPECT_FALSE(CFStringEqualTo(nullptr, nullptr, false));
  EXPECT_FALSE(CFStringEqualTo(CFSTR("A4"), nullptr, false));
  EXPECT_FALSE(CFStringEqualTo(nullptr, CFSTR("A4"), true));
  EXPECT_TRUE(CFStringEqualTo(CFSTR("MediaType"), CFSTR("mediatype"), false));
  EXPECT_FALSE(CFStringEqualTo(CFSTR("MediaType"), CFSTR("mediatype"), true));
  EXPECT_TRUE(CFStringEqualTo(CFSTR("MediaType"), CFSTR("MediaType"), true));
  EXPECT_FALSE(CFStringEqualTo(CFSTR("Media"), CFSTR("MediaType"), false));
}

TEST(StringCompare, EmptinessAndIntegerText) {
  EXPECT_TRUE(CFStringIsEmpty(nullptr));
  EXPECT_TRUE(CFStringIsEmpty(CFSTR("")));
  // Emptiness goes by length, so a lone space counts as content.
  EXPECT_FALSE(CFStringIsEmpty(CFSTR(" ")));

  // The lowest value is written as a subtraction because 2147483648 does not fit an int, and the
  // braced list needs one element type.
  for (SInt32 value : {0, -7, 2147483647, -2147483647 - 1}) {
    CFStringRef text = CFStringCreateWithIntValue(value);
    EXPECT_EQ(WQStringToUTF8(text), std::to_string(value));
    CFRelease(text);
  }
}
