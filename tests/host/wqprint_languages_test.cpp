// wqprint in the user's language: the family PPD's panes in German, French and English (titles,
// labels, item texts, summaries), the language chosen from LANGUAGE and LANG, a string only the
// development region has, and no picture cutting a text short in any language.
#include <gtest/gtest.h>

#include "host_test_support.h"
#include "picture_rendering.h"

namespace wqtest {
namespace {

using nlohmann::json;
using Language = std::map<std::string, std::string>;

// What a few controls of the family PPD's panes show in one language.
struct Shown {
  std::vector<std::string> titles;
  std::string collate;     // the Setup check box
  std::string punchHoles;  // the Finishing label, with its colon
  std::string staple;      // the Finishing pop-up's second item
  std::string jogSummary;  // the Finishing summary's first title, with its value
};
const Shown kGerman = {{"Einrichtung", "Endverarbeitung", "Bildlayout"},
                       "Sortieren",
                       "Anzahl der L\u00f6cher:",
                       "Oben links, 1 Klammer",
                       "Versetzte Ausgabe: Aus"};
const Shown kFrench = {{"Configuration", "Finition", "Disposition de l\u2019image"},
                       "Assembler les copies",
                       "Nombre de trous:",
                       "En haut \u00e0 gauche, 1 agrafe",
                       "Sortie d\u00e9cal\u00e9e: D\u00e9sactiv\u00e9"};
const Shown kEnglish = {{"Setup", "Finishing", "Image Layout"},
                        "Collate",
                        "Punch Holes:",
                        "Top Left, 1 Staple",
                        "Offset Output: Off"};

struct Expected {
  const char* name;
  Language env;
  const Shown& shown;
};
const Expected kLanguages[] = {
    {"German", {{"LANG", "de_DE.UTF-8"}}, kGerman},
    {"French", {{"LANG", "fr_FR.UTF-8"}}, kFrench},
    {"LANGUAGE before LANG", {{"LANGUAGE", "fr:de"}, {"LANG", "de_DE.UTF-8"}}, kFrench},
    {"the C locale, LANGUAGE ignored", {{"LANGUAGE", "fr:de"}, {"LANG", "C"}}, kEnglish},
    {"an unknown language", {{"LANG", "ja_JP.UTF-8"}}, kEnglish},
};

class WqprintLanguages : public ::testing::Test {
 protected:
  json runJson(const Language& language, const std::string& ppd, const std::string& plugins) {
    ProgramResult result = runWqprint(dir_,
                                      {"--ppd", ppd, "--plugins", plugins, "--settings",
                                       dir_.path() + "/settings.plist", "--json"},
                                      "", language);
    EXPECT_EQ(result.status, 0) << result.err;
    json document = parseJson(result.out);
    EXPECT_FALSE(document.is_discarded()) << result.out;
    return document;
  }
  TempDir dir_;
};

#if defined(WQ_HAVE_SetupPane) && defined(WQ_HAVE_FinishingPane) && defined(WQ_HAVE_ImageLayoutPane)

TEST_F(WqprintLanguages, TheFamilyPanesSpeakTheUsersLanguage) {
  for (const Expected& e : kLanguages) {
    SCOPED_TRACE(e.name);
    json document = runJson(e.env, WQ_FAMILY_PPD, WQ_REAL_PLUGIN_DIR);
    ASSERT_EQ(document["panes"].size(), 3u);
    std::vector<std::string> titles;
    for (const json& pane : document["panes"]) titles.push_back(pane["title"]);
    const Shown& shown = e.shown;
    EXPECT_EQ(titles, shown.titles);
    const json& setup = document["panes"][0];
    const json& finishing = document["panes"][1];
    EXPECT_EQ(setup["controls"]["qvCollateCheckBox"]["title"], shown.collate);
    EXPECT_EQ(finishing["controls"]["zrPunchHolesStaticText"]["string"], shown.punchHoles);
    EXPECT_EQ(finishing["controls"]["zrStapleLocationPopUp"]["items"][1]["title"], shown.staple);
    const json& summary = finishing["summary"];
    ASSERT_FALSE(summary["order"].empty());
    const std::string first = summary["order"][0];
    EXPECT_EQ(first + ": " + summary["values"][first].get<std::string>(), shown.jogSummary);
    // The stored choices are keywords, the same in every language.
    EXPECT_EQ(document["printSettings"]["WQSeries"]["#offline"]["Jog"], "None");
  }
}

// Every text a pane shows fits the room its control gives it, in every language: the nibs'
// frames are made for the longest.
TEST_F(WqprintLanguages, NoPictureCutsATextShort) {
  for (const Expected& e : kLanguages) {
    SCOPED_TRACE(e.name);
    json document = runJson(e.env, WQ_FAMILY_PPD, WQ_REAL_PLUGIN_DIR);
    for (const json& pane : document["panes"])
      for (const auto& [outlet, control] : pane["controls"].items()) {
        if (!control["shown"].get<bool>()) continue;
        const std::string kind = control["class"];
        const double width = control["frame"][2];
        std::vector<std::string> texts;
        if (kind == "label") texts.push_back(control["string"]);
        if (kind == "checkbox") texts.push_back(control["title"]);
        if (kind == "popup")
          for (const json& item : control["items"]) texts.push_back(item["title"]);
        for (const std::string& text : texts)
          EXPECT_LE(wqhost::pictureTextOverflow(kind, width, text), 0)
              << outlet << " cuts \"" << text << "\" short";
      }
  }
  wqhost::releasePictureCaches();
}

// Picture files and the terminal's pane names stay the same in every language.
TEST_F(WqprintLanguages, PictureFilesAndPaneNamesStayTheSame) {
  const Language german = {{"LANG", "de_DE.UTF-8"}};
  const std::string pictures = dir_.path() + "/pictures";
  const std::vector<std::string> common = {"--ppd",      WQ_FAMILY_PPD,
                                           "--plugins",  WQ_REAL_PLUGIN_DIR,
                                           "--settings", dir_.path() + "/settings.plist"};
  std::vector<std::string> render = common;
  render.insert(render.end(), {"--render", pictures});
  ProgramResult result = runWqprint(dir_, render, "", german);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, pictures + "/1-Setup.png\n" + pictures + "/2-Finishing.png\n" + pictures +
                            "/3-ImageLayout.png\n");

  std::vector<std::string> session = common;
  session.push_back("-i");
  result = runWqprint(dir_, session, "show Finishing\nshow ImageLayout\nquit\n", german);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("2. Endverarbeitung"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("3. Bildlayout"), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("error: no pane"), std::string::npos) << result.out;
}

#endif

// A key the German table lacks comes from the development region's; the rest is German.
// The text view lists a check box's choices as a pop-up's, in the PPD's translation.
TEST_F(WqprintLanguages, TheTextViewShowsCheckBoxChoicesInTheUsersLanguage) {
  ProgramResult result = runWqprint(dir_,
                                    {"--ppd", WQ_FAMILY_PPD, "--plugins", WQ_REAL_PLUGIN_DIR,
                                     "--settings", dir_.path() + "/settings.plist"},
                                    "", {{"LANG", "de_DE.UTF-8"}});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("[ ] Sortieren"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("    QVCollate: *Aus <False>, Ein <True>"), std::string::npos)
      << result.out;
}

TEST_F(WqprintLanguages, AStringOnlyTheDevelopmentRegionHasIsShownInIt) {
  const std::string ppd = dir_.write("fake.ppd", fakePanePPD());
  struct Case {
    Language env;
    const char* title;
    const char* collate;
    const char* media;
  } cases[] = {
      {{{"LANG", "de_DE.UTF-8"}}, "Attrappe", "Sortieren", "Papiersorte:"},
      {{{"LANG", "C"}}, "Fake", "Collate", "Media Type:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    json document = runJson(c.env, ppd, WQ_FAKE_PLUGIN_DIR);
    ASSERT_EQ(document["panes"].size(), 1u);
    const json& pane = document["panes"][0];
    EXPECT_EQ(pane["title"], c.title);
    EXPECT_EQ(pane["controls"]["fakeCollateCheckBox"]["title"], c.collate);
    EXPECT_EQ(pane["controls"]["fakeMediaStaticText"]["string"], c.media);
    EXPECT_EQ(pane["controls"]["fakeTrayStaticText"]["string"], "Tray:");
    EXPECT_EQ(pane["summary"]["order"][0], c.collate);
  }
}

}  // namespace
}  // namespace wqtest
