// The language of a page (the browser's Accept-Language) or a job (its natural language).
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
      {"de-de", "de"},  // a job's attributes-natural-language
  };
  for (const auto& c : cases)
    EXPECT_EQ(pageLanguage(c.header), c.language) << (c.header ? c.header : "(none)");
}

}  // namespace
}  // namespace wqapp
