// Tests of image loading: a PNG's size from its header, and files that are not PNGs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "platform/log.h"
#include "platform/toolkit.h"

namespace {

// Writes small handmade files, loads them by URL and checks the size, or the null result and its
// log message. The caller of writeTemp unlinks the file, and the caller of load releases the
// image.
std::string writeTemp(const std::string& bytes) {
  char path[] = "/tmp/wq-image-XXXXXX";
  int fd = mkstemp(path);
  close(fd);
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

NSImage* load(const std::string& path) {
  CFStringRef string = WQStringCreateWithUTF8(path);
  CFURLRef url = CFURLCreateWithFileSystemPath(nullptr, string, kCFURLPOSIXPathStyle, false);
  NSImage* image = NSImage::createWithContentsOfURL(url);
  CFRelease(url);
  CFRelease(string);
  return image;
}

// The explicit length of 16 keeps the zero bytes, at which a plain C string would end.
const std::string kHeader = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);

TEST(ImageTest, SizeComesFromThePngHeader) {
  // 0x012c is 256 + 44 = 300, and 0x20 is 32.
  std::string path = writeTemp(kHeader + std::string("\0\0\x01\x2c\0\0\0\x20", 8) + "rest");
  NSImage* image = load(path);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->size().width, 300);
  EXPECT_EQ(image->size().height, 32);
  image->release();
  unlink(path.c_str());
}

TEST(ImageTest, NonPngFilesGiveNull) {
  // The GIF text is longer than 24 bytes, so it gets as far as the signature check; the 12-byte
  // header already fails in the read.
  const std::string cases[] = {
      "GIF89a this is not a PNG file at all", kHeader.substr(0, 12),  // cut short
      kHeader + std::string("\0\0\0\0\0\0\0\x10", 8),                 // zero width
  };
  for (const std::string& bytes : cases) {
    std::string path = writeTemp(bytes);
    wq::LogCapture log;
    EXPECT_EQ(load(path), nullptr);
    EXPECT_EQ(log.messages().size(), 1U);
    unlink(path.c_str());
  }
  wq::LogCapture log;
  EXPECT_EQ(load("/nonexistent/picture.png"), nullptr);
  EXPECT_TRUE(log.contains("Cannot read image /nonexistent/picture.png"));
  EXPECT_EQ(NSImage::createWithContentsOfURL(nullptr), nullptr);
}

}  // namespace
