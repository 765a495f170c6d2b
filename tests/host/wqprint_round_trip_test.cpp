// What wqprint shows can be picked back: the job options --print lists, fed back to the same
// printer (the keys a pane shows as --set, the rest as -o), succeed and change nothing, on the
// family PPD in a few states and on generated PPDs with random constraints; a pick of what a
// control shows succeeds even when the control is disabled; --explain and a pick agree.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "driver/ppd_generator.h"
#include "host_test_support.h"

#if defined(WQ_HAVE_SetupPane) && defined(WQ_HAVE_FinishingPane) && defined(WQ_HAVE_ImageLayoutPane)

namespace wqtest {
namespace {

using nlohmann::json;

class WqprintRoundTrip : public ::testing::Test {
 protected:
  ProgramResult run(const std::string& ppd, std::vector<std::string> args,
                    const std::string& input = "") {
    std::vector<std::string> all = {"--ppd", ppd, "--plugins", WQ_REAL_PLUGIN_DIR};
    all.insert(all.end(), args.begin(), args.end());
    return runWqprint(dir_, all, input);
  }
  // The keys of the controls the panes show.
  std::set<std::string> shownKeys(const std::string& ppd, const std::vector<std::string>& state) {
    std::vector<std::string> args = state;
    args.push_back("--json");
    const ProgramResult result = run(ppd, args);
    EXPECT_EQ(result.status, 0) << result.err;
    std::set<std::string> keys;
    const json document = parseJson(result.out);
    for (const json& pane : document["panes"])
      for (const json& control : pane["controls"])
        if (control.value("shown", false) && control.contains("ppdKey"))
          keys.insert(control["ppdKey"].get<std::string>());
    return keys;
  }
  // --print in `state`, then the same with every printed line fed back; both must agree.
  void roundTrip(const std::string& name, const std::string& ppd,
                 const std::vector<std::string>& state) {
    std::vector<std::string> args = state;
    args.push_back("--print");
    const ProgramResult printed = run(ppd, args);
    ASSERT_EQ(printed.status, 0) << name << ": " << printed.err;
    const std::set<std::string> shown = shownKeys(ppd, state);
    std::vector<std::string> again = state;
    std::istringstream lines(printed.out);
    for (std::string line; std::getline(lines, line);) {
      const std::string key = line.substr(0, line.find('='));
      again.insert(again.end(), {shown.count(key) != 0 ? "--set" : "-o", line});
    }
    again.push_back("--print");
    const ProgramResult fed = run(ppd, again);
    EXPECT_EQ(fed.status, 0) << name << ": " << fed.err;
    EXPECT_EQ(fed.out, printed.out) << name;
    EXPECT_EQ(fed.err, printed.err) << name << ": feeding back moved something";
  }

  TempDir dir_;
};

TEST_F(WqprintRoundTrip, PrintedOptionsFedBackSucceedAndChangeNothing) {
  const struct {
    const char* name;
    std::vector<std::string> state;
  } family[] = {
      {"defaults", {}},
      {"transparencies", {"--set", "MediaType=Transparency"}},
      {"stapled two-sided", {"--set", "ZRStapleLocation=TopLeft", "--duplex", "2"}},
      {"booklet finisher", {"--installed", "OptFinisher=Booklet", "--set", "ZRBooklet=Left"}},
  };
  for (const auto& state : family) roundTrip(state.name, WQ_FAMILY_PPD, state.state);
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    const wq::testing::GeneratedPpd generated = wq::testing::generatePpd(seed);
    const std::string path =
        dir_.write("generated-" + std::to_string(seed) + ".ppd", generated.text);
    roundTrip("generated PPD, seed " + std::to_string(seed), path, {});
  }
}

// A pick of the choice a disabled control shows is no change; --explain says nothing rules it
// out; a pick of another choice is refused with the causes --explain names.
TEST_F(WqprintRoundTrip, APickOfWhatAControlShowsSucceedsAndExplainAgreesWithRefusals) {
  const std::vector<std::string> transparency = {"--set", "MediaType=Transparency"};
  struct Case {
    const char* name;
    std::vector<std::string> state;
    const char* key;
    const char* choice;
  };
  const std::vector<Case> cases = {
      {"staple shown under transparencies", transparency, "ZRStapleLocation", "None"},
      {"booklet shown on the defaults", {}, "ZRBooklet", "None"},
      {"staple picked under transparencies", transparency, "ZRStapleLocation", "TopLeft"},
      {"booklet picked on the defaults", {}, "ZRBooklet", "Left"},
  };
  for (const Case& c : cases) {
    const std::string pick = std::string(c.key) + "=" + c.choice;
    std::vector<std::string> explain = c.state;
    explain.insert(explain.end(), {"--explain", pick});
    const ProgramResult explained = run(WQ_FAMILY_PPD, explain);
    ASSERT_EQ(explained.status, 0) << c.name << ": " << explained.err;
    std::vector<std::string> set = c.state;
    set.insert(set.end(), {"--set", pick, "--print"});
    const ProgramResult picked = run(WQ_FAMILY_PPD, set);
    if (explained.out.rfind("nothing rules out", 0) == 0) {
      EXPECT_EQ(picked.status, 0) << c.name << ": " << picked.err;
    } else {
      EXPECT_EQ(picked.status, 1) << c.name;
      // The refusal names what --explain names.
      const std::string causes = explained.out.substr(explained.out.find(" is ruled out by ") + 17);
      EXPECT_NE(picked.err.find("conflicts with " + causes.substr(0, causes.size() - 1)),
                std::string::npos)
          << c.name << ": " << picked.err << " / " << explained.out;
    }
  }
}

// Keywords and choices are matched ignoring case, and an unknown one is answered with the nearest
// keyword, the control the user named by its label, or the choices it may take, on the command
// line and in the terminal session alike.
TEST_F(WqprintRoundTrip, KeywordsIgnoreCaseAndUnknownOnesGetAHint) {
  const ProgramResult loose = run(WQ_FAMILY_PPD, {"--set", "mediatype=thick", "--print"});
  ASSERT_EQ(loose.status, 0) << loose.err;
  EXPECT_NE(loose.out.find("MediaType=Thick\n"), std::string::npos) << loose.out;
  EXPECT_EQ(loose.err, "");
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const std::vector<Case> cases = {
      {{"--set", "MediaTyp=Thick"}, "no pane shows the option MediaTyp; did you mean MediaType?"},
      {{"--set", "Staple=TopLeft"},
       "no pane shows the option Staple; did you mean ZRStapleLocation (Staple)?"},
      {{"--set", "MediaType=Thik"}, "MediaType has no choice \"Thik\" (offered: Plain, Recycled"},
      {{"--explain", "Staple"}, "did you mean ZRStapleLocation (Staple)?"},
      {{"--changed", "MediaTyp=Thick"}, "the PPD has no option MediaTyp; did you mean MediaType?"},
  };
  for (const Case& c : cases) {
    const ProgramResult result = run(WQ_FAMILY_PPD, c.args);
    EXPECT_EQ(result.status, 1) << c.args[1];
    EXPECT_NE(result.err.find(c.says), std::string::npos) << c.args[1] << ": " << result.err;
  }
  const ProgramResult session =
      run(WQ_FAMILY_PPD, {"-i"}, "set Staple TopLeft\nset zrstaplelocation topleft\nduplex 4\n");
  EXPECT_NE(session.out.find("did you mean ZRStapleLocation (Staple)?"), std::string::npos)
      << session.out;
  EXPECT_NE(session.out.find("ok: zrstaplelocation=topleft"), std::string::npos) << session.out;
  EXPECT_NE(session.out.find("error: duplex takes 1|2|3: one-sided (1), two-sided long edge (2), "
                             "two-sided short edge (3)"),
            std::string::npos)
      << session.out;
}

}  // namespace
}  // namespace wqtest

#endif
