// Tests of file URLs: paths in and out, and reading a file's data.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/collections.h"
#include "platform/owned_ref.h"

namespace {

// Takes paths into URLs and back out, then reads a real file through one. The references from
// Create and Copy calls go into OwnedRef, so the tests release nothing by hand.
TEST(URLTest, PathRoundTripsAndFitsTheBufferOrFails) {
  wq::OwnedRef<CFURLRef> url(CFURLCreateWithFileSystemPath(nullptr, CFSTR("/opt/wq/PlugIns/"),
                                                           kCFURLPOSIXPathStyle, true));
  wq::OwnedRef<CFStringRef> path(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle));
  EXPECT_EQ(WQStringToUTF8(path), "/opt/wq/PlugIns");
  // Exactly enough: "/opt/wq/PlugIns" has 15 characters, plus the terminating zero. The call with
  // 15 is therefore one byte short.
  UInt8 buffer[16];
  EXPECT_TRUE(CFURLGetFileSystemRepresentation(url, true, buffer, sizeof buffer));
  EXPECT_STREQ(reinterpret_cast<char*>(buffer), "/opt/wq/PlugIns");
  EXPECT_FALSE(CFURLGetFileSystemRepresentation(url, true, buffer, 15));
  EXPECT_EQ(CFURLCreateWithFileSystemPath(nullptr, CFSTR(""), kCFURLPOSIXPathStyle, false),
            nullptr);
  // The root is the one path that keeps its trailing slash.
  wq::OwnedRef<CFURLRef> root(
      CFURLCreateWithFileSystemPath(nullptr, CFSTR("/"), kCFURLPOSIXPathStyle, true));
  wq::OwnedRef<CFStringRef> rootPath(CFURLCopyFileSystemPath(root, kCFURLPOSIXPathStyle));
  EXPECT_EQ(WQStringToUTF8(rootPath), "/");
}

TEST(URLTest, ReadsAWholeFileOrReportsWhyNot) {
  char name[] = "/tmp/wq-url-test-XXXXXX";
  const int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  // The zero byte in the middle shows that the data is read by length and not as a C string.
  const std::string contents("a\0b", 3);
  ASSERT_EQ(write(fd, contents.data(), contents.size()), 3);
  close(fd);

  wq::OwnedRef<CFStringRef> path(WQStringCreateWithUTF8(name));
  wq::OwnedRef<CFURLRef> url(
      CFURLCreateWithFileSystemPath(nullptr, path, kCFURLPOSIXPathStyle, false));
  wq::OwnedRef<CFDataRef> data;
  // Starts at a value other than 0, so the check below proves that success writes it.
  SInt32 error = -1;
  ASSERT_TRUE(
      CFURLCreateDataAndPropertiesFromResource(nullptr, url, data.out(), nullptr, nullptr, &error));
  EXPECT_EQ(error, 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), 3), contents);
  std::remove(name);

  // The file is gone by now, so the same URL must fail with ENOENT.
  CFDataRef missing = nullptr;
  EXPECT_FALSE(
      CFURLCreateDataAndPropertiesFromResource(nullptr, url, &missing, nullptr, nullptr, &error));
  EXPECT_EQ(missing, nullptr);
  EXPECT_EQ(error, ENOENT);
}

}  // namespace
