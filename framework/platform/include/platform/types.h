// Scalar types and geometry shared by the whole platform layer.
#pragma once

#include <cstddef>
#include <cstdint>

// Platform classes keep default visibility so that bundles built with hidden visibility share
// their type information and virtual tables.
#define WQ_EXPORT __attribute__((visibility("default")))

using Boolean = unsigned char;
using UInt8 = uint8_t;
using SInt16 = int16_t;
using UInt16 = uint16_t;
using SInt32 = int32_t;
using UInt32 = uint32_t;
using SInt64 = int64_t;
using UInt64 = uint64_t;
using OSStatus = int32_t;
using OSErr = int16_t;
using CFIndex = long;
using CFTypeID = unsigned long;
using CFHashCode = unsigned long;
using CFOptionFlags = unsigned long;
using CFStringEncoding = UInt32;
using CGFloat = double;
using NSInteger = long;
using BOOL = bool;

// Allocators are accepted for interface compatibility and ignored.
using CFAllocatorRef = const void*;
inline constexpr CFAllocatorRef kCFAllocatorDefault = nullptr;

inline constexpr OSStatus noErr = 0;
inline constexpr OSStatus paramErr = -50;

struct CFRange {
  CFIndex location;
  CFIndex length;
};
inline CFRange CFRangeMake(CFIndex location, CFIndex length) { return CFRange{location, length}; }

struct NSPoint {
  CGFloat x = 0;
  CGFloat y = 0;
};
struct NSSize {
  CGFloat width = 0;
  CGFloat height = 0;
};
// Toolkit rectangle: origin at the bottom left, y growing upwards.
struct NSRect {
  NSPoint origin;
  NSSize size;
};
inline NSRect NSMakeRect(CGFloat x, CGFloat y, CGFloat w, CGFloat h) {
  return NSRect{NSPoint{x, y}, NSSize{w, h}};
}
inline NSSize NSMakeSize(CGFloat w, CGFloat h) { return NSSize{w, h}; }
inline bool operator==(const NSRect& a, const NSRect& b) {
  return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width &&
         a.size.height == b.size.height;
}
