// Foundation functions that nothing in the driver calls, kept working and tested for code
// written against the whole foundation interface.
#pragma once

#include "platform/collections.h"

// True when the string is null or has length 0.
Boolean CFStringIsEmpty(CFStringRef string);
// A new string holding `value` formatted with "%d"; caller releases.
CFStringRef CFStringCreateWithIntValue(SInt32 value);
// The typed lookup's result stored in *value; true when it is non-null, false for a null `value`.
Boolean CFDictionaryGetValueIfPresentWithType(CFDictionaryRef dictionary, CFTypeRef key,
                                              CFTypeRef* value, UInt32 typeCode);
// Appends `object` to the mutable array `array`.
void CoArrayAddObject(NSObject* array, NSObject* object);
// Each byte as two characters ('0' + high nibble as signed, '0' + low nibble) and a zero byte;
// returns 2 * count, or 0 without writing when a pointer is null.
SInt32 QVCStringEncode(const UInt8* bytes, char* out, SInt32 count);
// The inverse of QVCStringEncode; returns the number of bytes, or 0 when a pointer is null.
SInt32 QVCStringDecode(const char* characters, UInt8* out, SInt32 characterCount);
// The property list of the XML file at `path` with mutable containers; caller releases.
CFPropertyListRef MyPListCreateDictionaryMutableFromPath(CFStringRef path);
