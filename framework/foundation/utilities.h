// Small utilities of the framework: leading-integer conversion, a nibble codec, property-list
// loading from a path, and the system version.
#pragma once

#include "platform/collections.h"

// Leading decimal integer of `text`; a "-" as the very first character negates. Leading white
// space is not skipped; text without digits gives 0. Values beyond 32 bits saturate at
// INT32_MAX / INT32_MIN.
SInt32 str2num(const char* text);
// Writes each byte as two characters: '0' + high nibble (taken as signed), '0' + low nibble,
// then a zero byte. Returns 2 * count, or 0 without writing when a pointer is null.
SInt32 QVCStringEncode(const UInt8* bytes, char* out, SInt32 count);
// The inverse: each pair of characters becomes one byte, then a zero byte. Returns the number
// of bytes, or 0 when a pointer is null.
SInt32 QVCStringDecode(const char* characters, UInt8* out, SInt32 characterCount);
// Property list parsed from the XML file at `path`; null when the path is null, the file cannot
// be read or does not parse. Caller releases.
CFPropertyListRef MyPListCreateFromPathString(CFStringRef path, CFOptionFlags mutabilityOption);
CFPropertyListRef MyPListCreateDictionaryFromPath(CFStringRef path);
CFPropertyListRef MyPListCreateDictionaryMutableFromPath(CFStringRef path);
// Operating-system version as Gestalt "sysv" reports it; 0 when the query fails.
SInt32 GetSystemVersion();
