// Tests of the leading-integer conversion, including the saturation beyond 32 bits.
#include "str2num.h"

#include <gtest/gtest.h>

#include <cstdint>

// The limit differs by sign: 2147483648 is one past INT32_MAX and saturates, while -2147483648 is
// INT32_MIN itself and converts exactly. In "--5" the second minus is no digit, so reading stops
// at 0.
TEST(Str2Num, ReadsOnlyALeadingOptionalMinusAndDigits) {
  const struct {
    const char* text;
    int32_t expected;
  } cases[] = {
      {"12ab", 12},
      {" 12", 0},
      {"+5", 0},
      {"--5", 0},
      {"-7", -7},
      {"-", 0},
      {"", 0},
      {"0042", 42},
      {"3.9", 3},
      {"2147483647", INT32_MAX},
      {"2147483648", INT32_MAX},
      {"99999999999999999999999", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"-2147483649", INT32_MIN},
      {"-99999999999999999999", INT32_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(str2num(c.text), c.expected) << '"' << c.text << '"';
}
