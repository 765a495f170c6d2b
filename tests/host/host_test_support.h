// Shared pieces of the wqprint end-to-end tests: fixture PPDs written for the case and a runner
// that points the program at a plug-in folder and a private configuration folder.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "run_program.h"

namespace wqtest {

// A minimal valid PPD header followed by `options`.
std::string fixturePPD(const std::string& options);

// The fake pane's PPD: a MediaType option with Plain (default), Glossy and Transparency, and a
// PageSize option.
std::string fakePanePPD();

// Runs wqprint with HOME and XDG_CONFIG_HOME inside `config` (so no real configuration is
// touched), WQ_PLUGIN_PATH, LPDEST and PRINTER unset, and in English (LANG=C, LANGUAGE and LC_*
// unset) unless `language` sets any of LANGUAGE, LC_ALL, LC_MESSAGES and LANG.
ProgramResult runWqprint(const TempDir& config, const std::vector<std::string>& args,
                         const std::string& input = "",
                         const std::map<std::string, std::string>& language = {},
                         const ProgramStreams& output = {});

// Parses the program's JSON output; a discarded value when it is not JSON.
nlohmann::json parseJson(const std::string& text);

// Tests of the program on the fake pane: its PPD and a settings file in a private folder.
class FakePaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ppd_ = dir_.write("fake.ppd", fakePanePPD());
    settings_ = dir_.path() + "/settings.plist";
  }
  // Runs with the fake pane, the fixture PPD and the explicit settings file.
  ProgramResult run(std::vector<std::string> args, const std::string& input = "",
                    const ProgramStreams& output = {}) {
    std::vector<std::string> all = {"--ppd",      ppd_,     "--plugins", WQ_FAKE_PLUGIN_DIR,
                                    "--settings", settings_};
    all.insert(all.end(), args.begin(), args.end());
    return runWqprint(dir_, all, input, {}, output);
  }
  nlohmann::json runJson(std::vector<std::string> args) {
    args.push_back("--json");
    ProgramResult result = run(args);
    EXPECT_EQ(result.status, 0) << result.err;
    nlohmann::json document = parseJson(result.out);
    EXPECT_FALSE(document.is_discarded()) << result.out;
    return document;
  }

  TempDir dir_;
  std::string ppd_;
  std::string settings_;
};

}  // namespace wqtest
