// Tests of constant and mutable strings.
#include <gtest/gtest.h>

#include "platform/collections.h"
#include "platform/owned_ref.h"

namespace {

TEST(StringTest, ConstantStringsAreInternedAndImmortal) {
  CFStringRef a = CFSTR("PaperSize");
  EXPECT_EQ(a, CFSTR("PaperSize"));
  const CFIndex count = CFGetRetainCount(a);
  CFRelease(a);
  CFRelease(a);
  CFRetain(a);
  EXPECT_EQ(CFGetRetainCount(a), count);
  EXPECT_EQ(WQStringToUTF8(a), "PaperSize");
  EXPECT_EQ(CFGetTypeID(a), CFStringGetTypeID());
}

TEST(StringTest, MutableStringAppendsReplacesAndCopiesIndependently) {
  wq::OwnedRef<CFMutableStringRef> text(CFStringCreateMutable(nullptr, 0));
  CFStringAppend(text, CFSTR("ab"));
  CFStringAppendCString(text, "\xe9", kCFStringEncodingISOLatin1);
  CFStringAppendCString(text, "\xff", kCFStringEncodingUTF8);  // invalid: ignored
  EXPECT_EQ(WQStringToUTF8(text), "ab\u00e9");
  CFStringAppend(text, text);
  EXPECT_EQ(WQStringToUTF8(text), "ab\u00e9ab\u00e9");

  wq::OwnedRef<CFStringRef> copy(CFStringCreateCopy(nullptr, text));
  CFStringReplaceAll(text, CFSTR("new"));
  EXPECT_EQ(WQStringToUTF8(text), "new");
  EXPECT_EQ(WQStringToUTF8(copy), "ab\u00e9ab\u00e9");

  wq::OwnedRef<CFMutableStringRef> fromConstant(CFStringCreateMutableCopy(nullptr, 0, CFSTR("k")));
  CFStringAppend(fromConstant, CFSTR("2"));
  EXPECT_EQ(WQStringToUTF8(fromConstant), "k2");
  EXPECT_EQ(WQStringToUTF8(CFSTR("k")), "k");
}

TEST(StringTest, ImmutableStringsRefuseChanges) {
  // The C interface hands out const references, but a cast must not change a constant.
  auto* constant = const_cast<CFMutableStringRef>(CFSTR("Fixed"));
  CFStringAppend(constant, CFSTR("!"));
  CFStringReplaceAll(constant, CFSTR("x"));
  EXPECT_EQ(WQStringToUTF8(CFSTR("Fixed")), "Fixed");
}

}  // namespace
