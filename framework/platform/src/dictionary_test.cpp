// Tests of dictionaries: identity of stored values, key equality, insertion order, editing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/collections.h"
#include "platform/owned_ref.h"

namespace {

// Exercises dictionaries through the public C functions, with makeDictionary supplying an empty
// one and keysOf turning the key order into strings that can be compared. The tests check object
// identity as well as equality, and some read retain counts to prove that references are taken and
// given back in balance. The last one grows a dictionary past the scanning limit so that its edits
// run against the hash index.
CFMutableDictionaryRef makeDictionary() {
  return CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                   &kCFTypeDictionaryValueCallBacks);
}

// Passes null for the values to fetch keys alone. The cast assumes string keys, so this does not
// suit the number-keyed test.
std::vector<std::string> keysOf(CFDictionaryRef dictionary) {
  std::vector<CFTypeRef> keys(static_cast<size_t>(CFDictionaryGetCount(dictionary)));
  CFDictionaryGetKeysAndValues(dictionary, keys.data(), nullptr);
  std::vector<std::string> names;
  for (CFTypeRef key : keys) names.push_back(WQStringToUTF8(static_cast<CFStringRef>(key)));
  return names;
}

// Storing must retain the inner dictionary rather than copy it, or later edits through one
// reference would not show through the other.
TEST(DictionaryTest, StoredMutableDictionaryIsTheSameObject) {
  wq::OwnedRef<CFMutableDictionaryRef> outer(makeDictionary());
  wq::OwnedRef<CFMutableDictionaryRef> inner(makeDictionary());
  CFDictionarySetValue(outer, CFSTR("settings"), inner);

  CFTypeRef found = nullptr;
  ASSERT_TRUE(CFDictionaryGetValueIfPresent(outer, CFSTR("settings"), &found));
  EXPECT_EQ(found, inner.get());
  // A change made through the looked-up reference is seen through the outer dictionary.
  auto* readBack = const_cast<CFMutableDictionaryRef>(static_cast<CFDictionaryRef>(found));
  CFDictionarySetValue(readBack, CFSTR("Duplex"), CFSTR("None"));
  auto* again = static_cast<CFDictionaryRef>(CFDictionaryGetValue(outer, CFSTR("settings")));
  // EXPECT_EQ compares pointers here, so it relies on equal CFSTR literals giving the same object.
  EXPECT_EQ(CFDictionaryGetValue(again, CFSTR("Duplex")), CFSTR("None"));
  EXPECT_EQ(CFDictionaryGetCount(inner), 1);
}

TEST(DictionaryTest, KeysMatchByEqualityAndKeepInsertionOrder) {
  wq::OwnedRef<CFMutableDictionaryRef> dictionary(makeDictionary());
  CFDictionarySetValue(dictionary, CFSTR("PageSize"), CFSTR("A4"));
  CFDictionarySetValue(dictionary, CFSTR("Duplex"), CFSTR("None"));
  CFDictionarySetValue(dictionary, CFSTR("Collate"), kCFBooleanTrue);

  // A separately created string with the same text, so a lookup that compared key pointers would
  // miss it.
  wq::OwnedRef<CFStringRef> sameKey(WQStringCreateWithUTF8("PageSize"));
  EXPECT_EQ(CFDictionaryGetValue(dictionary, sameKey), CFSTR("A4"));
  CFDictionarySetValue(dictionary, sameKey, CFSTR("Letter"));        // replaces, keeps its place
  CFDictionaryAddValue(dictionary, CFSTR("Duplex"), CFSTR("Long"));  // present: left alone
  CFDictionaryAddValue(dictionary, CFSTR("Copies"), CFSTR("2"));
  EXPECT_EQ(keysOf(dictionary),
            (std::vector<std::string>{"PageSize", "Duplex", "Collate", "Copies"}));
  EXPECT_EQ(CFDictionaryGetValue(dictionary, CFSTR("PageSize")), CFSTR("Letter"));
  EXPECT_EQ(CFDictionaryGetValue(dictionary, CFSTR("Duplex")), CFSTR("None"));

  CFDictionaryRemoveValue(dictionary, CFSTR("Duplex"));
  // Removing a key that is absent must leave the rest alone.
  CFDictionaryRemoveValue(dictionary, CFSTR("Missing"));
  EXPECT_EQ(keysOf(dictionary), (std::vector<std::string>{"PageSize", "Collate", "Copies"}));
  EXPECT_FALSE(CFDictionaryContainsKey(dictionary, CFSTR("Duplex")));
  EXPECT_TRUE(CFDictionaryContainsKey(dictionary, CFSTR("Copies")));

  // The output variable starts with a recognisable value to show that a failed lookup does not
  // write to it.
  CFTypeRef untouched = CFSTR("sentinel");
  EXPECT_FALSE(CFDictionaryGetValueIfPresent(dictionary, CFSTR("Duplex"), &untouched));
  EXPECT_EQ(untouched, CFSTR("sentinel"));
  EXPECT_EQ(CFDictionaryGetValue(dictionary, nullptr), nullptr);
}

// The integer 2 and the real 2.0 must be equal and also hash alike, because the lookup compares
// hashes before it compares keys.
TEST(DictionaryTest, NumbersAsKeysMatchByValue) {
  wq::OwnedRef<CFMutableDictionaryRef> dictionary(makeDictionary());
  int two = 2;
  double twoReal = 2.0;
  wq::OwnedRef<CFNumberRef> key(CFNumberCreate(nullptr, kCFNumberIntType, &two));
  wq::OwnedRef<CFNumberRef> sameValue(CFNumberCreate(nullptr, kCFNumberDoubleType, &twoReal));
  CFDictionarySetValue(dictionary, key, CFSTR("two"));
  EXPECT_EQ(CFDictionaryGetValue(dictionary, sameValue), CFSTR("two"));
}

TEST(DictionaryTest, ReplacingAValueWithItselfKeepsIt) {
  wq::OwnedRef<CFMutableDictionaryRef> dictionary(makeDictionary());
  CFStringRef value = WQStringCreateWithUTF8("kept");
  CFDictionarySetValue(dictionary, CFSTR("k"), value);
  // Gives back the creator's reference, so the dictionary holds the last one when the same value
  // is stored again. Releasing the old value before retaining the new one would destroy it.
  CFRelease(value);
  CFDictionarySetValue(dictionary, CFSTR("k"), value);
  EXPECT_EQ(WQStringToUTF8(static_cast<CFStringRef>(CFDictionaryGetValue(dictionary, CFSTR("k")))),
            "kept");
  // The count goes 1 on creation, 2 when stored, 1 after the release, then 2 and back to 1 during
  // the replacement.
  EXPECT_EQ(CFGetRetainCount(value), 1);
}

TEST(DictionaryTest, MutableCopyIsIndependentAndClearReleases) {
  wq::OwnedRef<CFMutableDictionaryRef> original(makeDictionary());
  CFStringRef value = WQStringCreateWithUTF8("v");
  CFDictionarySetValue(original, CFSTR("a"), value);
  wq::OwnedRef<CFMutableDictionaryRef> copy(CFDictionaryCreateMutableCopy(nullptr, 0, original));
  CFDictionarySetValue(copy, CFSTR("b"), value);
  EXPECT_EQ(CFDictionaryGetCount(original), 1);
  EXPECT_EQ(CFDictionaryGetCount(copy), 2);
  // One reference from creation, one from the original's "a", and two from the copy's "a" and "b".
  EXPECT_EQ(CFGetRetainCount(value), 4);
  CFDictionaryRemoveAllValues(copy);
  CFDictionarySetValue(original, CFSTR("a"), nullptr);  // null removes the key
  EXPECT_EQ(CFDictionaryGetCount(original), 0);
  // Clearing the copy gave back two references and removing "a" from the original gave back one,
  // which leaves the creator's own.
  EXPECT_EQ(CFGetRetainCount(value), 1);
  CFRelease(value);
}

}  // namespace

namespace {

// Large enough to be looked up through the hash index rather than by scanning.
TEST(DictionaryTest, LargeDictionaryStaysConsistentThroughEdits) {
  wq::OwnedRef<CFMutableDictionaryRef> dictionary(makeDictionary());
  std::vector<wq::OwnedRef<CFStringRef>> keys;
  // The first 17 insertions look up by scanning. The 18th finds 17 entries and builds the index,
  // and the later ones extend it.
  for (int i = 0; i < 40; ++i) {
    keys.emplace_back(WQStringCreateWithUTF8("key" + std::to_string(i)));
    CFDictionarySetValue(dictionary, keys.back(), keys.back());
  }
  EXPECT_EQ(CFDictionaryGetValue(dictionary, CFSTR("key39")), keys[39].get());
  // Removes key0, key3 and so on up to key39, 14 keys in all. A removal drops the index and the
  // next lookup rebuilds it, since more than 16 entries remain throughout.
  for (int i = 0; i < 40; i += 3) CFDictionaryRemoveValue(dictionary, keys[i]);
  CFDictionarySetValue(dictionary, CFSTR("extra"), kCFBooleanTrue);
  // Replaces a value after positions have shifted; a stale index would change the wrong entry.
  CFDictionarySetValue(dictionary, keys[1], kCFBooleanFalse);
  for (int i = 0; i < 40; ++i) {
    SCOPED_TRACE(i);
    CFTypeRef expected = i % 3 == 0 ? nullptr : keys[i].get();
    if (i == 1) expected = kCFBooleanFalse;
    EXPECT_EQ(CFDictionaryGetValue(dictionary, keys[i]), expected);
  }
  EXPECT_EQ(CFDictionaryGetValue(dictionary, CFSTR("extra")), kCFBooleanTrue);
  const std::vector<std::string> order = keysOf(dictionary);
  EXPECT_EQ(order.front(), "key1");
  EXPECT_EQ(order.back(), "extra");
  // 40 keys less the 14 removed, plus "extra", makes 27.
  EXPECT_EQ(order.size(), 27U);
}

}  // namespace
