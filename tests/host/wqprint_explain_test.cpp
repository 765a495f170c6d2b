// wqprint says what changed and why, with the three real panes: moves of choices the user did
// not make on standard error, in the terminal session and in the JSON document; refused picks
// naming their causes and panes; --explain and "why"; "ruledOutBy" in the JSON; --resolve;
// --installed; and a job that carries what each shown control shows.
#include <gtest/gtest.h>

#include "host_test_support.h"

#if defined(WQ_HAVE_SetupPane) && defined(WQ_HAVE_FinishingPane) && defined(WQ_HAVE_ImageLayoutPane)

namespace wqtest {
namespace {

using nlohmann::json;

// Starts wqprint as a separate program for each check and compares its exit status, standard
// output, standard error and JSON with expected text. run() puts the PPD, the plugin folder and a
// settings file in the test's temporary folder before the caller's arguments; runJson() builds on
// it and parses the output. The settings file outlives a single run, so a test often seeds a
// choice with a first run and then provokes a move or a refusal with a second. The order of runs
// inside a test therefore matters. A test may also replace the PPD before calling run().
class WqprintExplain : public ::testing::Test {
 protected:
  // The input text is what the -i sessions read as their commands; other runs leave it empty.
  ProgramResult run(std::vector<std::string> args, const std::string& input = "") {
    std::vector<std::string> all = {"--ppd",      ppd_,
                                    "--plugins",  WQ_REAL_PLUGIN_DIR,
                                    "--settings", dir_.path() + "/settings.plist"};
    all.insert(all.end(), args.begin(), args.end());
    return runWqprint(dir_, all, input);
  }
  // Uses EXPECT rather than ASSERT because gtest's ASSERT macros return without a value and so
  // cannot be used in a function that returns json. A failed run is recorded, its error text is
  // still handed out, and parsing goes ahead.
  json runJson(std::vector<std::string> args, std::string* err = nullptr) {
    args.push_back("--json");
    ProgramResult result = run(args);
    EXPECT_EQ(result.status, 0) << result.err;
    if (err != nullptr) *err = result.err;
    return parseJson(result.out);
  }
  static bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }

  // gtest builds a new fixture for each test, so every test begins in its own folder and no saved
  // choice crosses from one test to another.
  TempDir dir_;
  // Read at the moment run() is called, so a test that assigns its own PPD must do so before its
  // first run.
  std::string ppd_ = WQ_FAMILY_PPD;
};

// A cause as the JSON gives it: the raw key and choice, the text a user reads, and the title of
// the pane that holds the control.
const json kTransparencyCause = {{"key", "MediaType"},
                                 {"choice", "Transparency"},
                                 {"text", "Media Type: Transparency"},
                                 {"pane", "Setup"}};
// The pane is JSON null here, not an empty string, because Duplex is a cause that sits on no pane.
const json kLongEdgeCause = {{"key", "Duplex"},
                             {"choice", "DuplexNoTumble"},
                             {"text", "2-Sided Printing: Long-Edge Binding"},
                             {"pane", nullptr}};

TEST_F(WqprintExplain, AMoveTheUserDidNotMakeIsReportedEverywhere) {
  // Saves Transparency as the remembered choice. Without this run, --duplex 2 below would have
  // nothing to move.
  ASSERT_EQ(run({"--set", "MediaType=Transparency"}).status, 0);
  std::string err;
  json document = runJson({"--duplex", "2"}, &err);
  EXPECT_TRUE(has(err,
                  "wqprint: MediaType: Transparency -> Plain Paper (ruled out by 2-Sided "
                  "Printing: Long-Edge Binding)\n"))
      << err;
  // The JSON gives raw choices ("Plain") where standard error gives labels ("Plain Paper").
  // json::array is spelled out because braces around a single object may otherwise be read as that
  // object instead of a list of one.
  EXPECT_EQ(document["moves"], json::array({{{"key", "MediaType"},
                                             {"from", "Transparency"},
                                             {"to", "Plain"},
                                             {"causes", json::array({kLongEdgeCause})}}}));

  // The same in the terminal session, after the command that moved it; a pick is no move.
  ASSERT_EQ(run({"--duplex", "1", "--set", "MediaType=Transparency"}).status, 0);
  // The run before this one picks Transparency again, with --duplex 1 because long-edge binding
  // would refuse the pick. In the session "set" is the user's own change and "duplex 2" causes the
  // move, so one input covers both.
  ProgramResult session = run({"-i"}, "set ZRTonerSave On\nduplex 2\nquit\n");
  ASSERT_EQ(session.status, 0) << session.err;
  EXPECT_TRUE(has(session.out,
                  "ok: duplex 2\nmoved: MediaType: Transparency -> Plain Paper "
                  "(ruled out by 2-Sided Printing: Long-Edge Binding)\n"))
      << session.out;
  EXPECT_FALSE(has(session.out, "moved: ZRTonerSave")) << session.out;
}

// The place in parentheses depends on the cause: a pane title such as Finishing, or "duplex
// setting" or "installed option" when no pane holds it.
TEST_F(WqprintExplain, ARefusedPickNamesWhatRulesItOutAndWhereItIs) {
  // The cases share one settings file, so they depend on a refused run storing nothing. If the
  // first case saved TopLeft, the second would start with a staple already chosen.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--set", "ZRStapleLocation=TopLeft", "--set", "MediaType=Transparency"},
       "refused: MediaType=Transparency conflicts with Staple: Top Left, 1 Staple (Finishing)"},
      {{"--duplex", "2", "--set", "MediaType=Transparency"},
       "refused: MediaType=Transparency conflicts with 2-Sided Printing: Long-Edge Binding "
       "(duplex setting)"},
      {{"--installed", "OptFinisher=None", "--set", "ZRStapleLocation=TopLeft"},
       "refused: ZRStapleLocation=TopLeft conflicts with Finisher: Not Installed (installed "
       "option)"},
      {{"--installed", "OptFinisher=Staple", "--set", "ZRBooklet=Left"},
       "refused: ZRBooklet=Left conflicts with Finisher: Staple Finisher (installed option)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    ProgramResult result = run(c.args);
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(has(result.err, c.message)) << result.err;
  }
}

TEST_F(WqprintExplain, ExplainAndWhySayWhatRulesOutAControlOrAChoice) {
  ASSERT_EQ(run({"--set", "MediaType=Transparency"}).status, 0);
  // Five questions in one run give five lines in the order asked. Comparing the whole output also
  // checks that nothing else is printed there. ZRBooklet shows how two causes are joined: one on a
  // pane and one installed option, separated by a comma.
  ProgramResult result =
      run({"--explain", "ZRStapleLocation", "--explain", "Jog=Set", "--explain",
           "MediaType=Transparency", "--explain", "ZRBooklet", "--explain", "ZRPIFrontTray"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out,
            "ZRStapleLocation is ruled out by Media Type: Transparency (Setup)\n"
            "nothing rules out Jog=Set\n"
            "nothing rules out MediaType=Transparency\n"
            "ZRBooklet is ruled out by Media Type: Transparency (Setup), Finisher: Staple "
            "Finisher (installed option)\n"
            "ZRPIFrontTray is ruled out by Cover Inserter: Not Installed (installed option)\n");
  // A cause is named as its pane labels its control, in the user's language.
  const ProgramResult german =
      runWqprint(dir_,
                 {"--ppd", ppd_, "--plugins", WQ_REAL_PLUGIN_DIR, "--settings",
                  dir_.path() + "/settings.plist", "--explain", "ZRStapleLocation"},
                 "", {{"LANG", "de_DE.UTF-8"}});
  // This run calls runWqprint() directly because run() has no way to pass LANG. The labels and the
  // pane title are translated while the sentence around them stays English.
  EXPECT_EQ(german.out, "ZRStapleLocation is ruled out by Papiersorte: Folie (Einrichtung)\n")
      << german.err;
  // One unknown key and one known key with an unknown choice: both fail the run, unlike a valid
  // question whose answer is "nothing".
  for (const char* bad : {"NoSuchKey", "MediaType=Bogus"}) {
    SCOPED_TRACE(bad);
    ProgramResult refused = run({"--explain", bad});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(has(refused.err, std::string("--explain ") + bad + ": ")) << refused.err;
  }

  // The stored Transparency ruled out stapling in the runs above, but "duplex 2" moves the paper
  // away from it, so ZRStapleLocation is free by the time it is asked about. Duplex can be named
  // as a cause yet not asked about, and that error does not end the session or change its status.
  ProgramResult session =
      run({"-i"}, "duplex 2\nwhy MediaType Labels\nwhy ZRStapleLocation\nwhy Duplex\nquit\n");
  ASSERT_EQ(session.status, 0) << session.err;
  EXPECT_TRUE(has(session.out,
                  "MediaType=Labels is ruled out by 2-Sided Printing: Long-Edge Binding (duplex "
                  "setting)\nnothing rules out ZRStapleLocation\n"
                  "error: no pane shows the option Duplex\n"))
      << session.out;
}

TEST_F(WqprintExplain, EveryDisabledControlAndItemInTheJsonSaysWhatRulesItOut) {
  json document = runJson({"--set", "MediaType=Transparency"});
  // Panes are found by position: 0 is Setup and 1 is Finishing. A change in the order of the panes
  // would break these lookups.
  const json& finishing = document["panes"][1]["controls"];
  EXPECT_EQ(finishing["zrStapleLocationPopUp"]["enabled"], false);
  EXPECT_EQ(finishing["zrStapleLocationPopUp"]["ruledOutBy"], json::array({kTransparencyCause}));
  EXPECT_FALSE(finishing["jogPopUp"].contains("ruledOutBy")) << "enabled controls have none";
  // The user picked Transparency, so it is no move. The list is still present, and empty.
  EXPECT_EQ(document["moves"], json::array());

  // Assigning to document destroys the values that finishing refers to, so that reference must not
  // be used from here on; setup is bound afresh below.
  document = runJson({"--duplex", "2"});
  const json& setup = document["panes"][0]["controls"];
  ASSERT_TRUE(setup["mediaTypePopUp"]["enabled"].get<bool>());
  // Counts the disabled items so that the loop cannot pass on a menu where nothing is disabled.
  int disabled = 0;
  for (const json& item : setup["mediaTypePopUp"]["items"]) {
    SCOPED_TRACE(item["represented"].get<std::string>());
    // Checks both directions: an enabled item must lack the key, and a disabled one must have
    // exactly the one cause.
    if (item["enabled"].get<bool>()) {
      EXPECT_FALSE(item.contains("ruledOutBy"));
    } else {
      EXPECT_EQ(item["ruledOutBy"], json::array({kLongEdgeCause}));
      ++disabled;
    }
  }
  EXPECT_EQ(disabled, 3) << "transparencies, labels, envelopes";
}

// A pick that current choices rule out moves them with --resolve: to what the PPD's
// *cupsUIResolver names, else the cause's default, else its first enabled choice.
TEST_F(WqprintExplain, ResolveMovesEachCauseToAnAllowedChoiceAndReportsIt) {
  // Transparencies cannot be stapled at the top left; the staple's default is `def`.
  const auto options = [](const std::string& def) {
    // Builds a small PPD in which just the staple's default varies. The constraint is written from
    // both sides, Transparency against TopLeft and back, and None and Right2 stay free of it.
    return "*OpenUI *MediaType/Paper Type: PickOne\n*DefaultMediaType: Plain\n"
           "*MediaType Plain/Plain Paper: \"\"\n*MediaType Transparency/Transparency: \"\"\n"
           "*CloseUI: *MediaType\n"
           "*OpenUI *ZRStapleLocation/Staple: PickOne\n*DefaultZRStapleLocation: " +
           def +
           "\n*ZRStapleLocation None/Off: \"\"\n*ZRStapleLocation TopLeft/Top Left: \"\"\n"
           "*ZRStapleLocation Right2/Right Edge: \"\"\n*CloseUI: *ZRStapleLocation\n"
           "*UIConstraints: *MediaType Transparency *ZRStapleLocation TopLeft\n"
           "*UIConstraints: *ZRStapleLocation TopLeft *MediaType Transparency\n";
  };
  // The resolver names None while the default it is paired with below is Right2. A move to Off
  // therefore shows that the resolver was followed before the default.
  const std::string resolver =
      "*cupsUIConstraints film: \"*MediaType Transparency *ZRStapleLocation\"\n"
      "*cupsUIResolver film: \"*ZRStapleLocation None\"\n";
  // With default Right2 and no resolver the staple goes to Right Edge. With default TopLeft the
  // default is itself the conflicting choice, so the first enabled one, None with the label Off,
  // is taken.
  const struct {
    const char* name;
    std::string ppd;
    const char* move;  // the move reported
  } cases[] = {
      {"resolver", options("Right2") + resolver, "ZRStapleLocation: Top Left -> Off"},
      {"default", options("Right2"), "ZRStapleLocation: Top Left -> Right Edge"},
      {"first enabled", options("TopLeft"), "ZRStapleLocation: Top Left -> Off"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case keeps the staple left by one case out of the next.
    TempDir dir;
    ppd_ = dir.write("resolve.ppd", fixturePPD(c.ppd));
    const std::string settings = dir.path() + "/settings.plist";
    // Does the work of run() with this case's folder and settings file in place of the fixture's.
    const auto program = [&](std::vector<std::string> args) {
      std::vector<std::string> all = {"--ppd",      ppd_,    "--plugins", WQ_REAL_PLUGIN_DIR,
                                      "--settings", settings};
      all.insert(all.end(), args.begin(), args.end());
      return runWqprint(dir, all);
    };
    // Makes TopLeft the remembered choice, so that the next two runs meet the conflict.
    ASSERT_EQ(program({"--set", "ZRStapleLocation=TopLeft"}).status, 0);
    // This refusal must also leave TopLeft stored, or the run with --resolve would have no cause
    // to move.
    EXPECT_EQ(program({"--set", "MediaType=Transparency"}).status, 1) << "refused without it";
    // With --print the job options go to standard output and the moves to standard error, so each
    // can be checked on its own.
    ProgramResult result = program({"--resolve", "--set", "MediaType=Transparency", "--print"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(has(result.out, "MediaType=Transparency\n")) << result.out;
    EXPECT_TRUE(has(result.err, std::string("wqprint: ") + c.move)) << result.err;
  }
}

TEST_F(WqprintExplain, ResolveReportsACauseOnNoPaneAndNeverMovesAnInstalledOption) {
  // Duplex has no control to move, so the change has to show in the job itself, as
  // sides=one-sided, as well as in the report.
  ProgramResult result =
      run({"--duplex", "2", "--resolve", "--set", "MediaType=Transparency", "--print"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(has(result.out, "sides=one-sided\n")) << result.out;
  EXPECT_TRUE(has(result.err,
                  "wqprint: Duplex: Long-Edge Binding -> Off (ruled out by Media Type: "
                  "Transparency)\n"))
      << result.err;

  // The cause here is the installed finisher. --resolve does not change it to make room for the
  // staple, so the pick fails and the message says why.
  result =
      run({"--installed", "OptFinisher=None", "--resolve", "--set", "ZRStapleLocation=TopLeft"});
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(has(result.err, "(Finisher: Not Installed is what the printer has installed)"))
      << result.err;
}

TEST_F(WqprintExplain, InstalledOptionsAreReportedForWhatTheyChange) {
  // The staple is accepted and saved here, while the finisher is still present; the next run takes
  // the finisher away.
  ASSERT_EQ(run({"--set", "ZRStapleLocation=TopLeft"}).status, 0);
  std::string err;
  json document = runJson({"--installed", "OptFinisher=None"}, &err);
  EXPECT_TRUE(has(err,
                  "wqprint: ZRStapleLocation: Top Left, 1 Staple -> Off (ruled out by "
                  "Finisher: Not Installed)\n"))
      << err;
  // Stops the test unless there is exactly one move, because the lines below index the first
  // entry.
  ASSERT_EQ(document["moves"].size(), 1u);
  EXPECT_EQ(document["moves"][0]["causes"][0]["key"], "OptFinisher");
  EXPECT_EQ(document["moves"][0]["causes"][0]["pane"], nullptr);

  // A misspelled key, a choice the finisher lacks, and MediaType, which is an ordinary option and
  // not an installed one, so --installed refuses it even with a valid choice.
  for (const char* bad : {"OptFinishr=None", "OptFinisher=Nope", "MediaType=Plain"}) {
    SCOPED_TRACE(bad);
    ProgramResult result = run({"--installed", bad});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(has(result.err, std::string("--installed ") + bad + " refused")) << result.err;
  }
}

// A remembered value the PPD no longer offers, a value of the wrong type, an empty string: the
// job carries what the control shows, and the change is a move.
TEST_F(WqprintExplain, TheJobCarriesWhatEachShownControlShows) {
  // Replaces the PPD with one that offers just Plain and Thick paper, so the remembered Envelope
  // has no match.
  ppd_ = dir_.write("no-envelope.ppd",
                    fixturePPD("*OpenUI *MediaType/Paper Type: PickOne\n*DefaultMediaType: Plain\n"
                               "*MediaType Plain/Plain Paper: \"\"\n*MediaType Thick/Thick: \"\"\n"
                               "*CloseUI: *MediaType\n"
                               "*OpenUI *QVCollate/Collate: Boolean\n*DefaultQVCollate: False\n"
                               "*QVCollate False/Off: \"\"\n*QVCollate True/On: \"\"\n"
                               "*CloseUI: *QVCollate\n"
                               "*OpenUI *Jog/Offset Output: PickOne\n*DefaultJog: None\n"
                               "*Jog None/Off: \"\"\n*Jog Set/Each Set: \"\"\n*CloseUI: *Jog\n"));
  // Written under the name run() passes with --settings, and nested by WQSeries and then by the
  // queue "#offline", as the program stores its values itself.
  dir_.write("settings.plist",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
             "<key>WQSeries</key><dict><key>#offline</key><dict>"
             "<key>MediaType</key><string>Envelope</string>"
             "<key>QVCollate</key><date>2020-01-01T00:00:00Z</date>"
             "<key>Jog</key><string></string>"
             "</dict></dict></dict></plist>\n");
  // No pick is passed, so each change comes from reading the settings. The values fall back to the
  // PPD defaults: Plain, False and None.
  ProgramResult result = run({"--print"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(has(result.out, "MediaType=Plain\n")) << result.out;
  EXPECT_TRUE(has(result.out, "QVCollate=False\n")) << result.out;
  EXPECT_TRUE(has(result.out, "Jog=None\n")) << result.out;
  // The reason is "not offered" instead of a cause, since no other choice is in the way. The old
  // value appears raw because the PPD has no label for it; the new one appears as its label.
  for (const char* move :
       {"MediaType: Envelope -> Plain Paper (not offered)",
        "QVCollate: 2020-01-01T00:00:00Z -> Off (not offered)", "Jog: \"\" -> Off (not offered)"})
    EXPECT_TRUE(has(result.err, std::string("wqprint: ") + move)) << result.err;
}

}  // namespace
}  // namespace wqtest

#endif
