// Leading-integer conversion of text, saturating instead of overflowing.
#include <cstdint>

#include "foundation/utilities.h"

// The decimal integer at the start of `text`.
//   text  zero-terminated; a "-" as its very first character negates; no white space is
//         skipped; null or text without leading digits gives 0
// Values beyond 32 bits saturate at INT32_MAX or INT32_MIN.
SInt32 str2num(const char* text) {
  if (text == nullptr) return 0;
  bool negative = false;
  const char* cursor = text;
  if (*cursor == '-') {
    negative = true;
    ++cursor;
  }
  // Accumulate in 64 bits and stop growing once past the 32-bit range, so no step overflows.
  constexpr int64_t kLimit = static_cast<int64_t>(INT32_MAX) + 1;
  int64_t value = 0;
  for (; *cursor >= '0' && *cursor <= '9'; ++cursor) {
    value = value * 10 + (*cursor - '0');
    if (value > kLimit) value = kLimit;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<SInt32>(value);
}
