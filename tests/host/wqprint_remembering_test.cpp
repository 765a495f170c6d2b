// The remembering rule end to end, on the fake pane: only printing, --forget, --remember and
// "save" in a terminal session write the remembered settings file; looking at the panes in any
// way writes nothing; a settings file named with --settings is written by every run that changed
// something; offline runs remember under an identifier no scheduler queue can have.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host_test_support.h"

namespace wqtest {
namespace {

using nlohmann::json;

std::string contentsOf(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class WqprintRemembering : public FakePaneTest {
 protected:
  // A run on the fake pane with the remembered (default) settings file.
  ProgramResult runRemembered(std::vector<std::string> args, const std::string& input = "") {
    std::vector<std::string> all = {"--ppd", ppd_, "--plugins", WQ_FAKE_PLUGIN_DIR};
    all.insert(all.end(), args.begin(), args.end());
    return runWqprint(dir_, all, input);
  }
  std::string rememberedPath() const { return dir_.path() + "/config/wqseries/settings.plist"; }
  bool remembered() const { return std::filesystem::exists(rememberedPath()); }
};

struct LookingRun {
  const char* name;
  std::vector<std::string> args;
};

// Every way of only looking, with a pick on the command line: nothing is remembered.
TEST_F(WqprintRemembering, LookingWithAPickWritesNothing) {
  const std::string job = dir_.write("job.ps", "%!PS\nshowpage\n");
  const std::vector<LookingRun> runs = {
      {"text view", {}},
      {"json", {"--json"}},
      {"print", {"--print"}},
      {"explain", {"--explain", "MediaType"}},
      {"render", {"--render", dir_.path() + "/pictures"}},
      {"dry run", {"--dry-run", job}},
      {"save preset", {"--save-preset", "Glossy"}},
  };
  for (const LookingRun& look : runs) {
    std::vector<std::string> args = {"--set", "MediaType=Glossy"};
    args.insert(args.end(), look.args.begin(), look.args.end());
    const ProgramResult result = runRemembered(args);
    EXPECT_EQ(result.status, 0) << look.name << ": " << result.err;
    EXPECT_FALSE(remembered()) << look.name << " wrote the remembered settings";
  }
  // Saving a preset is an action: one line says what it did, and nothing else is shown.
  const ProgramResult saved = runRemembered({"--save-preset", "Plain"});
  EXPECT_EQ(saved.out, "");
  EXPECT_EQ(saved.err, "wqprint: preset \"Plain\" saved for queue \"#offline\"\n");
  // The preset alone was written, beside where the settings would be.
  EXPECT_TRUE(std::filesystem::exists(dir_.path() + "/config/wqseries/presets.plist"));
  // A later look shows the PPD's default again.
  const json document = parseJson(runRemembered({"--json"}).out);
  EXPECT_EQ(document["panes"][0]["controls"]["fakeMediaPopUp"]["selectedTitle"], "Plain Paper");
}

TEST_F(WqprintRemembering, RememberAndForgetWriteUnderTheOfflineIdentifier) {
  ProgramResult result = runRemembered({"--set", "MediaType=Glossy", "--remember", "--json"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(parseJson(result.out)["queue"], "#offline");
  ASSERT_TRUE(remembered());
  EXPECT_NE(contentsOf(rememberedPath()).find("<key>#offline</key>"), std::string::npos);
  EXPECT_EQ(contentsOf(rememberedPath()).find("<key>Office</key>"), std::string::npos);
  // The choice comes back offline, but not for a queue named Office.
  EXPECT_EQ(
      parseJson(
          runRemembered({"--json"}).out)["panes"][0]["controls"]["fakeMediaPopUp"]["selectedTitle"],
      "Glossy Paper");
  EXPECT_EQ(parseJson(runRemembered({"--queue", "Office", "--json"})
                          .out)["panes"][0]["controls"]["fakeMediaPopUp"]["selectedTitle"],
            "Plain Paper");
  // --forget writes: the default is back next time.
  result = runRemembered({"--forget"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(
      parseJson(
          runRemembered({"--json"}).out)["panes"][0]["controls"]["fakeMediaPopUp"]["selectedTitle"],
      "Plain Paper");
}

// A file the user names keeps its meaning: written at the end of a run that changed something.
TEST_F(WqprintRemembering, ANamedSettingsFileIsWrittenByEveryRunThatChangedSomething) {
  ASSERT_EQ(run({"--set", "MediaType=Glossy", "--json"}).status, 0);
  EXPECT_NE(contentsOf(settings_).find("Glossy"), std::string::npos);
  EXPECT_FALSE(remembered());
}

struct SessionCase {
  const char* name;
  const char* input;
  bool remembered;
  const char* says;  // a line the session prints, or ""
};

TEST_F(WqprintRemembering, TheTerminalSessionRemembersOnlyWhenToldAndWarnsOnce) {
  const char* warning =
      "note: 1 choice(s) not remembered yet: type save to keep them, or quit again to leave "
      "without them";
  const std::vector<SessionCase> cases = {
      {"quit twice", "set MediaType Glossy\nquit\nquit\n", false, warning},
      {"end of input twice", "set MediaType Glossy\n", false, warning},
      {"save then quit", "set MediaType Glossy\nsave\nquit\n", true,
       "ok: the choices are remembered"},
      {"nothing changed", "show\nquit\n", false, ""},
  };
  for (const SessionCase& session : cases) {
    std::filesystem::remove(rememberedPath());
    const ProgramResult result = runRemembered({"-i"}, session.input);
    EXPECT_EQ(result.status, 0) << session.name << ": " << result.err;
    EXPECT_EQ(remembered(), session.remembered) << session.name;
    if (*session.says != '\0')
      EXPECT_NE(result.out.find(session.says), std::string::npos) << session.name << result.out;
    else
      EXPECT_EQ(result.out.find("note:"), std::string::npos) << session.name << result.out;
  }
  // The warning comes once: the first quit stays, the second leaves.
  const ProgramResult result = runRemembered({"-i"}, "set MediaType Glossy\nquit\nshow\nquit\n");
  EXPECT_NE(result.out.find("1. Fake"), result.out.rfind("1. Fake")) << result.out;
}

}  // namespace
}  // namespace wqtest
