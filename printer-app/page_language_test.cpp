// The pages' language from the browser's Accept-Language.
#include "page_language.h"

#include <gtest/gtest.h>

namespace wqapp {
namespace {

TEST(PageLanguage, TakesTheBrowsersFirstLanguageThePagesHave) {
  const struct {
    const char* header;
    const char* language;
  } cases[] = {
      {nullptr, "en"},
      {"", "en"},
      {"de-DE,de;q=0.9,en;q=0.8", "de"},
      {"fr_CA", "fr"},
      {"ja,fr;q=0.5,de;q=0.7", "de"},  // by weight, the unknown one skipped
      {"en;q=0.1, FR", "fr"},
      {"de;q=0", "en"},  // refused outright
      {"xx-de", "en"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pageLanguage(c.header), c.language) << (c.header ? c.header : "(none)");
}

TEST(PageLanguage, WordsWithoutATranslationStayAsTheyAre) {
  EXPECT_STREQ(pageWord("de", "Save"), "Sichern");
  EXPECT_STREQ(pageWord("fr", "Save"), "Enregistrer");
  EXPECT_STREQ(pageWord("en", "Save"), "Save");
  EXPECT_STREQ(pageWord("de", "no such word"), "no such word");
}

}  // namespace
}  // namespace wqapp
