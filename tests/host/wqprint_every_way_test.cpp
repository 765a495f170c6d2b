// Every way to a choice is checked like a pick, on the family PPD: lp's own job options (sides,
// media, output-bin) and the PPD's keywords given with -o are refused with what rules them out,
// or with --resolve move it, each move reported; the PPD's own conflicting defaults are moved
// and reported; a preset restored on another queue brings the queue it was saved on.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "host_test_support.h"

#if defined(WQ_HAVE_SetupPane) && defined(WQ_HAVE_FinishingPane) && defined(WQ_HAVE_ImageLayoutPane)

namespace wqtest {
namespace {

using nlohmann::json;

class WqprintEveryWay : public ::testing::Test {
 protected:
  ProgramResult run(std::vector<std::string> args, const std::string& ppd = WQ_FAMILY_PPD) {
    std::vector<std::string> all = {"--ppd", ppd, "--plugins", WQ_REAL_PLUGIN_DIR};
    all.insert(all.end(), args.begin(), args.end());
    return runWqprint(dir_, all);
  }
  TempDir dir_;
};

TEST_F(WqprintEveryWay, JobOptionsAreCheckedLikePicksAndResolvedWithReportedMoves) {
  const std::vector<std::string> transparency = {"--set", "MediaType=Transparency"};
  const std::vector<std::string> booklet = {"--installed", "OptFinisher=Booklet", "--set",
                                            "ZRBooklet=Left"};
  struct Case {
    const char* option;
    std::vector<std::string> state;
    const char* refusal;  // what the refusal says
    const char* moved;    // the key --resolve moves
  };
  const std::vector<Case> cases = {
      {"sides=two-sided-long-edge", transparency,
       "-o sides=two-sided-long-edge refused: Duplex=DuplexNoTumble conflicts with Media Type: "
       "Transparency (Setup)",
       "MediaType"},
      {"sides=two-sided-short-edge", transparency, "conflicts with Media Type: Transparency",
       "MediaType"},
      {"Duplex=DuplexNoTumble", transparency,
       "-o Duplex=DuplexNoTumble refused: Duplex=DuplexNoTumble conflicts with Media Type: "
       "Transparency (Setup)",
       "MediaType"},
      {"media=A5", booklet, "-o media=A5 refused: PageSize=A5 conflicts with Booklet: Left Binding",
       "ZRBooklet"},
      {"PageSize=A5", booklet, "PageSize=A5 conflicts with Booklet: Left Binding", "ZRBooklet"},
      {"media=a4,bypass", booklet, "InputSlot=Bypass conflicts with Booklet: Left Binding",
       "ZRBooklet"},
      {"ZRStapleLocation=TopLeft", transparency,
       "ZRStapleLocation=TopLeft conflicts with Media Type: Transparency", "MediaType"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.state;
    args.insert(args.end(), {"-o", c.option, "--print"});
    const ProgramResult refused = run(args);
    EXPECT_EQ(refused.status, 1) << c.option << ": " << refused.out;
    EXPECT_NE(refused.err.find(c.refusal), std::string::npos) << c.option << ": " << refused.err;

    args = c.state;
    args.insert(args.end(), {"-o", c.option, "--resolve", "--json"});
    const ProgramResult resolved = run(args);
    ASSERT_EQ(resolved.status, 0) << c.option << ": " << resolved.err;
    const json moves = parseJson(resolved.out)["moves"];
    bool found = false;
    for (const json& move : moves) found = found || move["key"] == c.moved;
    EXPECT_TRUE(found) << c.option << ": " << moves;
    EXPECT_NE(resolved.err.find(std::string("wqprint: ") + c.moved + ": "), std::string::npos)
        << c.option << ": " << resolved.err;
  }
  // What nothing rules out passes, and the job carries it as given.
  const ProgramResult fine = run({"-o", "sides=two-sided-long-edge", "--print"});
  EXPECT_EQ(fine.status, 0) << fine.err;
  EXPECT_NE(fine.out.find("sides=two-sided-long-edge\n"), std::string::npos) << fine.out;
  EXPECT_EQ(fine.err, "");
}

TEST_F(WqprintEveryWay, DuplexAndPaperPickedWithSetSayWhereTheyAreSet) {
  const ProgramResult duplex = run({"--set", "Duplex=DuplexNoTumble"});
  EXPECT_EQ(duplex.status, 1);
  EXPECT_NE(duplex.err.find("(the duplex setting: use --duplex 1|2|3)"), std::string::npos)
      << duplex.err;
  const ProgramResult session = runWqprint(
      dir_, {"--ppd", WQ_FAMILY_PPD, "--plugins", WQ_REAL_PLUGIN_DIR, "-i"}, "set Duplex None\n");
  EXPECT_NE(session.out.find("(the duplex setting: use duplex 1|2|3)"), std::string::npos)
      << session.out;
}

// The PPD's own defaults that rule each other out: the panes keep one, and the move is said.
TEST_F(WqprintEveryWay, ThePpdsConflictingDefaultsAreMovedAndReported) {
  std::string text;
  {
    std::ifstream in(WQ_FAMILY_PPD);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"*DefaultMediaType: Plain", "*DefaultMediaType: Transparency"},
           {"*DefaultZRStapleLocation: None", "*DefaultZRStapleLocation: TopLeft"}}) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  }
  const std::string ppd = dir_.write("clashing.ppd", text);
  const ProgramResult result = run({"--json"}, ppd);
  ASSERT_EQ(result.status, 0) << result.err;
  const json moves = parseJson(result.out)["moves"];
  ASSERT_EQ(moves.size(), 1u) << moves;
  EXPECT_EQ(moves[0]["from"], "Transparency");
  EXPECT_EQ(moves[0]["causes"][0]["key"], "ZRStapleLocation");
  EXPECT_NE(result.err.find("wqprint: MediaType: Transparency -> Plain Paper (ruled out by"),
            std::string::npos)
      << result.err;
}

TEST_F(WqprintEveryWay, APresetRestoredOnAnotherQueueBringsTheQueueItWasSavedOn) {
  ASSERT_EQ(run({"--queue", "Office", "--set", "MediaType=Thick", "--set", "ZRTonerSave=On",
                 "--save-preset", "Thick"})
                .status,
            0);
  const ProgramResult restored = run({"--queue", "Annex", "--preset", "Thick", "--json"});
  ASSERT_EQ(restored.status, 0) << restored.err;
  const json document = parseJson(restored.out);
  EXPECT_EQ(document["printSettings"]["WQSeries"]["Annex"]["MediaType"], "Thick");
  EXPECT_EQ(document["printSettings"]["WQSeries"]["Annex"]["ZRTonerSave"], "On");
  EXPECT_EQ(document["printSettings"].count("WQSeriesPreset"), 0u);
  EXPECT_NE(restored.err.find("preset \"Thick\" was saved on queue \"Office\""), std::string::npos)
      << restored.err;
  // A preset whose choices rule each other out on this printer (saved where nothing did) is
  // restored with the panes' constraints moving one of them, and the move is said.
  const std::string free = dir_.write(
      "free.ppd", fixturePPD("*OpenUI *MediaType/Paper Type: PickOne\n*DefaultMediaType: Plain\n"
                             "*MediaType Plain/Plain Paper: \"\"\n"
                             "*MediaType Transparency/Transparency: \"\"\n*CloseUI: *MediaType\n"
                             "*OpenUI *ZRStapleLocation/Staple: PickOne\n"
                             "*DefaultZRStapleLocation: None\n*ZRStapleLocation None/Off: \"\"\n"
                             "*ZRStapleLocation TopLeft/Top Left: \"\"\n"
                             "*CloseUI: *ZRStapleLocation\n"));
  ASSERT_EQ(run({"--queue", "Lab", "--set", "MediaType=Transparency", "--set",
                 "ZRStapleLocation=TopLeft", "--save-preset", "Clash"},
                free)
                .status,
            0);
  const ProgramResult clash = run({"--queue", "Lab", "--preset", "Clash", "--json"});
  ASSERT_EQ(clash.status, 0) << clash.err;
  const json moves = parseJson(clash.out)["moves"];
  ASSERT_EQ(moves.size(), 1u) << moves << clash.err;
  EXPECT_FALSE(moves[0]["causes"].empty()) << moves;
  EXPECT_NE(clash.err.find("(ruled out by"), std::string::npos) << clash.err;
}

}  // namespace
}  // namespace wqtest

#endif
