// Core collections: string, number, boolean, data, URL, array and dictionary, each a kind of
// NSObject. This is the C-style interface the framework is written against; the classes behind
// it are private to the platform library.
#pragma once

#include <cstdarg>

#include "platform/object.h"

class WQString;
class WQNumber;
class WQBoolean;
class WQData;
class WQDate;
class WQURL;
class WQArray;
class WQDictionary;

using CFStringRef = const WQString*;
using CFMutableStringRef = WQString*;
using CFNumberRef = const WQNumber*;
using CFBooleanRef = const WQBoolean*;
using CFDataRef = const WQData*;
using CFMutableDataRef = WQData*;
using CFDateRef = const WQDate*;
using CFURLRef = const WQURL*;
using CFArrayRef = const WQArray*;
using CFMutableArrayRef = WQArray*;
using CFDictionaryRef = const WQDictionary*;
using CFMutableDictionaryRef = WQDictionary*;
using CFPropertyListRef = CFTypeRef;

CFTypeID CFStringGetTypeID();
CFTypeID CFNumberGetTypeID();
CFTypeID CFBooleanGetTypeID();
CFTypeID CFDataGetTypeID();
CFTypeID CFDateGetTypeID();
CFTypeID CFURLGetTypeID();
CFTypeID CFArrayGetTypeID();
CFTypeID CFDictionaryGetTypeID();

// ---- Strings ------------------------------------------------------------------------------
// Text is held as Unicode; the encodings below are converted with iconv.
enum : CFStringEncoding {
  kCFStringEncodingMacRoman = 0,
  kCFStringEncodingMacJapanese = 1,  // the Shift-JIS based Japanese encoding
  kCFStringEncodingISOLatin1 = 0x0201,
  kCFStringEncodingWindowsLatin1 = 0x0500,
  kCFStringEncodingASCII = 0x0600,
  kCFStringEncodingUTF8 = 0x08000100,
};
inline constexpr CFStringEncoding kCFStringEncodingInvalidId = 0xffffffffU;

// The system's default encoding (UTF-8 here).
CFStringEncoding CFStringGetSystemEncoding();

enum CFComparisonResult : CFIndex {
  kCFCompareLessThan = -1,
  kCFCompareEqualTo = 0,
  kCFCompareGreaterThan = 1,
};
enum : CFOptionFlags {
  kCFCompareCaseInsensitive = 1,
};

// A constant, immortal string for a literal (UTF-8). Retain and release do nothing to it.
CFStringRef WQMakeConstantString(const char* utf8);
#define CFSTR(literal) WQMakeConstantString("" literal "")

// Null when the bytes are not valid in `encoding` (or the encoding is unknown).
CFStringRef CFStringCreateWithCString(CFAllocatorRef, const char* text, CFStringEncoding encoding);
CFStringRef CFStringCreateWithBytes(CFAllocatorRef, const UInt8* bytes, CFIndex length,
                                    CFStringEncoding encoding, Boolean isExternalRepresentation);
CFStringRef CFStringCreateCopy(CFAllocatorRef, CFStringRef string);
// Formats "%@" (an object's description; "(null)" for null), "%d", "%i", "%u", "%x", "%ld",
// "%lld", "%s", "%c", "%f", "%g", "%p" and "%%". The format must be the program's own text.
CFStringRef CFStringCreateWithFormat(CFAllocatorRef, const void* formatOptions, CFStringRef format,
                                     ...);
CFStringRef CFStringCreateWithFormatAndArguments(CFAllocatorRef, const void* formatOptions,
                                                 CFStringRef format, va_list arguments);
CFMutableStringRef CFStringCreateMutable(CFAllocatorRef, CFIndex maxLength);
CFMutableStringRef CFStringCreateMutableCopy(CFAllocatorRef, CFIndex maxLength, CFStringRef string);
void CFStringAppend(CFMutableStringRef string, CFStringRef appended);
void CFStringAppendCString(CFMutableStringRef string, const char* text, CFStringEncoding encoding);
void CFStringReplaceAll(CFMutableStringRef string, CFStringRef replacement);

// Length in UTF-16 units.
CFIndex CFStringGetLength(CFStringRef string);
// Copies the text, zero-terminated, into the caller's buffer. False when the text does not fit
// (terminator included) or cannot be represented in `encoding`; the buffer then holds an empty
// string when it has room for one.
Boolean CFStringGetCString(CFStringRef string, char* buffer, CFIndex bufferSize,
                           CFStringEncoding encoding);
// Most bytes `length` UTF-16 units can need in `encoding` (without terminator).
CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding);
CFComparisonResult CFStringCompare(CFStringRef a, CFStringRef b, CFOptionFlags options);
Boolean CFStringHasPrefix(CFStringRef string, CFStringRef prefix);
// The text as UTF-8, for the platform's own callers (host, renderers, tests).
std::string WQStringToUTF8(CFStringRef string);
// The text as UTF-8 without a copy: lent, valid while the string lives unchanged; empty for
// null. For callers that only look at it.
std::string_view WQStringUTF8View(CFStringRef string);
// A new string from UTF-8 text; never null for valid UTF-8.
CFStringRef WQStringCreateWithUTF8(std::string_view utf8);

// ---- Numbers and booleans -------------------------------------------------------------------
enum CFNumberType : CFIndex {
  kCFNumberSInt8Type = 1,
  kCFNumberSInt16Type = 2,
  kCFNumberSInt32Type = 3,
  kCFNumberSInt64Type = 4,
  kCFNumberFloat32Type = 5,
  kCFNumberFloat64Type = 6,
  kCFNumberIntType = 9,
  kCFNumberLongType = 10,
  kCFNumberDoubleType = 13,
};
CFNumberRef CFNumberCreate(CFAllocatorRef, CFNumberType type, const void* valuePtr);
// False when the value does not fit the requested type exactly (the value is still stored,
// converted, as far as it goes).
Boolean CFNumberGetValue(CFNumberRef number, CFNumberType type, void* valuePtr);
Boolean CFNumberIsFloatType(CFNumberRef number);

extern const CFBooleanRef kCFBooleanTrue;
extern const CFBooleanRef kCFBooleanFalse;
Boolean CFBooleanGetValue(CFBooleanRef boolean);

// ---- Data -----------------------------------------------------------------------------------
CFDataRef CFDataCreate(CFAllocatorRef, const UInt8* bytes, CFIndex length);
CFMutableDataRef CFDataCreateMutable(CFAllocatorRef, CFIndex capacity);
void CFDataAppendBytes(CFMutableDataRef data, const UInt8* bytes, CFIndex length);
const UInt8* CFDataGetBytePtr(CFDataRef data);
CFIndex CFDataGetLength(CFDataRef data);

// ---- Dates --------------------------------------------------------------------------------
// Seconds since 2001-01-01 00:00:00 UTC, the epoch of property-list dates.
using CFAbsoluteTime = double;
CFDateRef CFDateCreate(CFAllocatorRef, CFAbsoluteTime at);
CFAbsoluteTime CFDateGetAbsoluteTime(CFDateRef date);

// ---- URLs (file-system paths only) ------------------------------------------------------------
enum CFURLPathStyle : CFIndex { kCFURLPOSIXPathStyle = 0 };
CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef, CFStringRef path, CFURLPathStyle style,
                                       Boolean isDirectory);
CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle style);
Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean resolveAgainstBase, UInt8* buffer,
                                         CFIndex maxBufLen);
// Reads the whole file into *data (caller releases). False with *errorCode set when it cannot
// (the errno of the failure, e.g. ENOENT; 0 on success).
Boolean CFURLCreateDataAndPropertiesFromResource(CFAllocatorRef, CFURLRef url, CFDataRef* data,
                                                 CFDictionaryRef* properties,
                                                 CFArrayRef desiredProperties, SInt32* errorCode);

// ---- Arrays (values retained) -------------------------------------------------------------
struct CFArrayCallBacks {
  int unused;
};
extern const CFArrayCallBacks kCFTypeArrayCallBacks;
CFArrayRef CFArrayCreate(CFAllocatorRef, const void** values, CFIndex count,
                         const CFArrayCallBacks* callBacks);
CFMutableArrayRef CFArrayCreateMutable(CFAllocatorRef, CFIndex capacity,
                                       const CFArrayCallBacks* callBacks);
CFMutableArrayRef CFArrayCreateMutableCopy(CFAllocatorRef, CFIndex capacity, CFArrayRef array);
CFIndex CFArrayGetCount(CFArrayRef array);
// Null for an index outside the array.
CFTypeRef CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index);
void CFArrayAppendValue(CFMutableArrayRef array, CFTypeRef value);
void CFArraySetValueAtIndex(CFMutableArrayRef array, CFIndex index, CFTypeRef value);
void CFArrayRemoveValueAtIndex(CFMutableArrayRef array, CFIndex index);
void CFArrayRemoveAllValues(CFMutableArrayRef array);
Boolean CFArrayContainsValue(CFArrayRef array, CFRange range, CFTypeRef value);

// ---- Dictionaries (keys compared by CFEqual, keys and values retained, insertion order kept) -
struct CFDictionaryKeyCallBacks {
  int unused;
};
struct CFDictionaryValueCallBacks {
  int unused;
};
extern const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks;
extern const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks;
CFMutableDictionaryRef CFDictionaryCreateMutable(CFAllocatorRef, CFIndex capacity,
                                                 const CFDictionaryKeyCallBacks* keyCallBacks,
                                                 const CFDictionaryValueCallBacks* valueCallBacks);
CFMutableDictionaryRef CFDictionaryCreateMutableCopy(CFAllocatorRef, CFIndex capacity,
                                                     CFDictionaryRef dictionary);
CFIndex CFDictionaryGetCount(CFDictionaryRef dictionary);
CFTypeRef CFDictionaryGetValue(CFDictionaryRef dictionary, CFTypeRef key);
Boolean CFDictionaryGetValueIfPresent(CFDictionaryRef dictionary, CFTypeRef key, CFTypeRef* value);
Boolean CFDictionaryContainsKey(CFDictionaryRef dictionary, CFTypeRef key);
// Fills the caller's arrays (each of CFDictionaryGetCount entries, either may be null) in
// insertion order.
void CFDictionaryGetKeysAndValues(CFDictionaryRef dictionary, CFTypeRef* keys, CFTypeRef* values);
// Adds or replaces (keeping the key's place); a null value removes the key.
void CFDictionarySetValue(CFMutableDictionaryRef dictionary, CFTypeRef key, CFTypeRef value);
void CFDictionaryAddValue(CFMutableDictionaryRef dictionary, CFTypeRef key, CFTypeRef value);
void CFDictionaryRemoveValue(CFMutableDictionaryRef dictionary, CFTypeRef key);
void CFDictionaryRemoveAllValues(CFMutableDictionaryRef dictionary);

// ---- Property lists (XML, through libplist) --------------------------------------------------
enum CFPropertyListMutabilityOptions : CFOptionFlags {
  kCFPropertyListImmutable = 0,
  kCFPropertyListMutableContainers = 1,
  kCFPropertyListMutableContainersAndLeaves = 2,
};
enum CFPropertyListFormat : CFIndex {
  kCFPropertyListXMLFormat_v1_0 = 100,
};
// Parses XML property-list data. Null on a parse error, with a description in *errorString
// (caller releases) when given. Every value keeps its kind (dates are dates). Refused, as
// damaged: nesting deeper than 256 containers, more than 1,000,000 values, a value that could
// not be read or written back as it stands (an integer beyond 64 bits, data that is not base64,
// a date that is not one, a string holding a NUL byte).
CFPropertyListRef CFPropertyListCreateFromXMLData(CFAllocatorRef, CFDataRef xmlData,
                                                  CFOptionFlags mutabilityOption,
                                                  CFStringRef* errorString);
// Serialises a property list (dictionary, array, string, number, boolean, data, date) as XML;
// null when it holds anything else, or a string with a NUL byte. Dates keep whole seconds.
CFDataRef CFPropertyListCreateXMLData(CFAllocatorRef, CFPropertyListRef propertyList);

// Reads an XML property list from a file; null with *error set (a readable sentence) when the
// file is missing, unreadable or malformed.
CFPropertyListRef WQPropertyListCreateFromFile(const std::string& path,
                                               CFOptionFlags mutabilityOption, std::string* error);
// The same for a file that may also be a binary property list, the desktop's usual form for
// stored settings; the same limits apply. Bundles and nibs are XML only.
CFPropertyListRef WQPropertyListCreateFromFileXMLOrBinary(const std::string& path,
                                                          CFOptionFlags mutabilityOption,
                                                          std::string* error);
// Writes atomically: a temporary file beside the target, then rename. False with *error set.
bool WQPropertyListWriteToFile(CFPropertyListRef propertyList, const std::string& path,
                               std::string* error);

// The classes behind the handles, so that every handle converts to CFTypeRef.
#include "platform/core_objects.h"
