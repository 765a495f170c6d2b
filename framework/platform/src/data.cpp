// Byte buffers, compared by content.
#include <cstdio>
#include <string>

#include "core_objects.h"

// Compares, hashes and prints WQData by its bytes, and offers the C functions that create, extend
// and read it. Given null data, those functions do nothing or return null or 0.
bool WQData::isEqual(const NSObject* other) const {
  if (other == this) return true;
  if (other == nullptr || other->typeID() != kWQTypeIDData) return false;
  return static_cast<const WQData*>(other)->bytes_ == bytes_;
}

CFHashCode WQData::hash() const {
  // Mixes in every byte in order, so equal contents hash alike. Dictionaries store a key's hash,
  // so data used as a key must not grow.
  CFHashCode value = 1469598103934665603UL;
  for (UInt8 byte : bytes_) value = (value ^ byte) * 1099511628211UL;
  return value;
}

std::string WQData::description() const {
  std::string text = "<";
  char hex[3];
  for (size_t i = 0; i < bytes_.size(); ++i) {
    // Groups of four bytes: 1, 2, 3, 4, 5 prints as <01020304 05>.
    if (i > 0 && i % 4 == 0) text.push_back(' ');
    std::snprintf(hex, sizeof hex, "%02x", bytes_[i]);
    text += hex;
  }
  return text + ">";
}

CFTypeID CFDataGetTypeID() {
  return kWQTypeIDData;
}

CFDataRef CFDataCreate(CFAllocatorRef, const UInt8* bytes, CFIndex length) {
  if (length < 0 || (bytes == nullptr && length > 0)) return nullptr;
  return new WQData(bytes, static_cast<size_t>(length));
}

CFMutableDataRef CFDataCreateMutable(CFAllocatorRef, CFIndex) {
  return new WQData();
}

void CFDataAppendBytes(CFMutableDataRef data, const UInt8* bytes, CFIndex length) {
  if (data == nullptr || bytes == nullptr || length <= 0) return;
  data->append(bytes, static_cast<size_t>(length));
}

// Points into the buffer's own storage, which a later append may move.
const UInt8* CFDataGetBytePtr(CFDataRef data) {
  return data ? data->bytes().data() : nullptr;
}

CFIndex CFDataGetLength(CFDataRef data) {
  return data ? static_cast<CFIndex>(data->bytes().size()) : 0;
}
