// The owning handle: gives its reference back exactly once, whatever path the holder takes.
#include "platform/owned_ref.h"

#include <gtest/gtest.h>

#include "platform/collections.h"
#include "platform/printing.h"

namespace {

using wq::OwnedRef;

// A releaser that counts instead of releasing, for objects the test keeps alive itself.
int gGivenBack = 0;
struct CountRelease {
  void operator()(int*) const { ++gGivenBack; }
};

TEST(OwnedRef, GivesBackOnceWhenItGoesIsResetOrReassigned) {
  int a = 0, b = 0;
  gGivenBack = 0;
  {
    OwnedRef<int*, CountRelease> held(&a);
    OwnedRef<int*, CountRelease> moved(std::move(held));
    EXPECT_EQ(held.get(), nullptr);
    EXPECT_EQ(moved.get(), &a);
    moved.reset(&b);
    EXPECT_EQ(gGivenBack, 1);
    OwnedRef<int*, CountRelease> other(&a);
    other = std::move(moved);  // gives back `a`, takes `b`
    EXPECT_EQ(gGivenBack, 2);
    EXPECT_EQ(other.get(), &b);
  }
  EXPECT_EQ(gGivenBack, 3);
  OwnedRef<int*, CountRelease> empty;
  empty.reset();
  EXPECT_EQ(gGivenBack, 3) << "an empty handle gives back nothing";
}

TEST(OwnedRef, HandsOverOnlyWhenAsked) {
  CFMutableArrayRef array = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  CFRetain(array);  // the test's own reference
  {
    OwnedRef<CFMutableArrayRef> held(array);
    EXPECT_EQ(CFGetRetainCount(array), 2);
    CFMutableArrayRef handedOver = held.release();
    EXPECT_FALSE(held);
    CFRelease(handedOver);
  }
  EXPECT_EQ(CFGetRetainCount(array), 1);
  {
    OwnedRef<CFMutableArrayRef> lent = wq::retained(array);
    EXPECT_EQ(CFGetRetainCount(array), 2);
  }
  EXPECT_EQ(CFGetRetainCount(array), 1);
  CFRelease(array);
}

TEST(OwnedRef, ReceivesACreateFunctionsResult) {
  OwnedRef<PMPrintSettings> settings;
  ASSERT_EQ(PMCreatePrintSettings(settings.out()), kPMNoError);
  PMPrintSettings first = settings;
  EXPECT_EQ(CFGetRetainCount(first), 1);
  ASSERT_EQ(PMCreatePrintSettings(settings.out()), kPMNoError);  // the first is given back
  EXPECT_NE(settings.get(), nullptr);
}

}  // namespace
