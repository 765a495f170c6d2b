// Fast fixed-point text of a float with two decimals, exactly as printf's "%.2f" writes it.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Longest text FormatTwoDecimals writes.
inline constexpr size_t kTwoDecimalsCapacity = 24;

// Writes value as "%.2f" in the "C" locale would (sign, digits, '.', two digits; no terminator)
// and returns the length. Returns 0, writing nothing useful, for values it does not handle
// (not finite, or of magnitude 1e13 and above); the caller then formats them with printf.
// Inline: the border rule writes four numbers a line, and a call for each costs a tenth of a
// job made of border lines.
inline size_t FormatTwoDecimals(float value, char* out);

namespace two_decimals_detail {
// "00" to "99".
inline constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";
}  // namespace two_decimals_detail

// FormatTwoDecimals in two steps, so that a caller writing several numbers can round them all
// before writing any (the roundings then run side by side): the magnitude in hundredths, false
// for values left to printf; then its text, with a sign when `negative`.
inline bool TwoDecimalsHundredths(float value, uint64_t* units) {
  if (!std::isfinite(value)) return false;
  // A float's 24-bit significand times 100 fits in a double's 53 bits, so the product is the
  // exact value in hundredths and a single rounding follows, as in printf: to nearest, ties to
  // even, in the default rounding mode. Below 2^52, adding and taking away 2^52 is that rounding.
  const double hundredths = std::fabs(static_cast<double>(value) * 100.0);
  if (hundredths >= 1e15) return false;
  constexpr double kTwo52 = 4503599627370496.0;
  double shifted = hundredths + kTwo52;
  asm("" : "+x"(shifted));  // the sum is taken, not folded away with the difference
  *units = static_cast<uint64_t>(shifted - kTwo52);
  return true;
}

inline size_t WriteHundredths(bool negative, uint64_t units, char* out) {
  char* p = out;
  if (negative) *p++ = '-';
  const auto cents = static_cast<unsigned>(units % 100);
  uint64_t whole = units / 100;
  // The whole part's digits, two at a time from the right, into the end of a scratch buffer.
  char digits[20];
  char* d = digits + sizeof digits;
  while (whole >= 100) {
    d -= 2;
    memcpy(d, two_decimals_detail::kPairs + 2 * (whole % 100), 2);
    whole /= 100;
  }
  if (whole >= 10) {
    d -= 2;
    memcpy(d, two_decimals_detail::kPairs + 2 * whole, 2);
  } else {
    *--d = static_cast<char>('0' + whole);
  }
  // A few bytes: a loop, not a call.
  while (d < digits + sizeof digits) *p++ = *d++;
  *p++ = '.';
  memcpy(p, two_decimals_detail::kPairs + 2 * cents, 2);
  return static_cast<size_t>(p + 2 - out);
}

inline size_t FormatTwoDecimals(float value, char* out) {
  uint64_t units;
  if (!TwoDecimalsHundredths(value, &units)) return 0;
  // printf keeps the sign of values that round to zero.
  return WriteHundredths(std::signbit(value), units, out);
}
