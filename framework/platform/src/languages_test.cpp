// Tests of the preferred-language reading, its per-thread override, and the folder names a
// language is matched under.
#include "platform/languages.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <thread>

namespace {

using Languages = std::vector<std::string>;

// The four values of a case are LANGUAGE, LC_ALL, LC_MESSAGES and LANG, in that order. The first
// non-empty one of the last three is the locale. LANGUAGE counts only when that locale is set and
// is not C or POSIX, and its entries come before the locale in the result.
TEST(PreferredLanguagesTest, ReadsTheVariablesAsGettextDoes) {
  struct Case {
    const char* name;
    WQLanguageEnvironment env;
    Languages expected;
  } cases[] = {
      {"nothing set: the C locale", {}, {}},
      {"LANG alone", {nullptr, nullptr, nullptr, "de_DE.UTF-8"}, {"de_DE"}},
      {"modifier and codeset dropped",
       {nullptr, nullptr, nullptr, "fr_BE.ISO-8859-15@euro"},
       {"fr_BE"}},
      {"LC_MESSAGES before LANG", {nullptr, nullptr, "fr_FR.UTF-8", "de_DE.UTF-8"}, {"fr_FR"}},
      {"LC_ALL before both", {nullptr, "it_IT", "fr_FR", "de_DE"}, {"it_IT"}},
      {"empty values count as unset", {"", "", "", "de_AT"}, {"de_AT"}},
      {"LANGUAGE list, then the locale",
       {"fr:de", nullptr, nullptr, "es_ES.UTF-8"},
       {"fr", "de", "es_ES"}},
      {"LANGUAGE ignored under C", {"fr:de", nullptr, nullptr, "C"}, {}},
      {"LANGUAGE ignored under C.UTF-8", {"fr:de", nullptr, nullptr, "C.UTF-8"}, {}},
      {"LANGUAGE ignored under POSIX", {"fr:de", "POSIX", nullptr, "de_DE"}, {}},
      {"LANGUAGE ignored when no locale is set", {"fr:de", nullptr, nullptr, nullptr}, {}},
      {"duplicates, empty entries and C dropped",
       {"de::C:de_DE.UTF-8:fr", nullptr, nullptr, "de_DE.UTF-8"},
       {"de", "de_DE", "fr"}},
      {"names that could leave a folder dropped",
       {"../x:de/..:fr", nullptr, nullptr, "en_GB"},
       {"fr", "en_GB"}},
  };
  // In the list "de::C:de_DE.UTF-8:fr" the empty entry and C are dropped, and the locale de_DE
  // adds nothing because it is already there. "../x" is cut at its first dot and becomes empty,
  // while "de/.." becomes "de/" and fails on the slash.
  for (const Case& c : cases) EXPECT_EQ(WQPreferredLanguagesFrom(c.env), c.expected) << c.name;
}

// Sets LC_ALL for one test (before any thread of its own starts), and puts it back.
class LcAllScope {
 public:
  explicit LcAllScope(const char* value) {
    // The text is copied before setenv runs, because the pointer from getenv may not survive a
    // change of that variable.
    if (const char* old = getenv("LC_ALL")) saved_ = old;
    setenv("LC_ALL", value, 1);
  }
  // A variable that was unset is unset again rather than left empty.
  ~LcAllScope() {
    if (saved_)
      setenv("LC_ALL", saved_->c_str(), 1);
    else
      unsetenv("LC_ALL");
  }

 private:
  // Empty when LC_ALL was not set at all, which differs from being set to an empty string.
  std::optional<std::string> saved_;
};

// Overrides form a stack for each thread: a constructor puts its list on top and the destructor
// brings back the one below. The nested blocks check the list in force at each level on the way in
// and again on the way out.
TEST(PreferredLanguagesTest, AnOverrideSpeaksForItsThreadAloneAndNests) {
  LcAllScope environment("it_IT.UTF-8");
  const Languages italian = {"it_IT"};
  ASSERT_EQ(WQPreferredLanguages(), italian);
  {
    // Cleaned as the environment's entries are.
    wq::PreferredLanguagesOverride outer({"fr_FR.UTF-8", "C", "../x", "fr_FR", "de"});
    // "fr_FR.UTF-8" loses its codeset, so the later "fr_FR" is a duplicate; "C" and "../x" are
    // dropped.
    EXPECT_EQ(outer.languages(), (Languages{"fr_FR", "de"}));
    EXPECT_EQ(WQPreferredLanguages(), (Languages{"fr_FR", "de"}));
    {
      wq::PreferredLanguagesOverride inner({"de"});
      EXPECT_EQ(WQPreferredLanguages(), Languages{"de"});
      {
        // An override with no languages still hides both the outer override and the environment;
        // it does not fall through to them.
        wq::PreferredLanguagesOverride none({});  // the C locale, whatever the environment says
        EXPECT_EQ(WQPreferredLanguages(), Languages{});
      }
      EXPECT_EQ(WQPreferredLanguages(), Languages{"de"});
      // Another thread reads the environment meanwhile, and its own override stays its own.
      Languages elsewhere, elsewhereOverridden;
      // The innermost override is a thread_local pointer, so it starts as null in the new thread
      // even though this thread has two overrides in force.
      std::thread other([&] {
        elsewhere = WQPreferredLanguages();
        wq::PreferredLanguagesOverride own({"ja"});
        elsewhereOverridden = WQPreferredLanguages();
      });
      // The results are written by the other thread, so they are read only after the join.
      other.join();
      EXPECT_EQ(elsewhere, italian);
      EXPECT_EQ(elsewhereOverridden, Languages{"ja"});
      EXPECT_EQ(WQPreferredLanguages(), Languages{"de"});
    }
    EXPECT_EQ(WQPreferredLanguages(), (Languages{"fr_FR", "de"}));
  }
  EXPECT_EQ(WQPreferredLanguages(), italian);
  EXPECT_STREQ(getenv("LC_ALL"), "it_IT.UTF-8");  // never touched
}

// The full tag comes first, then shorter prefixes, with both separators for each and without
// repeats. "zh_Hant_TW" is cut to "zh_Hant" and then to "zh". The English name or code is added
// last, matched against the shortest prefix, which is how "de_DE" also reaches "German".
TEST(PreferredLanguagesTest, FolderNamesMostSpecificFirst) {
  struct Case {
    const char* language;
    Languages expected;
  } cases[] = {
      {"de", {"de", "German"}},
      {"de_DE", {"de_DE", "de-DE", "de", "German"}},
      {"pt-BR", {"pt-BR", "pt_BR", "pt"}},
      {"zh_Hant_TW", {"zh_Hant_TW", "zh-Hant-TW", "zh_Hant", "zh-Hant", "zh"}},
      {"en", {"en", "English"}},
      {"English", {"English", "en"}},
      {"../en", {}},
      {"", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WQLanguageFolderNames(c.language), c.expected) << c.language;
}

}  // namespace
