// Small utilities of the framework: leading-integer conversion, property-list loading from a
// path, and the system version.
#pragma once

#include "platform/collections.h"

// Leading decimal integer of `text`; a "-" as the very first character negates. Leading white
// space is not skipped; text without digits gives 0. Values beyond 32 bits saturate at
// INT32_MAX / INT32_MIN.
SInt32 str2num(const char* text);
// Property list parsed from the XML file at `path`; null when the path is null, the file cannot
// be read or does not parse. Caller releases.
CFPropertyListRef MyPListCreateFromPathString(CFStringRef path, CFOptionFlags mutabilityOption);
CFPropertyListRef MyPListCreateDictionaryFromPath(CFStringRef path);
// Operating-system version as Gestalt "sysv" reports it; 0 when the query fails.
SInt32 GetSystemVersion();
