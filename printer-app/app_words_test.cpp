// The application's own words: its tables, and a sentence put together in each language.
#include "app_words.h"

#include <gtest/gtest.h>

namespace wqapp {
namespace {

// German serves as the reference: each table is compared with it in both directions, so a text
// missing on either side is reported with the language that lacks it. German is also compared with
// itself, which still checks its own translations and places.
TEST(AppWords, EveryTableParsesAndTranslatesTheSameTexts) {
  std::map<std::string, std::string> german;
  std::string error;
  ASSERT_TRUE(appTable("de", &german, &error)) << error;
  EXPECT_GT(german.size(), 20u);
  // English has no table of its own, so two tables means German and French.
  ASSERT_EQ(appStringTables().size(), 2u);
  for (const wqclient::StringTable& table : appStringTables()) {
    std::map<std::string, std::string> read;
    ASSERT_TRUE(appTable(table.language, &read, &error)) << table.language << ": " << error;
    for (const auto& [english, translation] : german)
      EXPECT_EQ(read.count(english), 1u) << table.language << " lacks \"" << english << "\"";
    for (const auto& [english, translation] : read) {
      EXPECT_EQ(german.count(english), 1u) << "de lacks \"" << english << "\"";
      EXPECT_FALSE(translation.empty()) << table.language << ": \"" << english << "\"";
      // A sentence keeps every place its English has.
      for (const char* place : {"%1", "%2"})
        EXPECT_EQ(english.find(place) == std::string::npos,
                  translation.find(place) == std::string::npos)
            << table.language << ": \"" << english << "\"";
    }
  }
}

TEST(AppWords, WordsAndSentencesInTheLanguageOrElseEnglish) {
  EXPECT_STREQ(appWord("de", "Save"), "Sichern");
  EXPECT_STREQ(appWord("fr", "Save"), "Enregistrer");
  EXPECT_STREQ(appWord("en", "Save"), "Save");
  // A language without a table and, below, a text that its table lacks both give back the English.
  EXPECT_STREQ(appWord("ja", "Save"), "Save");
  EXPECT_STREQ(appWord("de", "no such word"), "no such word");
  EXPECT_EQ(appSentence("en", "%1 cannot be combined with %2", "A", "B"),
            "A cannot be combined with B");
  EXPECT_EQ(appSentence("de", "%1 cannot be combined with %2", "A", "B"),
            "A kann nicht mit B kombiniert werden");
  // The joining word goes between neighbours only, so three texts get it twice and the single text
  // below stays bare.
  EXPECT_EQ(appJoined("fr", {"A", "B", "C"}), "A et B et C");
  EXPECT_EQ(appJoined("de", {"A"}), "A");
  // What stands in for %1 is taken as it is, a "%2" in it included.
  EXPECT_EQ(appSentence("en", "%1 cannot be combined with %2", "100%2", "B"),
            "100%2 cannot be combined with B");
}

}  // namespace
}  // namespace wqapp
