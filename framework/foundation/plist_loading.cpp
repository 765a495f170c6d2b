// Property lists read from XML files named by a POSIX path.
#include "foundation/foundation_compat.h"
#include "foundation/utilities.h"

// The property list in the file at `path` (caller releases), or null when the path is null,
// the file cannot be read or it does not parse.
//   mutabilityOption  kCFPropertyList... containers option
CFPropertyListRef MyPListCreateFromPathString(CFStringRef path, CFOptionFlags mutabilityOption) {
  if (path == nullptr) return nullptr;
  CFURLRef url =
      CFURLCreateWithFileSystemPath(kCFAllocatorDefault, path, kCFURLPOSIXPathStyle, false);
  if (url == nullptr) return nullptr;
  CFDataRef data = nullptr;
  SInt32 errorCode = 0;
  Boolean read = CFURLCreateDataAndPropertiesFromResource(kCFAllocatorDefault, url, &data, nullptr,
                                                          nullptr, &errorCode);
  CFRelease(url);
  if (!read || data == nullptr) {
    if (data != nullptr) CFRelease(data);
    return nullptr;
  }
  CFStringRef errorString = nullptr;
  CFPropertyListRef list =
      CFPropertyListCreateFromXMLData(kCFAllocatorDefault, data, mutabilityOption, &errorString);
  if (errorString != nullptr) CFRelease(errorString);
  CFRelease(data);
  return list;
}

// The file's property list with immutable containers.
CFPropertyListRef MyPListCreateDictionaryFromPath(CFStringRef path) {
  return MyPListCreateFromPathString(path, kCFPropertyListImmutable);
}

// The file's property list with mutable containers.
CFPropertyListRef MyPListCreateDictionaryMutableFromPath(CFStringRef path) {
  return MyPListCreateFromPathString(path, kCFPropertyListMutableContainers);
}
