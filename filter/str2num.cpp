// Leading-integer conversion of option values, saturating instead of overflowing.
#include "str2num.h"

#include <limits>

int32_t str2num(const char* text) {
  if (text == nullptr) return 0;
  bool negative = false;
  const char* p = text;
  if (*p == '-') {
    negative = true;
    ++p;
  }
  // Accumulate the magnitude in 64 bits and stop growing once it is past the 32-bit range, so
  // that arbitrarily long digit strings saturate rather than wrap.
  const int64_t limit = negative ? -static_cast<int64_t>(std::numeric_limits<int32_t>::min())
                                 : std::numeric_limits<int32_t>::max();
  int64_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    if (value > limit) value = limit;
  }
  return static_cast<int32_t>(negative ? -value : value);
}
