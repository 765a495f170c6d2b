// Fixed two-decimal formatting without printf.
#include "two_decimals.h"

#include <cmath>
#include <cstdint>

size_t FormatTwoDecimals(float value, char* out) {
  if (!std::isfinite(value)) return 0;
  // A float's 24-bit significand times 100 fits in a double's 53 bits, so the product is the
  // exact value in hundredths and a single rounding follows, as in printf: to nearest, ties to
  // even, in the default rounding mode.
  const double hundredths = static_cast<double>(value) * 100.0;
  if (std::fabs(hundredths) >= 1e15) return 0;
  auto units = static_cast<uint64_t>(std::fabs(std::nearbyint(hundredths)));
  char* p = out;
  if (std::signbit(value)) *p++ = '-';  // printf keeps the sign of values that round to zero
  const auto cents = static_cast<unsigned>(units % 100);
  uint64_t whole = units / 100;
  char digits[20];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  while (count > 0) *p++ = digits[--count];
  *p++ = '.';
  *p++ = static_cast<char>('0' + cents / 10);
  *p++ = static_cast<char>('0' + cents % 10);
  return static_cast<size_t>(p - out);
}
