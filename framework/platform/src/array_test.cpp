// Tests of arrays and mutable arrays.
#include <gtest/gtest.h>

#include "platform/collections.h"
#include "platform/owned_ref.h"

namespace {

TEST(ArrayTest, MutableArrayEditsInPlace) {
  // The zero capacity sets no limit, so the array can grow with each append.
  wq::OwnedRef<CFMutableArrayRef> array(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
  CFArrayAppendValue(array, CFSTR("a"));
  CFArrayAppendValue(array, CFSTR("b"));
  CFArrayAppendValue(array, nullptr);  // arrays hold no nulls
  EXPECT_EQ(CFArrayGetCount(array), 2);
  CFArraySetValueAtIndex(array, 0, CFSTR("c"));
  CFArraySetValueAtIndex(array, 2, CFSTR("d"));  // at the end: appends
  CFArraySetValueAtIndex(array, 9, CFSTR("x"));  // beyond: ignored
  ASSERT_EQ(CFArrayGetCount(array), 3);
  // This compares pointers, not text, so it relies on equal CFSTR literals giving the same object.
  EXPECT_EQ(CFArrayGetValueAtIndex(array, 0), CFSTR("c"));
  EXPECT_EQ(CFArrayGetValueAtIndex(array, 2), CFSTR("d"));
  EXPECT_EQ(CFArrayGetValueAtIndex(array, 3), nullptr);
  EXPECT_EQ(CFArrayGetValueAtIndex(array, -1), nullptr);

  EXPECT_TRUE(CFArrayContainsValue(array, CFRangeMake(0, 3), CFSTR("b")));
  // The range covers index 0 only, which now holds "c"; "b" sits at index 1.
  EXPECT_FALSE(CFArrayContainsValue(array, CFRangeMake(0, 1), CFSTR("b")));
  wq::OwnedRef<CFStringRef> sameText(WQStringCreateWithUTF8("d"));
  // The array's callbacks compare with CFEqual, so a string created separately matches by its
  // text.
  EXPECT_TRUE(CFArrayContainsValue(array, CFRangeMake(0, 3), sameText));

  CFArrayRemoveValueAtIndex(array, 1);
  // Only indexes 0 and 1 remain after the removal above, so index 5 is out of range and must
  // change nothing.
  CFArrayRemoveValueAtIndex(array, 5);
  EXPECT_EQ(CFArrayGetCount(array), 2);
  CFArrayRemoveAllValues(array);
  EXPECT_EQ(CFArrayGetCount(array), 0);
}

TEST(ArrayTest, SettingTheSameObjectKeepsItAlive) {
  wq::OwnedRef<CFMutableArrayRef> array(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
  CFStringRef text = WQStringCreateWithUTF8("only");
  CFArrayAppendValue(array, text);
  CFRelease(text);  // the array holds the only reference
  // The array must retain the new value before it releases the old one. In the other order the
  // count would reach zero and the string would be destroyed while being stored.
  CFArraySetValueAtIndex(array, 0, text);
  EXPECT_EQ(WQStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(array, 0))), "only");
  // One retain and one release cancel out; a count of 2 would mean a leak.
  EXPECT_EQ(CFGetRetainCount(text), 1);
}

TEST(ArrayTest, MutableCopySharesElementsNotStructure) {
  const void* values[] = {CFSTR("x"), kCFBooleanTrue};
  wq::OwnedRef<CFArrayRef> original(CFArrayCreate(nullptr, values, 2, &kCFTypeArrayCallBacks));
  wq::OwnedRef<CFMutableArrayRef> copy(CFArrayCreateMutableCopy(nullptr, 0, original));
  CFArrayAppendValue(copy, CFSTR("y"));
  EXPECT_EQ(CFArrayGetCount(original), 2);
  EXPECT_EQ(CFArrayGetCount(copy), 3);
  // The copy holds the same element objects, not duplicates of them.
  EXPECT_EQ(CFArrayGetValueAtIndex(copy, 0), CFArrayGetValueAtIndex(original, 0));
  EXPECT_EQ(CFGetTypeID(copy), CFArrayGetTypeID());
}

}  // namespace
