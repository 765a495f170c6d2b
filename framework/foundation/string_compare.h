// String comparison with a case switch: exact in the constraint engine, case-insensitive in the
// option-model lookups.
#pragma once

#include "platform/collections.h"

// True when both strings are present and equal; a null string equals nothing (not even null).
Boolean CFStringEqualTo(CFStringRef first, CFStringRef second, Boolean caseSensitive);
// True when the string is null or has length 0.
Boolean CFStringIsEmpty(CFStringRef string);
// A new string holding `value` formatted with "%d"; caller releases.
CFStringRef CFStringCreateWithIntValue(SInt32 value);
