// Tests of the object model: retain counts, ownership by containers, equality and hash.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "platform/collections.h"
#include "platform/owned_ref.h"

namespace {

// Records its own destruction.
class Probe : public NSObject {
 public:
  // The flag must outlive the probe, whose destructor writes through this pointer.
  explicit Probe(bool* destroyed) : destroyed_(destroyed) {}
  const char* className() const override { return "Probe"; }

 protected:
  // Protected, so a test cannot delete a probe directly or put one on the stack; it has to go
  // through its reference count.
  ~Probe() override { *destroyed_ = true; }

 private:
  bool* destroyed_;
};

TEST(ObjectTest, CreateGivesOneAndRetainReleaseCount) {
  bool destroyed = false;
  auto* probe = new Probe(&destroyed);
  EXPECT_EQ(CFGetRetainCount(probe), 1);
  CFRetain(probe);
  EXPECT_EQ(CFGetRetainCount(probe), 2);
  CFRelease(probe);
  EXPECT_FALSE(destroyed);
  // The count goes from 1 to 0 here, and the object is destroyed within the call.
  CFRelease(probe);
  EXPECT_TRUE(destroyed);

  // The C-style functions take null: retain and release do nothing, and the count and type are 0.
  CFRetain(nullptr);
  CFRelease(nullptr);
  EXPECT_EQ(CFGetRetainCount(nullptr), 0);
  EXPECT_EQ(CFGetTypeID(nullptr), 0U);
}

TEST(ObjectTest, EveryCreateAndCopyGivesOneReference) {
  int value = 3;
  const UInt8 bytes[] = {1};
  // These three handles hold what the creators below need as input. Only mutableText is itself
  // checked, as entry 0.
  wq::OwnedRef<CFMutableStringRef> mutableText(CFStringCreateMutable(nullptr, 0));
  wq::OwnedRef<CFDataRef> xml(CFPropertyListCreateXMLData(nullptr, CFSTR("x")));
  wq::OwnedRef<CFURLRef> url(
      CFURLCreateWithFileSystemPath(nullptr, CFSTR("/tmp"), kCFURLPOSIXPathStyle, true));
  // Apart from entry 0, which is borrowed from its handle, the entries are raw results whose
  // single reference belongs to this test.
  const CFTypeRef created[] = {
      mutableText.get(),
      CFStringCreateWithCString(nullptr, "a", kCFStringEncodingUTF8),
      CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%d"), 1),
      CFStringCreateCopy(nullptr, mutableText),
      CFStringCreateMutableCopy(nullptr, 0, CFSTR("b")),
      CFNumberCreate(nullptr, kCFNumberIntType, &value),
      CFDataCreate(nullptr, bytes, 1),
      CFDataCreateMutable(nullptr, 0),
      CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks),
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                &kCFTypeDictionaryValueCallBacks),
      CFPropertyListCreateFromXMLData(nullptr, xml, kCFPropertyListImmutable, nullptr),
      CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle),
  };
  for (size_t i = 0; i < std::size(created); ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(created[i], nullptr);
    EXPECT_EQ(CFGetRetainCount(created[i]), 1);
    // Entry 0 is released by mutableText's handle; releasing it here too would give back one
    // reference twice.
    if (i > 0) CFRelease(created[i]);
  }
}

TEST(ObjectTest, ContainersRetainWhatTheyHoldAndReleaseIt) {
  bool destroyed = false;
  auto* probe = new Probe(&destroyed);
  {
    wq::OwnedRef<CFMutableArrayRef> array(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    wq::OwnedRef<CFMutableDictionaryRef> dictionary(CFDictionaryCreateMutable(
        nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFArrayAppendValue(array, probe);
    CFArrayAppendValue(array, probe);
    CFDictionarySetValue(dictionary, CFSTR("probe"), probe);
    // One reference from new, two from the array, which retains the same object once per place,
    // and one from the dictionary: 4.
    EXPECT_EQ(CFGetRetainCount(probe), 4);
    CFArrayRemoveValueAtIndex(array, 0);
    CFDictionaryRemoveValue(dictionary, CFSTR("probe"));
    // One place in the array and the dictionary entry are gone, which leaves the test's own
    // reference and one in the array: 4 - 2 = 2.
    EXPECT_EQ(CFGetRetainCount(probe), 2);
    CFDictionarySetValue(dictionary, CFSTR("again"), probe);
    // Gives up the reference from new. The array and the "again" entry keep the probe alive until
    // their handles leave this block.
    CFRelease(probe);  // the containers now hold the only references
    EXPECT_FALSE(destroyed);
  }
  EXPECT_TRUE(destroyed);
}

TEST(ObjectTest, OwnerReleasesAdoptedNibObjects) {
  bool destroyed = false;
  auto* owner = new NSObject();
  // The reference from new passes to the owner, so the test does not release the probe itself. The
  // owner's destructor does that when its own count runs out.
  owner->adoptNibObject(new Probe(&destroyed));
  owner->release();
  EXPECT_TRUE(destroyed);
}

TEST(ObjectTest, BooleansAreImmortalSingletons) {
  // The count is compared with its earlier value, so the test does not depend on which number an
  // immortal object reports.
  const CFIndex count = CFGetRetainCount(kCFBooleanTrue);
  // Two releases without a retain would use up the references of an ordinary object; here they
  // must change nothing.
  CFRelease(kCFBooleanTrue);
  CFRelease(kCFBooleanTrue);
  EXPECT_EQ(CFGetRetainCount(kCFBooleanTrue), count);
  EXPECT_TRUE(CFBooleanGetValue(kCFBooleanTrue));
  EXPECT_FALSE(CFBooleanGetValue(kCFBooleanFalse));
  EXPECT_FALSE(CFEqual(kCFBooleanTrue, kCFBooleanFalse));
  EXPECT_EQ(CFGetTypeID(kCFBooleanFalse), CFBooleanGetTypeID());
}

TEST(ObjectTest, DefaultObjectAnswersNoSelectorsOrOutlets) {
  wq::OwnedRef<NSObject*> object(new NSObject());
  EXPECT_FALSE(object.get()->respondsToSelector("SetupAction:"));
  EXPECT_FALSE(object.get()->performSelector("SetupAction:", nullptr));
  EXPECT_FALSE(object.get()->setOutlet("paperPopup", nullptr));
  // rfind from position 0 can match only at the start, so this is a prefix test. The address that
  // follows differs from run to run.
  EXPECT_EQ(object.get()->description().rfind("<NSObject: ", 0), 0U);
  EXPECT_EQ(CFGetTypeID(object.get()), static_cast<CFTypeID>(kWQTypeIDObject));
}

// Equal values hash alike; different kinds are never equal.
TEST(ObjectTest, EqualityAndHashFollowContent) {
  // The number 1 is made once as an integer and once as a real, so that arrays and dictionaries
  // can be compared whose items are equal without being the same object or kind.
  int one = 1;
  double oneReal = 1.0;
  double half = 0.5;
  wq::OwnedRef<CFNumberRef> intOne(CFNumberCreate(nullptr, kCFNumberIntType, &one));
  wq::OwnedRef<CFNumberRef> realOne(CFNumberCreate(nullptr, kCFNumberDoubleType, &oneReal));
  wq::OwnedRef<CFNumberRef> realHalf(CFNumberCreate(nullptr, kCFNumberDoubleType, &half));
  wq::OwnedRef<CFStringRef> text(WQStringCreateWithUTF8("A4"));
  const UInt8 bytes[] = {1, 2, 3};
  // data1 and data2 are separate objects over the same bytes, so the pointer shortcut in CFEqual
  // cannot decide the case.
  wq::OwnedRef<CFDataRef> data1(CFDataCreate(nullptr, bytes, 3));
  wq::OwnedRef<CFDataRef> data2(CFDataCreate(nullptr, bytes, 3));
  wq::OwnedRef<CFDataRef> shorter(CFDataCreate(nullptr, bytes, 2));
  // items1 and items2 match pair by pair: "A4" with "A4", then 1 with 1.0. reversed holds the
  // objects of items1 in the other order.
  const void* items1[] = {text.get(), intOne.get()};
  const void* items2[] = {CFSTR("A4"), realOne.get()};
  const void* reversed[] = {intOne.get(), text.get()};
  wq::OwnedRef<CFArrayRef> array1(CFArrayCreate(nullptr, items1, 2, &kCFTypeArrayCallBacks));
  wq::OwnedRef<CFArrayRef> array2(CFArrayCreate(nullptr, items2, 2, &kCFTypeArrayCallBacks));
  wq::OwnedRef<CFArrayRef> array3(CFArrayCreate(nullptr, reversed, 2, &kCFTypeArrayCallBacks));
  // Returns the dictionary with the reference from its creation, which the handle at each call
  // takes over.
  auto makeDictionary = [](CFTypeRef k1, CFTypeRef v1, CFTypeRef k2, CFTypeRef v2) {
    CFMutableDictionaryRef d = CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                                         &kCFTypeDictionaryValueCallBacks);
    CFDictionarySetValue(d, k1, v1);
    CFDictionarySetValue(d, k2, v2);
    return d;
  };
  wq::OwnedRef<CFMutableDictionaryRef> dict1(
      makeDictionary(CFSTR("a"), intOne.get(), CFSTR("b"), kCFBooleanTrue));
  // Has as many entries as dict1, but the key "A4" stands where dict1 has "a", so comparing sizes
  // is not enough to tell them apart.
  wq::OwnedRef<CFMutableDictionaryRef> dict2(
      makeDictionary(CFSTR("b"), kCFBooleanTrue, text.get(), intOne.get()));
  // The entries of dict1 set in the opposite order, with 1.0 in place of 1; both differences must
  // be ignored.
  wq::OwnedRef<CFMutableDictionaryRef> dict3(
      makeDictionary(CFSTR("b"), kCFBooleanTrue, CFSTR("a"), realOne.get()));

  const struct {
    const char* name;
    CFTypeRef a;
    CFTypeRef b;
    bool equal;
  } cases[] = {
      {"string by content", text, CFSTR("A4"), true},
      {"string differs", text, CFSTR("a4"), false},
      {"integer and real of the same value", intOne, realOne, true},
      {"numbers differ", realOne, realHalf, false},
      {"number is not a boolean", intOne, kCFBooleanTrue, false},
      {"data by bytes", data1, data2, true},
      {"data differ", data1, shorter, false},
      {"arrays by contents", array1, array2, true},
      {"array order matters", array1, array3, false},
      {"dictionary order does not matter", dict1, dict3, true},
      {"dictionaries differ", dict1, dict2, false},
      {"string is not data", text, data1, false},
  };
  // Each pair is compared both ways round, because isEqual runs on the left object and the two
  // kinds may differ, as with the integer and the real.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(static_cast<bool>(CFEqual(c.a, c.b)), c.equal);
    EXPECT_EQ(static_cast<bool>(CFEqual(c.b, c.a)), c.equal);
    // Hashes are checked for equal pairs only, since unequal values are allowed to share one.
    if (c.equal) {
      EXPECT_EQ(CFHash(c.a), CFHash(c.b));
    }
  }
  // Null is unequal to a real object and to null, so CFEqual is not a plain pointer comparison.
  EXPECT_FALSE(CFEqual(text, nullptr));
  EXPECT_FALSE(CFEqual(nullptr, nullptr));
}

}  // namespace
