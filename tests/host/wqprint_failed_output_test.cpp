// wqprint end to end with the fake pane when its output cannot be written: a full device, a
// file-size limit, pictures whose names are taken by planted links. A failed write is a
// failure, and a run that only looks changes nothing when its output failed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "host_test_support.h"

namespace wqtest {
namespace {

class WqprintFailedOutput : public FakePaneTest {};

TEST_F(WqprintFailedOutput, EveryOutputToAFullDeviceFailsAndNothingIsSaved) {
  const std::string job = dir_.write("job.ps", "%!PS\nshowpage\n");
  const struct {
    const char* what;
    std::vector<std::string> args;
  } cases[] = {
      {"json", {"--json"}},
      {"job options", {"--print"}},
      {"text view", {}},
      {"dry run", {"--dry-run", job}},
      {"pictures listed", {"--render", dir_.path() + "/pictures"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"--set", "MediaType=Glossy"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ProgramResult result = run(args, "", {.stdoutPath = "/dev/full"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("wqprint: cannot write standard output: No space left on device"),
              std::string::npos)
        << result.err;
    EXPECT_FALSE(fileExists(settings_));
  }
  // Help and version, and the terminal session (whose choices are still remembered: the
  // user made them).
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, {"--version"}}) {
    ProgramResult result = runWqprint(dir_, args, "", {}, {.stdoutPath = "/dev/full"});
    EXPECT_EQ(result.status, 1) << args[0];
    EXPECT_NE(result.err.find("No space left on device"), std::string::npos) << result.err;
  }
  ProgramResult session = run({"-i"}, "set MediaType Glossy\nquit\n", {.stdoutPath = "/dev/full"});
  EXPECT_EQ(session.status, 1);
  EXPECT_NE(session.err.find("No space left on device"), std::string::npos) << session.err;
}

TEST_F(WqprintFailedOutput, AFileSizeLimitCutsTheJsonShortAndTheRunFails) {
  const std::string out = dir_.path() + "/out.json";
  ProgramResult whole = run({"--json"}, "", {.stdoutPath = out});
  ASSERT_EQ(whole.status, 0) << whole.err;
  const auto size = static_cast<long long>(std::filesystem::file_size(out));
  std::filesystem::remove(settings_);

  ProgramResult cut = run({"--set", "MediaType=Glossy", "--json"}, "",
                          {.stdoutPath = out, .fileSizeLimit = size / 2});
  EXPECT_EQ(cut.status, 1);
  EXPECT_NE(cut.err.find("cannot write standard output: File too large"), std::string::npos)
      << cut.err;
  EXPECT_FALSE(fileExists(settings_));
}

TEST_F(WqprintFailedOutput, PicturesReplacePlantedLinksAndNeverTruncate) {
  const std::string pictures = dir_.path() + "/pictures";
  const std::string victim = dir_.write("victim.txt", "keep me");
  std::filesystem::create_directories(pictures);
  const std::string picture = pictures + "/1-Fake.png";
  std::filesystem::create_symlink(victim, picture);
  ProgramResult drawn = run({"--render", pictures});
  ASSERT_EQ(drawn.status, 0) << drawn.err;
  EXPECT_EQ(readFile(victim), "keep me");
  EXPECT_FALSE(std::filesystem::is_symlink(picture));
  EXPECT_EQ(readFile(picture).substr(1, 3), "PNG");

  // On a full disk (here, a file-size limit) the picture is not written at all: no truncated
  // PNG and no temporary file is left, and the old picture stays.
  const std::string before = readFile(picture);
  ProgramResult full = run({"--render", pictures}, "", {.fileSizeLimit = 100});
  EXPECT_EQ(full.status, 1);
  EXPECT_NE(full.err.find("cannot write \"" + picture + "\": File too large"), std::string::npos)
      << full.err;
  EXPECT_EQ(readFile(picture), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pictures),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
}  // namespace wqtest
