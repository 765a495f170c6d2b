// Tests of the PPD's text encoding and of how translation texts arrive in the option model.
#include <gtest/gtest.h>

#include <string>

#include "ppd/ppd_compat.h"
#include "ppd/ppd_option.h"
#include "ppd/ppd_test_support.h"

namespace {

using wq::testing::PpdFixture;
using wq::testing::ppdHeaderWithEncoding;

// "Média" with the e-acute in the given bytes.
std::string MediaOption(const std::string& eAcute) {
  return "*OpenUI *MediaType/M" + eAcute +
         "dia: PickOne\n*DefaultMediaType: Plain\n"
         "*MediaType Plain/Pl" +
         eAcute +
         "in: \"\"\n*MediaType Thick/Thick: \"\"\n"
         "*CloseUI: *MediaType\n";
}

const std::string kLatin1EAcute = "\xE9";
const std::string kUtf8EAcute = "\xC3\xA9";

}  // namespace

TEST(PPDEncoding, LanguageEncodingNamesMapExactly) {
  const struct {
    const char* name;
    CFStringEncoding encoding;
  } cases[] = {
      {"ISOLatin1", 0x0201}, {"WindowsANSI", 0x0500}, {"JIS83-RKSJ", 0x0001},
      {"UTF-8", 0x08000100}, {"UTF8", 0x08000100},    {"utf8", 0},
      {"isolatin1", 0},      {"MacStandard", 0},      {"", 0},
  };
  for (const auto& c : cases) {
    ppd_file_t ppd{};
    ppd.lang_encoding = const_cast<char*>(c.name);
    CFStringEncoding encoding = 0xDEAD;
    GetCFStringEncodingFromPPD(&ppd, &encoding);
    EXPECT_EQ(encoding, c.encoding) << '"' << c.name << '"';
  }
  ppd_file_t none{};
  CFStringEncoding encoding = 0xDEAD;
  GetCFStringEncodingFromPPD(&none, &encoding);
  EXPECT_EQ(encoding, kCFStringEncodingMacRoman);
  encoding = 0xDEAD;
  GetCFStringEncodingFromPPD(nullptr, &encoding);
  EXPECT_EQ(encoding, kCFStringEncodingMacRoman);
  GetCFStringEncodingFromPPD(nullptr, nullptr);
}

// libcups converts the texts of every PPD to UTF-8 while reading it (and reports "UTF-8" as
// the LanguageEncoding of any PPD that states one), so each of these must read "Média".
TEST(PPDEncoding, TranslationTextsReadCorrectlyWhateverTheFileEncoding) {
  const struct {
    const char* encoding;  // "" for no LanguageEncoding line
    std::string eAcute;
    const char* reported;  // libcups's lang_encoding
  } cases[] = {
      {"ISOLatin1", kLatin1EAcute, "UTF-8"}, {"WindowsANSI", kLatin1EAcute, "UTF-8"},
      {"", kLatin1EAcute, nullptr},          {"UTF-8", kUtf8EAcute, "UTF-8"},
      {"UTF8", kUtf8EAcute, "UTF-8"},        {"utf8", kUtf8EAcute, "UTF-8"},
  };
  for (const auto& c : cases) {
    PpdFixture fixture(ppdHeaderWithEncoding(c.encoding) + MediaOption(c.eAcute));
    ASSERT_NE(fixture.ppd(), nullptr) << c.encoding << ": " << fixture.error();
    if (c.reported == nullptr) {
      EXPECT_EQ(fixture.ppd()->lang_encoding, nullptr) << c.encoding;
    } else {
      EXPECT_STREQ(fixture.ppd()->lang_encoding, c.reported) << c.encoding;
    }
    PPDUIOption option{};
    ASSERT_TRUE(SetupPPDUIOption(&option, fixture.ppd(), "MediaType")) << c.encoding;
    ASSERT_NE(option.alias, nullptr) << c.encoding;
    EXPECT_EQ(WQStringToUTF8(option.alias),
              "M\xC3\xA9"
              "dia")
        << c.encoding;
    ASSERT_NE(option.choices[0].alias, nullptr) << c.encoding;
    EXPECT_EQ(WQStringToUTF8(option.choices[0].alias), "Pl\xC3\xA9in") << c.encoding;
    ClearPPDUIOption(&option);
  }
}

TEST(PPDEncoding, ShiftJisTextsArriveAsUnicode) {
  // Hiragana "a", 0x82 0xA0 in Shift-JIS, U+3042.
  PpdFixture fixture(ppdHeaderWithEncoding("JIS83-RKSJ") +
                     "*OpenUI *MediaType/\x82\xA0: PickOne\n*DefaultMediaType: Plain\n"
                     "*MediaType Plain/Plain: \"\"\n*CloseUI: *MediaType\n");
  ASSERT_NE(fixture.ppd(), nullptr) << fixture.error();
  PPDUIOption option{};
  ASSERT_TRUE(SetupPPDUIOption(&option, fixture.ppd(), "MediaType"));
  ASSERT_NE(option.alias, nullptr);
  EXPECT_EQ(WQStringToUTF8(option.alias), "\xE3\x81\x82");
  ClearPPDUIOption(&option);
}

TEST(PPDEncoding, UndecodableTextLeavesOnlyThatAliasNull) {
  // Declared UTF-8 but written in Latin-1: libcups passes the bytes through unchanged.
  PpdFixture fixture(ppdHeaderWithEncoding("UTF-8") + MediaOption(kLatin1EAcute));
  ASSERT_NE(fixture.ppd(), nullptr) << fixture.error();
  PPDUIOption option{};
  ASSERT_TRUE(SetupPPDUIOption(&option, fixture.ppd(), "MediaType"));
  EXPECT_EQ(option.alias, nullptr);
  EXPECT_EQ(option.choices[0].alias, nullptr);
  ASSERT_NE(option.choices[1].alias, nullptr);
  EXPECT_EQ(WQStringToUTF8(option.choices[1].alias), "Thick");
  EXPECT_EQ(WQStringToUTF8(option.keyword), "MediaType");
  EXPECT_EQ(WQStringToUTF8(option.choices[0].keyword), "Plain");
  ClearPPDUIOption(&option);
}
