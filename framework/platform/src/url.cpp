// File URLs: a file-system path, and reading a whole file.
#include <cerrno>
#include <cstring>
#include <string>

#include "core_objects.h"
#include "file_read.h"

// Holds a file URL as a path and a directory flag, and reads the file it names. Creation strips
// trailing slashes, so "/a/" and "/a" with equal flags compare equal. The flag is what the caller
// passed; the disk is not asked.
bool WQURL::isEqual(const NSObject* other) const {
  if (other == this) return true;
  if (other == nullptr || other->typeID() != kWQTypeIDURL) return false;
  const auto* url = static_cast<const WQURL*>(other);
  return url->path_ == path_ && url->isDirectory_ == isDirectory_;
}

// The flag is left out: equal URLs still hash alike, and two that differ only in the flag merely
// collide.
CFHashCode WQURL::hash() const {
  return std::hash<std::string>()(path_);
}

std::string WQURL::description() const {
  std::string text = "file://" + path_;
  if (isDirectory_ && !path_.ends_with('/')) text.push_back('/');
  return text;
}

CFTypeID CFURLGetTypeID() {
  return kWQTypeIDURL;
}

CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef, CFStringRef path, CFURLPathStyle style,
                                       Boolean isDirectory) {
  if (path == nullptr || style != kCFURLPOSIXPathStyle || path->utf8().empty()) return nullptr;
  std::string text = path->utf8();
  // Kept without a trailing slash (except the root); the directory flag says what it names.
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return new WQURL(std::move(text), isDirectory);
}

CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle style) {
  if (url == nullptr || style != kCFURLPOSIXPathStyle) return nullptr;
  return new WQString(url->path());
}

Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean, UInt8* buffer, CFIndex maxBufLen) {
  if (url == nullptr || buffer == nullptr || maxBufLen <= 0) return false;
  const std::string& path = url->path();
  // The extra byte is for the terminating zero: a path of 15 bytes needs a buffer of 16.
  if (path.size() + 1 > static_cast<size_t>(maxBufLen)) {
    buffer[0] = 0;
    return false;
  }
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return true;
}

Boolean CFURLCreateDataAndPropertiesFromResource(CFAllocatorRef, CFURLRef url, CFDataRef* data,
                                                 CFDictionaryRef* properties, CFArrayRef,
                                                 SInt32* errorCode) {
  // errorCode is the errno of the failure (0 on success).
  if (properties != nullptr) *properties = nullptr;
  // Cleared before anything can fail, so that a caller never sees an old pointer after a failure.
  if (data != nullptr) *data = nullptr;
  // Sets the error code, if one is wanted, and gives the false that the caller returns.
  const auto fail = [&](int error) {
    if (errorCode != nullptr) *errorCode = error;
    return Boolean{false};
  };
  if (url == nullptr) return fail(EINVAL);
  std::string bytes;
  int error = 0;
  if (!wq::readWholeFile(url->path(), &bytes, &error)) return fail(error);
  if (data != nullptr) {
    *data = new WQData(reinterpret_cast<const UInt8*>(bytes.data()), bytes.size());
  }
  if (errorCode != nullptr) *errorCode = 0;
  return true;
}
