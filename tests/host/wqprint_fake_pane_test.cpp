// wqprint end to end with the fake pane bundle: the JSON document, picks through --set and
// their refusals, options changed elsewhere, printing, text output, settings persistence and
// bad input.
#include <gtest/gtest.h>

#include <filesystem>

#include "host_test_support.h"

namespace wqtest {
namespace {

using nlohmann::json;

// Runs wqprint with a fake pane bundle and compares exit status, both output streams and the
// settings file with fixed expectations. The tests use the helpers inherited from FakePaneTest and
// call runWqprint() directly when they need the whole command line to themselves. A run may save
// settings that the next run in the same test reads, so several tests are pairs of runs whose
// order matters. control() looks up one control of the first pane in a parsed document.
class WqprintFakePane : public FakePaneTest {
 protected:
  // Returns a reference into document, so the document must be kept in a variable; passing the
  // result of runJson() directly would leave the reference dangling. The outlet must exist,
  // because nlohmann's const operator[] does not handle a missing key.
  static const json& control(const json& document, const char* outlet) {
    return document["panes"][0]["controls"][outlet];
  }
};

TEST_F(WqprintFakePane, JsonDocumentHasTheDocumentedShape) {
  json document = runJson({});
  EXPECT_EQ(document["queue"], "#offline");
  // Stops here if the count is wrong, since the lines below index the first pane.
  ASSERT_EQ(document["panes"].size(), 1u);
  const json& pane = document["panes"][0];
  EXPECT_EQ(pane["title"], "Fake");
  EXPECT_EQ(pane["kind"], "com.wqseries.print.pde.WQSeries.Fake");
  EXPECT_EQ(pane["view"]["width"], 320);
  EXPECT_EQ(pane["view"]["height"], 200);
  // Checks for at least one drawing and leaves the exact number open.
  EXPECT_GE(pane["view"]["displayCount"].get<int>(), 1);
  EXPECT_EQ(pane["supportedKeys"], json({"FakeCollate", "MediaType", "FakeTray"}));
  EXPECT_EQ(pane["summary"]["order"], json({"Collate", "Media Type"}));
  EXPECT_EQ(pane["summary"]["values"]["Media Type"], "Plain Paper");

  const json& box = control(document, "fakeCollateCheckBox");
  EXPECT_EQ(box["class"], "checkbox");
  EXPECT_EQ(box["frame"], json({20, 160, 200, 20}));
  EXPECT_EQ(box["hidden"], false);
  EXPECT_EQ(box["enabled"], true);
  EXPECT_EQ(box["title"], "Collate");
  EXPECT_EQ(box["state"], 0);
  EXPECT_EQ(box["ppdKey"], "FakeCollate");

  const json& media = control(document, "fakeMediaPopUp");
  EXPECT_EQ(media["class"], "popup");
  EXPECT_EQ(media["selected"], 0);
  ASSERT_EQ(media["items"].size(), 3u);
  // Compares the whole item, so an enabled item with an extra key would fail here too.
  EXPECT_EQ(media["items"][1],
            json({{"title", "Glossy Paper"}, {"represented", "Glossy"}, {"enabled", true}}));
  const json& label = control(document, "fakeMediaStaticText");
  EXPECT_EQ(label["class"], "label");
  EXPECT_EQ(label["string"], "Media Type:");
  EXPECT_EQ(label["textColor"], "black");
  // A hidden control stays in the JSON with its flag set, whereas the text view leaves it out.
  EXPECT_EQ(control(document, "fakeHiddenPopUp")["hidden"], true);

  // The pane stored a value for every shown control at once; nothing is copied to the top
  // level before printing.
  EXPECT_EQ(document["printSettings"],
            json({{"WQSeries",
                   {{"#offline",
                     {{"FakeCollate", "False"}, {"FakeTray", "Auto"}, {"MediaType", "Plain"}}}}}}));
  EXPECT_TRUE(document["log"].is_array());
}

TEST_F(WqprintFakePane, SetPicksLikeAClickAndTheChoiceIsRemembered) {
  json document = runJson({"--set", "MediaType=Glossy", "--set", "FakeCollate=True"});
  // The selection is an index into the pop-up's items: 0 is Plain and 1 is Glossy.
  EXPECT_EQ(control(document, "fakeMediaPopUp")["selected"], 1);
  EXPECT_EQ(control(document, "fakeCollateCheckBox")["state"], 1);
  // The constraint the pick brought in shows: Tray2 is disabled now.
  EXPECT_EQ(control(document, "fakeTrayPopUp")["items"][2]["enabled"], false);
  // willShow came before the picks and before the dump.
  EXPECT_EQ(control(document, "fakeShowCountStaticText")["string"], "willShow 3");
  // Each pick fires the control's action once, so two --set options give exactly two lines. A pick
  // that changed the value without the action would be missed by the pane and would show up here.
  EXPECT_EQ(document["log"], json({"[Fake]FakeAction", "[Fake]FakeAction"}));

  // The next run starts from what was saved.
  json again = runJson({});
  // This run has no --set, so index 1 can come just from the settings file the first run wrote.
  EXPECT_EQ(control(again, "fakeMediaPopUp")["selected"], 1);
  EXPECT_EQ(again["printSettings"]["WQSeries"]["#offline"]["FakeCollate"], "True");
}

// A refusal undoes the whole run: where a valid pick comes before the refused one, the valid pick
// is not saved either.
TEST_F(WqprintFakePane, RefusedPicksFailAndStoreNothing) {
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  };
  // The two tray cases differ. FakeCollate=True disables the single item Tray2, so the message
  // names the choice; Transparency disables the whole pop-up, so the message names just the
  // option.
  const Case cases[] = {
      {{"--set", "NoSuchKey=X"}, "no pane shows the option NoSuchKey"},
      {{"--set", "FakeHidden=Nothing"}, "FakeHidden is not shown for this printer"},
      {{"--set", "MediaType=Bogus"}, "MediaType has no choice \"Bogus\" (offered: Plain, Glossy"},
      {{"--set", "FakeCollate=Maybe"}, "its choices are True and False"},
      {{"--set", "FakeCollate=True", "--set", "FakeTray=Tray2"}, "FakeTray=Tray2 is disabled"},
      {{"--set", "MediaType=Transparency", "--set", "FakeTray=Tray1"}, "FakeTray is disabled"},
      // An option changed elsewhere must be one the PPD offers, even when a pane lists the key.
      {{"--set", "MediaType=Glossy", "--changed", "MediaType=Bogus"},
       "--changed MediaType=Bogus refused: MediaType has no choice \"Bogus\" (offered: Plain, "
       "Glossy, Transparency)"},
      {{"--changed", "FakeTray=Tray2"}, "--changed FakeTray=Tray2 refused: the PPD has no option"},
      {{"--changed", "Unlisted=X"}, "--changed Unlisted=X refused: the PPD has no option Unlisted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    ProgramResult result = run(c.args);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
    // Standard output stays empty, so a caller reading it cannot take a refused run for a result.
    EXPECT_TRUE(result.out.empty());
    // The file does not exist before the loop, and each case must leave it that way; a single case
    // that saved would make the ones after it fail as well.
    EXPECT_FALSE(fileExists(settings_)) << "a refused pick must not write the settings";
  }
}

TEST_F(WqprintFakePane, ChangedOptionsReachThePanesThatListThem) {
  json document = runJson({"--changed", "MediaType=Glossy"});
  EXPECT_EQ(control(document, "fakeMediaPopUp")["selected"], 1);
  // The pane is told of the change under its own notification, not through the action that a --set
  // pick fires.
  EXPECT_EQ(document["log"][0], "[Fake]PPDOptionKeyValueDidChange MediaType=Glossy");

  // A key no pane lists is only marked in the PPD, and the warning says so.
  ProgramResult result = run({"--changed", "PageSize=Letter"});
  // A key that no pane lists gives a warning, not a failure, as long as the PPD offers the choice.
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.err.find("warning: no pane lists PageSize, so none was told; PageSize=Letter "
                            "is marked in the PPD"),
            std::string::npos)
      << result.err;
}

TEST_F(WqprintFakePane, PrintShowsTheTopLevelJobOptionsSorted) {
  ProgramResult result = run({"--set", "MediaType=Glossy", "--print"});
  ASSERT_EQ(result.status, 0) << result.err;
  // The job carries a value for every shown control, not just for the one picked, and the lines
  // are sorted by key.
  EXPECT_EQ(result.out, "FakeCollate=False\nFakeTray=Auto\nMediaType=Glossy\n");
  // The job-time copies are not remembered: a later job on another queue must not get them.
  json next = runJson({"--queue", "Annex"});
  // Checks the saved file through another queue: the top-level copy made for printing is gone, and
  // just the values filed under each queue remain.
  EXPECT_FALSE(next["printSettings"].contains("MediaType")) << next["printSettings"];
  EXPECT_EQ(next["printSettings"]["WQSeries"]["#offline"]["MediaType"], "Glossy");
  // The new queue starts from the PPD's default and does not inherit Glossy from "#offline".
  EXPECT_EQ(next["printSettings"]["WQSeries"]["Annex"]["MediaType"], "Plain");
}

TEST_F(WqprintFakePane, TextRenderingShowsShownControlsAndMarksDisabledOnes) {
  ProgramResult result = run({"--set", "FakeCollate=True"});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string& text = result.out;
  EXPECT_NE(text.find("+- Fake -"), std::string::npos) << text;
  EXPECT_NE(text.find("[x] Collate"), std::string::npos) << text;
  EXPECT_NE(text.find("Media Type: [Plain Paper v]"), std::string::npos) << text;
  // FakeCollate=True rules out Tray2 alone, so the mark follows that item and not the pop-up.
  EXPECT_NE(text.find("Tray2 <Tray2> (disabled)"), std::string::npos) << text;
  EXPECT_EQ(text.find("Nothing"), std::string::npos) << "hidden controls are not shown";

  // The star marks the current choice, and the raw choice follows its label in angle brackets, in
  // the form that --set expects.
  EXPECT_NE(text.find("    FakeCollate: Off <False>, *On <True>"), std::string::npos) << text;

  // A disabled pop-up is marked once, after it, though its label is greyed too; none of its
  // items can be picked.
  result = run({"--set", "MediaType=Transparency"});
  // The closing bracket of the pop-up comes before the mark, so this text shows that the mark
  // belongs to the control and not to its label.
  EXPECT_NE(result.out.find("Tray: [Auto v] (disabled)"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("*Auto <Auto> (disabled)"), std::string::npos) << result.out;
}

// Two kinds of failure have their own exit status: 1 when a file or folder cannot be used, 2 when
// the command line itself is wrong.
TEST_F(WqprintFakePane, BadInputIsRefusedClearly) {
  const std::string garbage = dir_.write("garbage.plist", "<plist><dict><key>unterminated");
  const std::string notPPD = dir_.write("not.ppd", "hello\n");
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  // The cases with status 2 pass no --plugins, so a faulty command line is reported without a
  // plugin folder being named. In the case that ends with "--set", the value is missing because no
  // argument follows.
  const Case cases[] = {
      {{"--ppd", dir_.path() + "/missing.ppd", "--plugins", WQ_FAKE_PLUGIN_DIR},
       1,
       "cannot open PPD file"},
      {{"--ppd", notPPD, "--plugins", WQ_FAKE_PLUGIN_DIR}, 1, "is not a valid PPD file"},
      {{"--ppd", ppd_, "--plugins", WQ_FAKE_PLUGIN_DIR, "--settings", garbage}, 1, "is damaged"},
      {{"--ppd", ppd_, "--plugins", dir_.path()}, 1, "no pane bundles found"},
      {{"--ppd", ppd_, "--set", "NoEquals"}, 2, "--set expects KEY=CHOICE"},
      {{"--ppd", ppd_, "--set"}, 2, "--set needs a value"},
      {{"--ppd", ppd_, "--bogus"}, 2, "unknown option \"--bogus\""},
      {{"--ppd", ppd_, "--duplex", "4"}, 2, "--duplex expects 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Called directly because the cases supply their own --ppd, --plugins and --settings.
    ProgramResult result = runWqprint(dir_, c.args);
    EXPECT_EQ(result.status, c.status);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
  // The damaged explicit file is left exactly as it was.
  EXPECT_EQ(readFile(garbage), "<plist><dict><key>unterminated");
}

TEST_F(WqprintFakePane, RememberedSettingsLiveInTheConfigFolder) {
  // The place used when no --settings is given; here it lies inside the test's folder, so the
  // user's real settings are not touched.
  const std::string remembered = dir_.path() + "/config/wqseries/settings.plist";
  std::vector<std::string> base = {"--ppd", ppd_, "--plugins", WQ_FAKE_PLUGIN_DIR};
  std::vector<std::string> pick = base;
  pick.insert(pick.end(), {"--remember", "--set", "MediaType=Glossy"});
  ASSERT_EQ(runWqprint(dir_, pick).status, 0);
  // Confirms where the pick was saved before the same file is overwritten with damaged text below.
  EXPECT_NE(readFile(remembered).find("Glossy"), std::string::npos);

  // A damaged remembered file is set aside, reported and replaced by empty settings.
  dir_.write("config/wqseries/settings.plist", "not a property list");
  std::vector<std::string> show = base;
  show.push_back("--json");
  ProgramResult result = runWqprint(dir_, show);
  // A damaged remembered file does not stop the run, whereas a damaged file named with --settings
  // ends it with status 1 and is left in place.
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.err.find("is damaged"), std::string::npos);
  // Index 0 is Plain: the Glossy saved earlier is gone, because the run started from empty
  // settings.
  EXPECT_EQ(parseJson(result.out)["panes"][0]["controls"]["fakeMediaPopUp"]["selected"], 0);
  // The end of the kept file's name is not fixed, so files are matched by their prefix; rfind with
  // position 0 succeeds just at the start of the name. Exactly one copy must exist, with the
  // damaged text unchanged so that the user can still recover it.
  int keptAside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path() + "/config/wqseries"))
    if (entry.path().filename().string().rfind("settings.plist.damaged-", 0) == 0) {
      ++keptAside;
      EXPECT_EQ(readFile(entry.path().string()), "not a property list");
    }
  EXPECT_EQ(keptAside, 1);
}

}  // namespace
}  // namespace wqtest
