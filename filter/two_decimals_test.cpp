// Tests that the fast two-decimal text is byte for byte what printf's "%.2f" writes.
#include "two_decimals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// Reference text. The largest finite float has 39 digits before the point, so sign, point and two
// decimals bring it to 43 characters, which fit.
std::string Printf(float value) {
  char text[64];
  snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}

// The length is the returned count, so a return of 0 becomes an empty string, which the tests
// below read as no text given.
std::string Fast(float value) {
  char text[kTwoDecimalsCapacity];
  const size_t n = FormatTwoDecimals(value, text);
  return std::string(text, n);
}

}  // namespace

TEST(TwoDecimals, MatchesPrintfOnChosenValues) {
  // 0.125 and 0.375 are exact ties, which go to the even digit as "0.12" and "0.38"; -0.0 and
  // -0.004 keep their sign as "-0.00".
  const float values[] = {0.0f,    -0.0f,    1.0f,      -1.0f,   0.125f,   0.375f,      -0.125f,
                          2.5f,    0.005f,   0.015f,    -0.004f, 0.001f,   1e-40f,      -1e-45f,
                          11.0f,   96.0f,    585.6f,    832.6f,  4.7f,     -2.0833f,    99.995f,
                          1234567, 9.99e12f, -9.99e12f, 1e12f,   16777216, 0.5f / 0.48f};
  for (const float v : values) EXPECT_EQ(Fast(v), Printf(v)) << v;
}

TEST(TwoDecimals, MatchesPrintfOnRandomValuesAndExactTies) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> page(-2000.0f, 2000.0f);
  std::uniform_int_distribution<uint32_t> bits;
  for (int i = 0; i < 200000; ++i) {
    const float v = page(random);
    ASSERT_EQ(Fast(v), Printf(v)) << v;
  }
  // Any bit pattern: the fast text must be printf's whenever it is given at all.
  for (int i = 0; i < 200000; ++i) {
    // Raw bits also reach infinities, NaNs and subnormals.
    const uint32_t b = bits(random);
    float v;
    memcpy(&v, &b, sizeof v);
    const std::string fast = Fast(v);
    if (!fast.empty()) {
      ASSERT_EQ(fast, Printf(v)) << v;
    }
  }
  // Values that lie exactly halfway between two hundredths.
  for (int k = -4000; k <= 4000; ++k) {
    // Eighths are exact in a float. Odd k gives the ties, such as 0.625 for k = 5; even k needs no
    // rounding.
    const float v = static_cast<float>(k) / 8.0f;
    ASSERT_EQ(Fast(v), Printf(v)) << v;
  }
}

TEST(TwoDecimals, LeavesValuesItCannotWriteToPrintf) {
  // The finite values here are too large for the fast text, while 9.99e12 above must still be
  // written.
  const float values[] = {std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN(), 1e14f, -3e38f};
  for (const float v : values) EXPECT_EQ(Fast(v), "") << v;
}
