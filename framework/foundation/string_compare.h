// String comparison with a case switch: exact in the constraint engine, case-insensitive in the
// option-model lookups.
#pragma once

#include "platform/collections.h"

// True when both strings are present and equal; a null string equals nothing (not even null).
Boolean CFStringEqualTo(CFStringRef first, CFStringRef second, Boolean caseSensitive);
