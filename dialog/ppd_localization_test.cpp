// Tests of the PPD's localisation: which of the user's languages the PPD offers, and the texts
// of groups, options and choices replaced by their translations.
#include "ppd_localization.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>

#include "platform/languages.h"
#include "ppd_loading.h"
#include "testing/ppd_fixture.h"

namespace wqdialog {
namespace {

// Two options in a group; German for all of it but one choice, Swiss German for one text,
// French only for the group. The German group name is longer than libcups's group text field.
std::string multilingualPPD(const std::string& languages = "*cupsLanguages: \"de fr de_CH\"\n") {
  return wq::testing::ppdHeader() + languages +
         "*OpenGroup: Finishing/Finishing\n"
         "*OpenUI *Fold/Fold: PickOne\n*DefaultFold: None\n"
         "*Fold None/Off: \"\"\n*Fold Half/Half Fold: \"\"\n*CloseUI: *Fold\n"
         "*OpenUI *Punch/Punch: Boolean\n*DefaultPunch: False\n"
         "*Punch False/Off: \"\"\n*Punch True/On: \"\"\n*CloseUI: *Punch\n"
         "*CloseGroup: Finishing\n"
         "*de.Translation Finishing/Endverarbeitung der gedruckten Seiten übergreifend: \"\"\n"
         "*de.Translation Fold/Falzen: \"\"\n"
         "*de.Fold None/Aus: \"\"\n*de.Fold Half/Einbruchfalz: \"\"\n"
         "*de.Translation Punch/Lochen: \"\"\n*de.Punch False/Aus: \"\"\n"
         "*de_CH.Translation Fold/Falzen (CH): \"\"\n"
         "*fr.Translation Finishing/Finition: \"\"\n";
}

struct Texts {
  std::string group, fold, foldNone, foldHalf, punch, punchFalse, punchTrue;
};
Texts textsOf(ppd_file_t* ppd) {
  ppd_option_t* fold = ppdFindOption(ppd, "Fold");
  ppd_option_t* punch = ppdFindOption(ppd, "Punch");
  return {ppd->groups[0].text,   fold->text,  fold->choices[0].text,
          fold->choices[1].text, punch->text, punch->choices[0].text,
          punch->choices[1].text};
}

TEST(PpdLocalization, TheFirstOfTheUsersLanguagesThePpdOffers) {
  wq::testing::PpdFixture fixture(multilingualPPD());
  wq::testing::PpdFixture english(multilingualPPD(""));
  ASSERT_NE(fixture.ppd(), nullptr) << fixture.error();
  ASSERT_NE(english.ppd(), nullptr) << english.error();
  struct Case {
    std::vector<std::string> languages;
    const char* expected;
  } cases[] = {
      {{"de_DE"}, "de"},
      {{"de_CH"}, "de_CH"},
      {{"de-CH"}, "de_CH"},
      {{"ja", "fr"}, "fr"},
      {{"fr_CA", "de"}, "fr"},
      {{"en_GB"}, ""},
      {{}, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ppdLanguageFor(fixture.ppd(), c.languages), c.expected)
        << (c.languages.empty() ? "none" : c.languages[0]);
  EXPECT_EQ(ppdLanguageFor(english.ppd(), {"de"}), "") << "no cupsLanguages";
  EXPECT_EQ(ppdLanguageFor(nullptr, {"de"}), "");
}

// Sets LANGUAGE and LC_ALL (which the tests' C locale is made of) for one case.
class LanguageScope {
 public:
  LanguageScope(const char* language, const char* lcAll) {
    for (auto& [name, value] : saved_)
      if (const char* old = getenv(name)) value = old;
    set("LANGUAGE", language);
    set("LC_ALL", lcAll);
  }
  ~LanguageScope() {
    for (const auto& [name, value] : saved_) set(name, value ? value->c_str() : nullptr);
  }
  LanguageScope(const LanguageScope&) = delete;
  LanguageScope& operator=(const LanguageScope&) = delete;

 private:
  static void set(const char* name, const char* value) {
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  std::pair<const char*, std::optional<std::string>> saved_[2] = {{"LANGUAGE", std::nullopt},
                                                                  {"LC_ALL", std::nullopt}};
};

TEST(PpdLocalization, OpeningReplacesEveryTextThatHasATranslation) {
  wq::testing::PpdFixture fixture(multilingualPPD());
  ASSERT_NE(fixture.ppd(), nullptr) << fixture.error();
  struct Case {
    const char* language;
    const char* lcAll;
    Texts expected;
    const char* thread = nullptr;  // the opening thread's own language, over the environment
  } cases[] = {
      // The group text is cut to libcups's field (39 bytes), before the "\u00fc" that would not
      // fit.
      {nullptr,
       "de_DE.UTF-8",
       {"Endverarbeitung der gedruckten Seiten ", "Falzen", "Aus", "Einbruchfalz", "Lochen", "Aus",
        "On"}},
      // Swiss German where it has a text, German elsewhere.
      {nullptr,
       "de_CH.UTF-8",
       {"Endverarbeitung der gedruckten Seiten ", "Falzen (CH)", "Aus", "Einbruchfalz", "Lochen",
        "Aus", "On"}},
      // libcups reads the PPD for Japanese first and drops the French; it is read again.
      {"ja:fr", "ja_JP.UTF-8", {"Finition", "Fold", "Off", "Half Fold", "Punch", "Off", "On"}},
      {"fr", "C", {"Finishing", "Fold", "Off", "Half Fold", "Punch", "Off", "On"}},
      // A language other than libcups' own first (LANGUAGE, or the thread's own): the PPD is read
      // keeping every language.
      {"fr:de", "de_DE.UTF-8", {"Finition", "Fold", "Off", "Half Fold", "Punch", "Off", "On"}},
      {nullptr,
       "de_DE.UTF-8",
       {"Finition", "Fold", "Off", "Half Fold", "Punch", "Off", "On"},
       "fr"},
      {nullptr,
       "C",
       {"Endverarbeitung der gedruckten Seiten ", "Falzen", "Aus", "Einbruchfalz", "Lochen", "Aus",
        "On"},
       "de"},
      {nullptr, "en_GB.UTF-8", {"Finishing", "Fold", "Off", "Half Fold", "Punch", "Off", "On"}},
  };
  const std::string messagesBefore =
      getenv("LC_MESSAGES") != nullptr ? getenv("LC_MESSAGES") : "<unset>";
  for (const Case& c : cases) {
    std::string error;
    OwnedPPD ppd;
    {
      LanguageScope scope(c.language, c.lcAll);
      std::optional<wq::PreferredLanguagesOverride> own;
      if (c.thread != nullptr) own.emplace(std::vector<std::string>{c.thread});
      ppd = openMarkedPPD(fixture.path(), &error);
    }
    ASSERT_NE(ppd.get(), nullptr) << error;
    const Texts t = textsOf(ppd.get());
    const Texts& e = c.expected;
    EXPECT_EQ(t.group, e.group) << c.lcAll;
    EXPECT_EQ(std::vector<std::string>(
                  {t.fold, t.foldNone, t.foldHalf, t.punch, t.punchFalse, t.punchTrue}),
              std::vector<std::string>(
                  {e.fold, e.foldNone, e.foldHalf, e.punch, e.punchFalse, e.punchTrue}))
        << c.lcAll << " " << (c.thread != nullptr ? c.thread : "");
  }
  // The locale variables are left as they were.
  EXPECT_EQ(getenv("LC_MESSAGES") != nullptr ? std::string(getenv("LC_MESSAGES")) : "<unset>",
            messagesBefore);
}

}  // namespace
}  // namespace wqdialog
