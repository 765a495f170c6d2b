// Fast fixed-point text of a float with two decimals, exactly as printf's "%.2f" writes it.
#pragma once

#include <cstddef>

// Longest text FormatTwoDecimals writes.
inline constexpr size_t kTwoDecimalsCapacity = 24;

// Writes value as "%.2f" in the "C" locale would (sign, digits, '.', two digits; no terminator)
// and returns the length. Returns 0, writing nothing useful, for values it does not handle
// (not finite, or of magnitude 1e13 and above); the caller then formats them with printf.
size_t FormatTwoDecimals(float value, char* out);
