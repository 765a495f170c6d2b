// Leading-integer conversion of option values ("12ab" gives 12), without locale or overflow.
#pragma once

#include <cstdint>

// Reads an optional leading '-' and the decimal digits after it; stops at the first other byte.
// Leading white space and '+' are not accepted (they give 0), text without digits gives 0.
// Digit strings beyond the signed 32-bit range saturate at INT32_MAX, or INT32_MIN when negative.
int32_t str2num(const char* text);
