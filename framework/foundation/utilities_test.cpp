// Tests of the leading-integer conversion, the nibble codec, property-list loading and the
// system version.
#include "foundation/utilities.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "foundation/foundation_compat.h"
#include "platform/system.h"

// Each case gives a text and the integer expected from its start. The conversion caps its running
// value at 2147483648, one above INT32_MAX: negated, that is exactly INT32_MIN, and without a sign
// it is cut to INT32_MAX. The 26-digit cases show that the cap applies after each digit, so the
// 64-bit value cannot overflow however long the text is.
TEST(Str2Num, LeadingIntegerAndSaturation) {
  const struct {
    const char* text;
    SInt32 value;
  } cases[] = {
      {"42", 42},
      {"-17pt", -17},
      {"007", 7},
      {" 5", 0},   // white space is not skipped
      {"+5", 0},   // only "-" is a sign
      {"5-3", 5},  // a "-" later on ends the number
      {"--5", 0},
      {"", 0},
      {"-", 0},
      {"2147483647", INT32_MAX},
      {"2147483648", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"-2147483649", INT32_MIN},
      {"99999999999999999999999999", INT32_MAX},
      {"-99999999999999999999999999", INT32_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(str2num(c.text), c.value) << '"' << c.text << '"';
  EXPECT_EQ(str2num(nullptr), 0);
}

TEST(NibbleCodec, EncodesEveryByteAndDecodesItBack) {
  UInt8 bytes[256];
  for (int i = 0; i < 256; ++i) bytes[i] = static_cast<UInt8>(i);
  // Two characters for each byte plus the closing zero.
  char text[2 * 256 + 1];
  ASSERT_EQ(QVCStringEncode(bytes, text, 256), 512);
  EXPECT_EQ(text[512], '\0');
  EXPECT_EQ(std::string(text, 4), "0001");
  // The low nibble 15 gives '0' + 15, which is '?', so the digits above 9 are not the usual
  // hexadecimal letters.
  EXPECT_EQ(std::string(text + 2 * 0x7F, 2), "7?");
  // The high nibble is signed: 0x80 gives '(' and 0xFF gives "/?".
  EXPECT_EQ(std::string(text + 2 * 0x80, 2), "(0");
  // Here the high nibble is -1, one character below '0', which is '/'.
  EXPECT_EQ(std::string(text + 2 * 0xFF, 2), "/?");

  UInt8 decoded[257];
  ASSERT_EQ(QVCStringDecode(text, decoded, 512), 256);
  // Decoding undoes the signed nibble by keeping the low eight bits: "/?" gives -1 * 16 + 15 = -1,
  // which becomes 255.
  for (int i = 0; i < 256; ++i) ASSERT_EQ(decoded[i], i) << i;
  EXPECT_EQ(decoded[256], 0);

  EXPECT_EQ(QVCStringEncode(nullptr, text, 1), 0);
  EXPECT_EQ(QVCStringEncode(bytes, nullptr, 1), 0);
  EXPECT_EQ(QVCStringDecode(nullptr, decoded, 2), 0);
  EXPECT_EQ(QVCStringDecode(text, nullptr, 2), 0);
}

namespace {

// A temporary file with the given content, removed at the end of the test.
class TempFile {
 public:
  explicit TempFile(const std::string& content) {
    char name[] = "/tmp/wq-plist-XXXXXX";
    int fd = mkstemp(name);
    // Copied only after mkstemp, which replaces the X characters in the array with the name it
    // chose.
    path_ = name;
    if (fd >= 0) {
      ssize_t written = write(fd, content.data(), content.size());
      (void)written;
      // Closed at once because the loader opens the file again by its path; the file itself stays
      // until the destructor unlinks it.
      close(fd);
    }
  }
  ~TempFile() { unlink(path_.c_str()); }
  // The caller releases the string.
  CFStringRef createPath() const { return WQStringCreateWithUTF8(path_); }

 private:
  std::string path_;
};

}  // namespace

TEST(PListLoading, ReadsXmlDictionariesAndRejectsWhatItCannotRead) {
  TempFile good(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<plist version=\"1.0\"><dict><key>name</key><string>Letter Tab</string></dict></plist>\n");
  CFStringRef path = good.createPath();
  // Both wrappers must read the same content; they differ only in the containers option they pass
  // on.
  for (bool mutableContainers : {false, true}) {
    CFPropertyListRef list = mutableContainers ? MyPListCreateDictionaryMutableFromPath(path)
                                               : MyPListCreateDictionaryFromPath(path);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(CFGetTypeID(list), CFDictionaryGetTypeID());
    // The dictionary lends this value, so it is compared before the list is released.
    CFTypeRef name = CFDictionaryGetValue(reinterpret_cast<CFDictionaryRef>(list), CFSTR("name"));
    EXPECT_EQ(WQStringToUTF8(reinterpret_cast<CFStringRef>(name)), "Letter Tab");
    CFRelease(list);
  }
  CFRelease(path);

  // This file can be read but ends inside the dictionary, so it is the parse that fails; the path
  // further down fails at reading, and the null path before a URL is made.
  TempFile broken("<plist><dict><key>name</key>");
  CFStringRef brokenPath = broken.createPath();
  EXPECT_EQ(MyPListCreateDictionaryFromPath(brokenPath), nullptr);
  CFRelease(brokenPath);
  EXPECT_EQ(MyPListCreateDictionaryFromPath(CFSTR("/nonexistent/wq/none.plist")), nullptr);
  EXPECT_EQ(MyPListCreateFromPathString(nullptr, kCFPropertyListImmutable), nullptr);
}

TEST(SystemVersion, ComesFromTheSystemQuery) {
  WQSetSystemVersion(0x1039);
  EXPECT_EQ(GetSystemVersion(), 0x1039);
  // A second, different value shows that the answer is asked for on each call and not remembered
  // from the first.
  WQSetSystemVersion(0x1040);
  EXPECT_EQ(GetSystemVersion(), 0x1040);
}
