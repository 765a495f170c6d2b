// Tests of numbers: creation from each type and exact or inexact reading back.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/collections.h"
#include "platform/owned_ref.h"

namespace {

// Numbers are built through CFNumberCreate and read back through CFNumberGetValue, with checks on
// both the answer and the value written. The two makers pass the address of their own parameter,
// which works because the value is copied before they return. An OwnedRef around each result gives
// the reference back when the test ends.
CFNumberRef makeInteger(SInt64 value) {
  return CFNumberCreate(nullptr, kCFNumberSInt64Type, &value);
}
CFNumberRef makeReal(double value) {
  return CFNumberCreate(nullptr, kCFNumberDoubleType, &value);
}

TEST(NumberTest, ReadingBackReportsWhetherTheValueFits) {
  wq::OwnedRef<CFNumberRef> big(makeInteger(300));
  wq::OwnedRef<CFNumberRef> negative(makeInteger(-129));
  wq::OwnedRef<CFNumberRef> half(makeReal(2.5));
  wq::OwnedRef<CFNumberRef> whole(makeReal(3.0));
  wq::OwnedRef<CFNumberRef> huge(makeReal(1e30));
  wq::OwnedRef<CFNumberRef> maxInteger(makeInteger(std::numeric_limits<SInt64>::max()));

  int8_t small = 0;
  // int8_t holds -128 to 127, so 300 is well above it and -129 is the first value below it.
  EXPECT_FALSE(CFNumberGetValue(big, kCFNumberSInt8Type, &small));
  EXPECT_FALSE(CFNumberGetValue(negative, kCFNumberSInt8Type, &small));
  int16_t medium = 0;
  EXPECT_TRUE(CFNumberGetValue(big, kCFNumberSInt16Type, &medium));
  EXPECT_EQ(medium, 300);

  int value = 0;
  EXPECT_FALSE(CFNumberGetValue(half, kCFNumberIntType, &value));
  EXPECT_EQ(value, 2);  // converted as far as it goes
  EXPECT_TRUE(CFNumberGetValue(whole, kCFNumberIntType, &value));
  EXPECT_EQ(value, 3);
  // Far outside the range, so the result is clamped to the largest int, with no wrapping.
  EXPECT_FALSE(CFNumberGetValue(huge, kCFNumberSInt32Type, &value));
  EXPECT_EQ(value, std::numeric_limits<int>::max());
  long wide = 0;
  EXPECT_FALSE(CFNumberGetValue(huge, kCFNumberLongType, &wide));

  double real = 0;
  EXPECT_TRUE(CFNumberGetValue(big, kCFNumberDoubleType, &real));
  EXPECT_EQ(real, 300.0);
  // 2^63-1 needs 63 significant bits and a double has 53, so it is stored as 2^63 and reported
  // inexact.
  EXPECT_FALSE(CFNumberGetValue(maxInteger, kCFNumberFloat64Type, &real));
  float single = 0;
  EXPECT_TRUE(CFNumberGetValue(half, kCFNumberFloat32Type, &single));
  EXPECT_EQ(single, 2.5f);
  wq::OwnedRef<CFNumberRef> tenth(makeReal(0.1));
  // 0.1 has no finite binary form, and a float keeps fewer of its digits than the double does.
  EXPECT_FALSE(CFNumberGetValue(tenth, kCFNumberFloat32Type, &single));

  EXPECT_TRUE(CFNumberIsFloatType(half));
  EXPECT_FALSE(CFNumberIsFloatType(big));
  EXPECT_FALSE(CFNumberGetValue(nullptr, kCFNumberIntType, &value));
}

TEST(NumberTest, EveryCreationTypeKeepsItsValue) {
  const int8_t s8 = -8;
  const int16_t s16 = -1600;
  const int32_t s32 = 320000;
  const float f32 = 1.25f;
  const long l = -42;
  const struct {
    CFNumberType type;
    const void* value;
    double expected;
  } cases[] = {
      {kCFNumberSInt8Type, &s8, -8},       {kCFNumberSInt16Type, &s16, -1600},
      {kCFNumberSInt32Type, &s32, 320000}, {kCFNumberFloat32Type, &f32, 1.25},
      {kCFNumberLongType, &l, -42},
  };
  // Each value here is exact as a double, so one reading type and one column of expectations serve
  // all creation types.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    wq::OwnedRef<CFNumberRef> number(CFNumberCreate(nullptr, c.type, c.value));
    double value = 0;
    ASSERT_TRUE(CFNumberGetValue(number, kCFNumberDoubleType, &value));
    EXPECT_EQ(value, c.expected);
  }
  // A real address is passed, so the null must come from the unlisted type and not from the check
  // of valuePtr.
  int unused = 0;
  EXPECT_EQ(CFNumberCreate(nullptr, static_cast<CFNumberType>(99), &unused), nullptr);
}

}  // namespace
