// Tests of the typed dictionary and array lookups.
#include "foundation/typed_lookup.h"

#include <gtest/gtest.h>

#include "foundation/foundation_compat.h"

namespace {

// Fixture whose dictionary holds one entry, "dict", with the initially empty array as its value.
// It owns one reference to each of its four objects and gives them up in its destructor, so a test
// must not release them itself. The dictionary's callbacks take a reference of their own to the
// array, which therefore outlives its release here until the dictionary goes too.
struct Values {
  CFMutableDictionaryRef dictionary = CFDictionaryCreateMutable(
      nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  CFMutableArrayRef array = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  CFNumberRef number;
  CFURLRef url = CFURLCreateWithFileSystemPath(nullptr, CFSTR("/tmp"), kCFURLPOSIXPathStyle, true);
  Values() {
    SInt32 two = 2;
    number = CFNumberCreate(nullptr, kCFNumberSInt32Type, &two);
    CFDictionarySetValue(dictionary, CFSTR("dict"), array);
  }
  ~Values() {
    CFRelease(number);
    CFRelease(url);
    CFRelease(array);
    CFRelease(dictionary);
  }
};

}  // namespace

// Stores one value of each of the six kinds in a single table, then asks for every one of them
// under codes 0 to 8, which makes 54 lookups. Each code is thus tried on its own kind and on the
// five others.
TEST(TypedLookup, EachCodeAcceptsOnlyItsKind) {
  Values v;
  CFMutableDictionaryRef inner = CFDictionaryCreateMutable(
      nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  CFMutableDictionaryRef table = CFDictionaryCreateMutable(
      nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  const struct {
    const char* key;
    CFTypeRef value;
    UInt32 code;
  } kinds[] = {
      {"dictionary", inner, kQVTypeDictionary}, {"array", v.array, kQVTypeArray},
      {"string", CFSTR("text"), kQVTypeString}, {"url", v.url, kQVTypeURL},
      {"number", v.number, kQVTypeNumber},      {"boolean", kCFBooleanTrue, kQVTypeBoolean},
  };
  for (const auto& kind : kinds) {
    CFDictionarySetValue(table, WQMakeConstantString(kind.key), kind.value);
  }
  for (const auto& kind : kinds) {
    CFStringRef key = WQMakeConstantString(kind.key);
    for (UInt32 code = 0; code <= 8; ++code) {
      // Codes 7 and 8 stand for the unknown ones, which filter nothing, like 0. The "url" entry,
      // for example, is returned for 0, 4, 7 and 8 and comes back as null for 1, 2, 3, 5 and 6.
      bool accepts = code == 0 || code > 6 || code == kind.code;
      EXPECT_EQ(CFDictionaryGetValueWithType(table, key, code), accepts ? kind.value : nullptr)
          << kind.key << " with code " << code;
    }
  }
  CFRelease(table);
  CFRelease(inner);
}

TEST(TypedLookup, MissingOrWrongInputsGiveNull) {
  Values v;
  CFMutableDictionaryRef empty = CFDictionaryCreateMutable(
      nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  // Code 0 accepts any kind, so a null result here comes from the dictionary, the key or the
  // missing entry and not from the kind filter.
  EXPECT_EQ(CFDictionaryGetValueWithType(empty, CFSTR("dict"), 0), nullptr);
  EXPECT_EQ(CFDictionaryGetValueWithType(nullptr, CFSTR("dict"), 0), nullptr);
  EXPECT_EQ(CFDictionaryGetValueWithType(v.dictionary, nullptr, 0), nullptr);
  EXPECT_EQ(CFDictionaryGetValueWithType(v.dictionary, CFSTR("absent"), 0), nullptr);
  // An array where a dictionary is expected is not searched.
  EXPECT_EQ(
      CFDictionaryGetValueWithType(reinterpret_cast<CFDictionaryRef>(v.array), CFSTR("dict"), 0),
      nullptr);

  // Starts out non-null so that the failed lookup below can be seen to overwrite it with null
  // instead of leaving the old value.
  CFTypeRef found = kCFBooleanTrue;
  EXPECT_FALSE(CFDictionaryGetValueIfPresentWithType(v.dictionary, CFSTR("dict"), nullptr, 0));
  // The key is present but holds an array, so asking for a string counts as not found.
  EXPECT_FALSE(
      CFDictionaryGetValueIfPresentWithType(v.dictionary, CFSTR("dict"), &found, kQVTypeString));
  EXPECT_EQ(found, nullptr);
  EXPECT_TRUE(
      CFDictionaryGetValueIfPresentWithType(v.dictionary, CFSTR("dict"), &found, kQVTypeArray));
  EXPECT_EQ(found, v.array);
  CFRelease(empty);
}

TEST(TypedLookup, ArrayElementsByIndexAndKind) {
  Values v;
  // The append function takes non-const object pointers while the CF references convert to const
  // ones, hence the upcast followed by the const_cast.
  CoArrayAddObject(const_cast<NSObject*>(static_cast<const NSObject*>(v.array)),
                   const_cast<NSObject*>(static_cast<const NSObject*>(CFSTR("first"))));
  CoArrayAddObject(const_cast<NSObject*>(static_cast<const NSObject*>(v.array)),
                   const_cast<NSObject*>(static_cast<const NSObject*>(v.number)));
  // Stops the test if an append was dropped, since the lookups below rely on the string being at 0
  // and the number at 1.
  ASSERT_EQ(CFArrayGetCount(v.array), 2);
  EXPECT_EQ(CFArrayGetValueAtIndexWithType(v.array, 0, kQVTypeString), CFSTR("first"));
  EXPECT_EQ(CFArrayGetValueAtIndexWithType(v.array, 1, kQVTypeString), nullptr);
  EXPECT_EQ(CFArrayGetValueAtIndexWithType(v.array, 1, kQVTypeNumber), v.number);
  // Both ends of the range check: -1 lies below it, and 2 equals the count, one past the last
  // element.
  EXPECT_EQ(CFArrayGetValueAtIndexWithType(v.array, -1, 0), nullptr);
  EXPECT_EQ(CFArrayGetValueAtIndexWithType(v.array, 2, 0), nullptr);
  // The type check comes before the count is read, so a dictionary passed as an array is never
  // indexed.
  EXPECT_EQ(CFArrayGetValueAtIndexWithType(reinterpret_cast<CFArrayRef>(v.dictionary), 0, 0),
            nullptr);

  EXPECT_TRUE(CFTypeIsValid(v.array, CFArrayGetTypeID()));
  EXPECT_FALSE(CFTypeIsValid(v.array, CFDictionaryGetTypeID()));
  EXPECT_FALSE(CFTypeIsValid(nullptr, CFArrayGetTypeID()));
}
