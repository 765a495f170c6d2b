// wqprint end to end with the family's three real pane bundles (when the build has them): pane
// order, picks stored per queue, a constraint across panes refusing a pick, and the job options.
#include <gtest/gtest.h>

#include "host_test_support.h"

#if defined(WQ_HAVE_SetupPane) && defined(WQ_HAVE_FinishingPane) && defined(WQ_HAVE_ImageLayoutPane)

namespace wqtest {
namespace {

using nlohmann::json;

// A few options of each pane, and one constraint between a Setup and a Finishing option.
std::string realPanesPPD() {
  return fixturePPD(
      "*OpenUI *QVCollate/Collate: Boolean\n"
      "*DefaultQVCollate: False\n"
      "*QVCollate False/Off: \"\"\n"
      "*QVCollate True/On: \"\"\n"
      "*CloseUI: *QVCollate\n"
      "*OpenUI *MediaType/Paper Type: PickOne\n"
      "*DefaultMediaType: Plain\n"
      "*MediaType Plain/Plain Paper: \"\"\n"
      "*MediaType Transparency/Transparency: \"\"\n"
      "*CloseUI: *MediaType\n"
      "*OpenUI *Jog/Offset Output: PickOne\n"
      "*DefaultJog: None\n"
      "*Jog None/Off: \"\"\n"
      "*Jog Set/Offset Each Set: \"\"\n"
      "*Jog Job/Offset Each Job: \"\"\n"
      "*CloseUI: *Jog\n"
      "*OpenUI *ZRTonerSave/Toner Save: PickOne\n"
      "*DefaultZRTonerSave: Off\n"
      "*ZRTonerSave Off/Off: \"\"\n"
      "*ZRTonerSave On/On: \"\"\n"
      "*CloseUI: *ZRTonerSave\n"
      "*UIConstraints: *MediaType Transparency *Jog Set\n"
      "*UIConstraints: *Jog Set *MediaType Transparency\n"
      "*cupsIPPFinishings 14/jog-offset: \"*Jog Set\"\n");
}

class WqprintRealPanes : public ::testing::Test {
 protected:
  void SetUp() override { ppd_ = dir_.write("family.ppd", realPanesPPD()); }
  ProgramResult run(std::vector<std::string> args) {
    std::vector<std::string> all = {"--ppd",      ppd_,
                                    "--plugins",  WQ_REAL_PLUGIN_DIR,
                                    "--settings", dir_.path() + "/settings.plist"};
    all.insert(all.end(), args.begin(), args.end());
    return runWqprint(dir_, all);
  }
  TempDir dir_;
  std::string ppd_;
};

// An -o option of the PPD is checked as a pick would be, yet stays this job's alone.
TEST_F(WqprintRealPanes, JobOptionsOfThePPDAreCheckedLikePicks) {
  ProgramResult result = run({"--set", "Jog=Set", "-o", "MediaType=Transparency", "--print"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("-o MediaType=Transparency refused: MediaType=Transparency conflicts "
                            "with "),
            std::string::npos)
      << result.err;
  result = run({"-o", "MediaType=Cardboard", "--print"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("MediaType has no choice \"Cardboard\""), std::string::npos)
      << result.err;

  // --resolve moves the cause, reports the move, and the value goes to this job only.
  result = run({"--set", "Jog=Set", "-o", "MediaType=Transparency", "--resolve", "--print"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("MediaType=Transparency\n"), std::string::npos) << result.out;
  EXPECT_NE(result.err.find("Jog: "), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("(ruled out by "), std::string::npos) << result.err;
  const nlohmann::json after = parseJson(run({"--json"}).out);
  EXPECT_NE(after["printSettings"]["WQSeries"]["#offline"]["MediaType"], "Transparency");
}

// -o finishings and -o media-type are checked as the picks of the PPD choices they stand for.
TEST_F(WqprintRealPanes, IPPAttributesAreCheckedAsThePicksTheyStandFor) {
  const struct {
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {{"--set", "MediaType=Transparency", "-o", "finishings=14"},
       1,
       "-o finishings=14 refused: Jog=Set conflicts with Media Type: Transparency"},
      {{"--set", "MediaType=Transparency", "-o", "finishings=jog-offset"},
       1,
       "-o finishings=jog-offset refused: Jog=Set conflicts with"},
      {{"--set", "Jog=Set", "-o", "media-type=transparency"},
       1,
       "-o media-type=transparency refused: MediaType=Transparency conflicts with Offset Output"},
      {{"-o", "finishings=20"},
       1,
       "-o finishings=20 refused: this printer has no finishing 20 (staple-top-left)"},
      {{"-o", "media-type=cardstock"},
       1,
       "refused: this printer has no media type \"cardstock\" (offered: stationery, "
       "transparency)"},
      {{"--set", "MediaType=Transparency", "-o", "finishings=none"}, 0, nullptr},
      {{"-o", "media-type=transparency"}, 0, nullptr},
  };
  for (const auto& c : cases) {
    // Each case from the PPD's defaults: a run that prints remembers its picks.
    std::vector<std::string> args = {"--forget"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back("--print");
    const ProgramResult result = run(args);
    EXPECT_EQ(result.status, c.status) << c.args.back() << ": " << result.err;
    if (c.message != nullptr)
      EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    else
      EXPECT_EQ(result.err.find("neither an option"), std::string::npos) << result.err;
  }
  // --resolve moves the cause for the choice the attribute stands for; the job keeps the
  // attribute as given.
  const ProgramResult result = run({"--forget", "--set", "MediaType=Transparency", "-o",
                                    "finishings=14", "--resolve", "--print"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("finishings=14\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("MediaType=Plain\n"), std::string::npos) << result.out;
}

TEST_F(WqprintRealPanes, ShowsTheThreePanesInOrderWithTheirControls) {
  ProgramResult result = run({"--json"});
  ASSERT_EQ(result.status, 0) << result.err;
  json document = parseJson(result.out);
  ASSERT_EQ(document["panes"].size(), 3u) << result.out;
  EXPECT_EQ(document["panes"][0]["title"], "Setup");
  EXPECT_EQ(document["panes"][1]["title"], "Finishing");
  EXPECT_EQ(document["panes"][2]["title"], "Image Layout");
  const json& setup = document["panes"][0]["controls"];
  EXPECT_EQ(setup["qvCollateCheckBox"]["class"], "checkbox");
  EXPECT_EQ(setup["mediaTypePopUp"]["ppdKey"], "MediaType");
  EXPECT_EQ(setup["zrTandemPopUp"]["hidden"], true) << "not in this PPD";
  EXPECT_EQ(document["printSettings"]["WQSeries"]["#offline"]["Jog"], "None");
}

TEST_F(WqprintRealPanes, PicksReachTheJobAndConstraintsRefuseConflicts) {
  ProgramResult result = run({"--set", "MediaType=Transparency", "--set", "QVCollate=True", "--set",
                              "ZRTonerSave=On", "--print"});
  ASSERT_EQ(result.status, 0) << result.err;
  for (const char* line :
       {"MediaType=Transparency\n", "QVCollate=True\n", "ZRTonerSave=On\n", "Jog=None\n"})
    EXPECT_NE(result.out.find(line), std::string::npos) << result.out;

  // Transparency (now stored) rules out offsetting each set: the Finishing pane disables it.
  result = run({"--set", "Jog=Set"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("Jog=Set conflicts with Media Type: Transparency (Setup)"),
            std::string::npos)
      << result.err;
  result = run({"--set", "ZRTandem=On"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("ZRTandem is not shown"), std::string::npos) << result.err;
}

TEST_F(WqprintRealPanes, DuplexFromTheHostBringsItsConstraintsIn) {
  // The family PPD rules out two-sided printing on transparencies.
  ppd_ = WQ_FAMILY_PPD;
  ProgramResult result = run({"--duplex", "2", "--set", "MediaType=Transparency"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("MediaType=Transparency conflicts with 2-Sided Printing: Long-Edge "
                            "Binding (duplex setting)"),
            std::string::npos)
      << result.err;
  result = run({"--duplex", "1", "--set", "MediaType=Transparency", "--print"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("sides=one-sided\n"), std::string::npos) << result.out;
}

// An option no pane lists still reaches the panes' constraints through its mark in the PPD: a
// booklet finisher enables the Booklet pop-up, and the warning says the option was marked.
TEST_F(WqprintRealPanes, AChangeNoPaneListsIsMarkedForTheConstraints) {
  ppd_ = WQ_FAMILY_PPD;
  ProgramResult result = run({"--json"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(parseJson(result.out)["panes"][2]["controls"]["zrBookletPopUp"]["enabled"], false);

  result = run({"--changed", "OptFinisher=Booklet", "--json"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(parseJson(result.out)["panes"][2]["controls"]["zrBookletPopUp"]["enabled"], true);
  EXPECT_NE(result.err.find("no pane lists OptFinisher, so none was told; OptFinisher=Booklet is "
                            "marked in the PPD"),
            std::string::npos)
      << result.err;

  result = run({"--changed", "OptFinisher=Bookbinder"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("--changed OptFinisher=Bookbinder refused: OptFinisher has no choice"),
            std::string::npos)
      << result.err;
}

}  // namespace
}  // namespace wqtest

#endif
