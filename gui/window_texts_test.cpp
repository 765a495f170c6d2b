// The window's language and its translation tables.
#include "window_texts.h"

#include <gtest/gtest.h>

#include "window_strings.h"

namespace wqgui {
namespace {

// Checks the choice of language and the contents of the translation tables without going through
// tr(), whose language is fixed at its first call and depends on the environment. The first test
// passes preference lists straight to windowLanguageFor(); the second parses each table and
// compares its texts with the German ones.
TEST(WindowTexts, TheLanguageIsTheFirstOfTheUsersThatTheWindowSpeaks) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"fr", "de"}, "fr"}, {{"de_DE"}, "de"}, {{"es", "de_AT"}, "de"},
      {{"en", "de"}, "en"}, {{"es"}, "en"},    {{}, "en"},
  };
  for (const auto& [preferred, language] : cases)
    EXPECT_EQ(windowLanguageFor(preferred), language) << ::testing::PrintToString(preferred);
}

TEST(WindowTexts, EveryTableParsesAndTranslatesTheSameTexts) {
  std::map<std::string, std::string> german;
  std::string error;
  ASSERT_TRUE(windowTable("de", &german, &error)) << error;
  EXPECT_GT(german.size(), 100u);
  for (const WindowStringTable& table : windowStringTables()) {
    std::map<std::string, std::string> read;
    ASSERT_TRUE(windowTable(table.language, &read, &error)) << table.language << ": " << error;
    // The two loops compare in both directions, so a text missing from either side is reported;
    // German serves only as the reference.
    for (const auto& [english, translation] : german)
      EXPECT_EQ(read.count(english), 1u) << table.language << " lacks \"" << english << "\"";
    for (const auto& [english, translation] : read) {
      EXPECT_EQ(german.count(english), 1u) << "de lacks \"" << english << "\"";
      EXPECT_FALSE(translation.empty()) << table.language << ": \"" << english << "\"";
    }
  }
  std::map<std::string, std::string> english;
  EXPECT_TRUE(windowTable("en", &english, &error));
  EXPECT_TRUE(english.empty()) << "English is the texts themselves";
}

}  // namespace
}  // namespace wqgui
