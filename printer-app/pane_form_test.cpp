// The panes read back as a web form, through the real pane bundles on the family PPD: layout
// order and labels, what a pick rules out and why, in the page's language, and what the
// installed options alone take out of what the printer supports.
#include "pane_form.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "app_paths.h"
#include "printer_publication.h"

namespace wqapp {
namespace {

class FamilyForm : public ::testing::Test {
 protected:
  static ConflictChecker& checker() {
    static ConflictChecker shared(findAppPaths("").bundles);
    return shared;
  }
  static PaneForm form(const std::vector<Mark>& picks, const std::vector<Mark>& installed = {},
                       const std::string& language = "en") {
    return makePaneForm(checker(), {WQ_FAMILY_PPD, "Office", language, installed, {}, picks});
  }
  static const FormItem* item(const FormControl& control, const std::string& choice) {
    for (const FormItem& entry : control.items)
      if (entry.choice == choice) return &entry;
    return nullptr;
  }
};

TEST_F(FamilyForm, ShowsThePanesInOrderWithTheirLabels) {
  const PaneForm shown = form({});
  ASSERT_EQ(shown.error, "");
  ASSERT_EQ(shown.panes.size(), 3u);
  EXPECT_EQ(shown.panes[0].title, "Setup");
  EXPECT_EQ(shown.panes[1].title, "Finishing");
  EXPECT_EQ(shown.panes[2].title, "Image Layout");
  const auto& setup = shown.panes[0].controls;
  ASSERT_GE(setup.size(), 2u);
  EXPECT_EQ(setup[0].key, "QVCollate");  // the check box at the top
  EXPECT_TRUE(setup[0].checkbox);
  EXPECT_EQ(setup[1].key, "MediaType");
  EXPECT_EQ(setup[1].label, "Media Type");  // the pane's label, not the PPD's "Paper Type"
  EXPECT_EQ(setup[1].value, "Plain");
  EXPECT_TRUE(std::any_of(shown.installable.begin(), shown.installable.end(),
                          [](const FormControl& c) { return c.key == "OptFinisher"; }));
}

TEST_F(FamilyForm, APickDisablesWhatItRulesOutWithItsCause) {
  const PaneForm shown = form({{"MediaType", "Transparency"}});
  ASSERT_EQ(shown.error, "");
  EXPECT_TRUE(shown.refused.empty());
  const FormControl* staple = shown.find("ZRStapleLocation");
  ASSERT_NE(staple, nullptr);
  EXPECT_FALSE(staple->enabled);
  EXPECT_EQ(staple->cause, "Ruled out by Media Type: Transparency (Setup)");
  EXPECT_FALSE(staple->byInstalled);
  EXPECT_EQ(shown.find("MediaType")->value, "Transparency");
}

TEST_F(FamilyForm, ARuledOutPickIsRefusedWithItsCauseAndChangesNothing) {
  const struct {
    const char* language;
    const char* refusal;
  } cases[] = {
      {"en",
       "Staple: Top Left, 1 Staple (Finishing) cannot be combined with Media Type: Transparency "
       "(Setup)."},
      {"de",
       "Heften: Oben links, 1 Klammer (Endverarbeitung) kann nicht mit Papiersorte: Folie "
       "(Einrichtung) kombiniert werden."},
      {"fr",
       "Agrafage: En haut à gauche, 1 agrafe (Finition) ne peut pas être combiné avec Type de "
       "papier: Transparent (Configuration)."},
  };
  for (const auto& c : cases) {
    const PaneForm shown =
        form({{"ZRStapleLocation", "TopLeft"}, {"MediaType", "Transparency"}}, {}, c.language);
    ASSERT_EQ(shown.error, "");
    EXPECT_EQ(shown.refused, std::vector<std::string>{c.refusal}) << c.language;
    EXPECT_EQ(shown.find("MediaType")->value, "Plain");
    EXPECT_EQ(shown.find("ZRStapleLocation")->value, "TopLeft");
  }
  // A choice the panes do not offer (a forged form) is refused too.
  const PaneForm forged = form({{"MediaType", "Bogus"}}, {}, "de");
  EXPECT_EQ(forged.refused, std::vector<std::string>{
                                "Papiersorte: Bogus (Einrichtung) kann nicht gewählt werden."});
}

TEST_F(FamilyForm, SpeaksThePagesLanguage) {
  const PaneForm shown = form({{"MediaType", "Transparency"}}, {}, "de");
  ASSERT_EQ(shown.error, "");
  EXPECT_EQ(shown.panes[0].title, "Einrichtung");
  EXPECT_EQ(shown.find("ZRStapleLocation")->cause,
            "Ausgeschlossen durch Papiersorte: Folie (Einrichtung)");
}

// Pages in German and French made at the same time on two threads each get their own words,
// and a third thread sees the locale variables of the process environment as they were: the
// environment is every thread's (libcups' own choice of language, PAPPL's, a job's), so a page
// never sets it.
TEST_F(FamilyForm, PagesInTwoLanguagesAtOnceLeaveTheEnvironmentAlone) {
  auto value = [](const char* name) {
    const char* set = getenv(name);
    return std::string(set != nullptr ? set : "(unset)");
  };
  const std::string lcAll = value("LC_ALL"), language = value("LANGUAGE");
  std::atomic<int> rendering{2};
  std::atomic<bool> changed{false};
  std::thread watcher([&] {
    while (rendering.load() > 0)
      if (value("LC_ALL") != lcAll || value("LANGUAGE") != language) changed = true;
  });
  const struct {
    const char* language;
    const char* title;
    const char* cause;
  } pages[] = {
      {"de", "Einrichtung", "Ausgeschlossen durch Papiersorte: Folie (Einrichtung)"},
      {"fr", "Configuration", "Exclu par Type de papier: Transparent (Configuration)"},
  };
  constexpr int kRounds = 25;
  std::vector<std::string> wrong[2];
  std::vector<std::thread> renderers;
  for (int p = 0; p < 2; ++p)
    renderers.emplace_back([&, p] {
      for (int round = 0; round < kRounds; ++round) {
        const PaneForm shown = form({{"MediaType", "Transparency"}}, {}, pages[p].language);
        const FormControl* staple = shown.find("ZRStapleLocation");
        const std::string words = (shown.panes.empty() ? shown.error : shown.panes[0].title) +
                                  " / " + (staple != nullptr ? staple->cause : "(no staple)");
        if (words != std::string(pages[p].title) + " / " + pages[p].cause)
          wrong[p].push_back(words);
      }
      --rendering;
    });
  for (std::thread& renderer : renderers) renderer.join();
  watcher.join();
  for (int p = 0; p < 2; ++p) EXPECT_EQ(wrong[p], std::vector<std::string>{}) << pages[p].language;
  EXPECT_FALSE(changed.load()) << "LC_ALL or LANGUAGE changed while the pages were made";
  EXPECT_EQ(value("LC_ALL"), lcAll);
  EXPECT_EQ(value("LANGUAGE"), language);
}

TEST_F(FamilyForm, WithoutAFinisherNoStapleIsSupported) {
  ppd_file_t* ppd = ppdOpenFile(WQ_FAMILY_PPD);
  ASSERT_NE(ppd, nullptr);
  const PrinterModel model = mapPrinterModel(ppd, WQ_FAMILY_PPD, nullptr);
  ppdClose(ppd);
  auto staples = [](const PrinterModel& m) {
    return std::count_if(m.finishings.begin(), m.finishings.end(),
                         [](const Finishing& f) { return f.keyword.compare(0, 6, "staple") == 0; });
  };
  const PaneForm without = form({}, installedOptions(model, {{"OptFinisher", "None"}}));
  ASSERT_EQ(without.error, "");
  const FormControl* staple = without.find("ZRStapleLocation");
  ASSERT_NE(staple, nullptr);
  EXPECT_TRUE(staple->byInstalled);
  EXPECT_EQ(staples(supportedModel(model, without)), 0);

  const PaneForm with = form({}, installedOptions(model, {{"OptFinisher", "Staple"}}));
  EXPECT_GT(staples(supportedModel(model, with)), 0);
  EXPECT_EQ(staples(supportedModel(model, with)), staples(model));
  ASSERT_NE(item(*with.find("ZRFoldType"), "Half"), nullptr);
  EXPECT_FALSE(item(*with.find("ZRFoldType"), "Half")->enabled);  // a booklet finisher's
}

}  // namespace
}  // namespace wqapp
