// Images: a PNG file's size, read from its header (nothing is decoded).
#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/log.h"
#include "platform/toolkit.h"

namespace {

// Builds an NSImage that carries only a pixel size, taken from the first 24 bytes of the file a
// URL names. Nothing after those bytes is looked at. A null URL gives null without a message,
// while a file that fails is logged once.
constexpr std::array<unsigned char, 8> kPngSignature = {0x89, 'P',  'N',  'G',
                                                        '\r', '\n', 0x1a, '\n'};

// The bytes 00 00 01 2c give (1 << 8) | 0x2c = 300.
UInt32 readBigEndian32(const unsigned char* bytes) {
  return (UInt32{bytes[0]} << 24) | (UInt32{bytes[1]} << 16) | (UInt32{bytes[2]} << 8) |
         UInt32{bytes[3]};
}

}  // namespace

NSImage* NSImage::createWithContentsOfURL(CFURLRef url) {
  if (url == nullptr) return nullptr;
  CFStringRef pathString = CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle);
  std::string path = WQStringToUTF8(pathString);
  if (pathString != nullptr) CFRelease(pathString);

  // Signature (8), IHDR length (4), "IHDR" (4), width (4), height (4).
  std::array<unsigned char, 24> header{};
  std::ifstream file(path, std::ios::binary);
  // A file shorter than 24 bytes fails here too, so it is logged as unreadable and not as a
  // non-PNG.
  if (!file.read(reinterpret_cast<char*>(header.data()), header.size())) {
    NSLog(CFSTR("Cannot read image %s"), path.c_str());
    return nullptr;
  }
  // An IHDR chunk holds 13 bytes of data.
  bool isPng = std::equal(kPngSignature.begin(), kPngSignature.end(), header.begin()) &&
               readBigEndian32(&header[8]) == 13 && std::string(&header[12], &header[16]) == "IHDR";
  UInt32 width = readBigEndian32(&header[16]);
  UInt32 height = readBigEndian32(&header[20]);
  // The format allows 1 … 2^31 - 1 pixels each way.
  if (!isPng || width == 0 || height == 0 || width > 0x7fffffffU || height > 0x7fffffffU) {
    NSLog(CFSTR("Image %s is not a PNG file"), path.c_str());
    return nullptr;
  }
  auto* image = new NSImage();
  image->size_ = NSMakeSize(width, height);
  return image;
}
