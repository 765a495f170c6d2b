// Tests of the strings-file reader: syntax, escapes, encodings and errors.
#include <gtest/gtest.h>

#include "platform/bundle.h"

namespace {

CFDictionaryRef parse(const std::string& bytes, std::string* error) {
  CFDataRef data = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()),
                                static_cast<CFIndex>(bytes.size()));
  CFDictionaryRef table = WQStringsCreateFromData(data, error);
  CFRelease(data);
  return table;
}

std::string lookup(CFDictionaryRef table, const char* key) {
  CFTypeRef value = CFDictionaryGetValue(table, WQMakeConstantString(key));
  return value != nullptr ? WQStringToUTF8(static_cast<CFStringRef>(value)) : "<missing>";
}

std::string utf16(const std::u16string& text, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t unit : text) {
    char hi = static_cast<char>(unit >> 8), lo = static_cast<char>(unit & 0xFF);
    out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
  }
  return out;
}

TEST(StringsFileTest, ReadsEntriesCommentsAndEscapes) {
  struct Case {
    std::string text;
    const char* key;
    std::string value;
  } cases[] = {
      {"\"PDETitle\" = \"Setup\";", "PDETitle", "Setup"},
      {"/* c */ \"a\" /* d */ = // e\n \"b\" ;", "a", "b"},
      {"\"q\" = \"say \\\"hi\\\"\\\\\\n\\t\";", "q", "say \"hi\"\\\n\t"},
      {"\"e\" = \"\\U20AC \\u00e9\";", "e", "\u20AC \u00e9"},
      {"\"g\" = \"\\UD83D\\UDE00\";", "g", "\U0001F600"},
      {"\xEF\xBB\xBF\"bom\" = \"ok\";", "bom", "ok"},
      {"Bare = word;", "Bare", "word"},
      {"\"self\";", "self", "self"},
      {utf16(u"\"k\" = \"\u00e9t\u00e9\";", false), "k", "\u00e9t\u00e9"},
      {utf16(u"\"k\" = \"\u00e9t\u00e9\";", true), "k", "\u00e9t\u00e9"},
  };
  for (const Case& c : cases) {
    std::string error;
    CFDictionaryRef table = parse(c.text, &error);
    ASSERT_NE(table, nullptr) << c.text << ": " << error;
    EXPECT_EQ(lookup(table, c.key), c.value) << c.text;
    CFRelease(table);
  }
}

TEST(StringsFileTest, SyntaxErrorsNameTheirLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"\"a\" = \"b\"", "line 1: expected ';' after the entry for \"a\""},
      {"\"a\" = \"b\";\n\"c\" = \"d", "line 2: unterminated string"},
      {"/* open", "line 1: unterminated comment"},
      {"\"a\" = \"\\q\";", "line 1: unknown escape \\q"},
      {"\"a\" = \"\\U12\";", "line 1: \\U needs four hexadecimal digits"},
      {"\"a\" = ;", "line 1: expected a quoted string"},
      {"\"a\" = \"\xC3\";", "text is neither UTF-8 nor UTF-16 with a byte-order mark"},
      {"\xFF\xFE\x22", "UTF-16 text has an odd number of bytes"},
      {utf16(u"\"a\" = \"\xD800\";", false), "UTF-16 text holds an unpaired surrogate"},
  };
  for (const auto& [text, message] : cases) {
    std::string error;
    EXPECT_EQ(parse(text, &error), nullptr) << text;
    EXPECT_EQ(error, message) << text;
  }
}

}  // namespace
