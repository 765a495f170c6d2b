// Tests of creating strings from bytes in each encoding and copying them back out.
#include <gtest/gtest.h>

#include <string>

#include "platform/collections.h"
#include "platform/owned_ref.h"

namespace {

CFStringRef fromBytes(const std::string& bytes, CFStringEncoding encoding) {
  return CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(bytes.data()),
                                 static_cast<CFIndex>(bytes.size()), encoding, false);
}

struct EncodingCase {
  const char* name;
  CFStringEncoding encoding;
  std::string utf8;
  std::string encoded;
};

TEST(StringEncodingTest, SampleTextRoundTripsInEveryEncoding) {
  const EncodingCase cases[] = {
      {"Mac Roman", kCFStringEncodingMacRoman, "Caf\u00e9 \u00fc\u2020", "Caf\x8e \x9f\xa0"},
      {"ISO Latin-1", kCFStringEncodingISOLatin1, "Caf\u00e9 \u00df", "Caf\xe9 \xdf"},
      {"Windows Latin-1", kCFStringEncodingWindowsLatin1, "Caf\u00e9 \u20ac5",
       "Caf\xe9 \x80"
       "5"},
      {"Shift-JIS", kCFStringEncodingMacJapanese,
       "\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8",
       "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x65\x83\x4c\x83\x58\x83\x67"},
      {"Shift-JIS keeps ASCII", kCFStringEncodingMacJapanese, "C:\\dir~x", "C:\\dir~x"},
      {"ASCII", kCFStringEncodingASCII, "Cafe 42", "Cafe 42"},
      {"UTF-8", kCFStringEncodingUTF8, "Caf\u00e9 \u65e5\u672c \U0001F600",
       "Caf\u00e9 \u65e5\u672c \U0001F600"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    wq::OwnedRef<CFStringRef> string(fromBytes(c.encoded, c.encoding));
    ASSERT_NE(string.get(), nullptr);
    EXPECT_EQ(WQStringToUTF8(string), c.utf8);

    char buffer[64];
    ASSERT_TRUE(CFStringGetCString(string, buffer, sizeof buffer, c.encoding));
    EXPECT_EQ(std::string(buffer), c.encoded);

    // A buffer with room for the text but not its terminator fails and is left empty.
    ASSERT_FALSE(
        CFStringGetCString(string, buffer, static_cast<CFIndex>(c.encoded.size()), c.encoding));
    EXPECT_STREQ(buffer, "");
    EXPECT_TRUE(
        CFStringGetCString(string, buffer, static_cast<CFIndex>(c.encoded.size() + 1), c.encoding));
    EXPECT_LE(static_cast<CFIndex>(c.encoded.size()),
              CFStringGetMaximumSizeForEncoding(CFStringGetLength(string), c.encoding));
  }
}

TEST(StringEncodingTest, TextThatCannotBeRepresentedFailsCleanly) {
  wq::OwnedRef<CFStringRef> japanese(WQStringCreateWithUTF8("\u65e5\u672c"));
  wq::OwnedRef<CFStringRef> euro(WQStringCreateWithUTF8("\u20ac"));
  wq::OwnedRef<CFStringRef> accented(WQStringCreateWithUTF8("Caf\u00e9"));
  const struct {
    CFStringRef string;
    CFStringEncoding encoding;
  } cases[] = {
      {japanese, kCFStringEncodingISOLatin1},     {japanese, kCFStringEncodingMacRoman},
      {japanese, kCFStringEncodingWindowsLatin1}, {euro, kCFStringEncodingISOLatin1},
      {accented, kCFStringEncodingASCII},         {accented, 0x1234},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoding);
    char buffer[64] = "untouched";
    EXPECT_FALSE(CFStringGetCString(c.string, buffer, sizeof buffer, c.encoding));
    EXPECT_STREQ(buffer, "");
  }
  char tiny[1];
  EXPECT_FALSE(CFStringGetCString(japanese, tiny, 0, kCFStringEncodingUTF8));
  EXPECT_FALSE(CFStringGetCString(nullptr, tiny, sizeof tiny, kCFStringEncodingUTF8));
}

TEST(StringEncodingTest, InvalidBytesGiveNull) {
  const struct {
    const char* name;
    std::string bytes;
    CFStringEncoding encoding;
  } cases[] = {
      {"bad continuation", "a\xc3\x28", kCFStringEncodingUTF8},
      {"overlong slash", "\xc0\xaf", kCFStringEncodingUTF8},
      {"surrogate", "\xed\xa0\x80", kCFStringEncodingUTF8},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", kCFStringEncodingUTF8},
      {"truncated", "ab\xe6\x97", kCFStringEncodingUTF8},
      {"high byte in ASCII", "a\x80", kCFStringEncodingASCII},
      {"lone Shift-JIS lead byte", "a\x93", kCFStringEncodingMacJapanese},
      {"unknown encoding", "abc", 0x1234},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fromBytes(c.bytes, c.encoding), nullptr);
  }
  EXPECT_EQ(CFStringCreateWithCString(nullptr, nullptr, kCFStringEncodingUTF8), nullptr);
  EXPECT_EQ(WQStringCreateWithUTF8("\xff"), nullptr);
  // Converters are kept per encoding: one that failed mid-character starts clean next time.
  EXPECT_EQ(fromBytes("\x93", kCFStringEncodingMacJapanese), nullptr);
  wq::OwnedRef<CFStringRef> after(fromBytes("\x93\xfa\x96\x7b", kCFStringEncodingMacJapanese));
  ASSERT_NE(after.get(), nullptr);
  EXPECT_EQ(WQStringToUTF8(after), "\u65e5\u672c");
}

TEST(StringEncodingTest, ExternalUTF8DropsTheByteOrderMark) {
  const std::string bytes = "\xef\xbb\xbfhi";
  wq::OwnedRef<CFStringRef> external(CFStringCreateWithBytes(
      nullptr, reinterpret_cast<const UInt8*>(bytes.data()), 5, kCFStringEncodingUTF8, true));
  EXPECT_EQ(WQStringToUTF8(external), "hi");
}

TEST(StringEncodingTest, LengthCountsUTF16Units) {
  wq::OwnedRef<CFStringRef> text(WQStringCreateWithUTF8("Caf\u00e9\U0001F600"));
  EXPECT_EQ(CFStringGetLength(text), 6);
  EXPECT_EQ(CFStringGetLength(CFSTR("")), 0);
}

}  // namespace
