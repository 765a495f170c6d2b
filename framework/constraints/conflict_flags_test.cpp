// Tests of the conflict flags set from the engine's index: on generated PPDs (every way libcups
// reads a constraint) and on the installed and family PPDs, after random marks, the flags and
// the count are those a fresh ppdConflicts() leaves.
#include "constraints/conflict_flags.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "testing/ppd_fixture.h"

namespace {

using wq::testing::PpdFixture;

struct Flags {
  std::string flags;  // one character per option of libcups's index
  int count = 0;
};

std::string flagsOf(ppd_file_t* ppd) {
  std::string flags;
  for (int i = 0; i < cupsArrayCount(ppd->options); ++i)
    flags += static_cast<ppd_option_t*>(cupsArrayIndex(ppd->options, i))->conflicted ? '!' : '.';
  return flags;
}

// Every option flagged or not at random, as no check would leave them.
void scrambleFlags(ppd_file_t* ppd, std::mt19937* random) {
  for (int i = 0; i < cupsArrayCount(ppd->options); ++i)
    static_cast<ppd_option_t*>(cupsArrayIndex(ppd->options, i))->conflicted =
        static_cast<char>((*random)() % 2);
}

// A random mark: through libcups (plain, custom or unknown choices) or, as held marks are
// made, on the choice and libcups's list of marks directly.
void markAtRandom(ppd_file_t* ppd, std::mt19937* random) {
  const int options = cupsArrayCount(ppd->options);
  if (options == 0) return;
  auto* option = static_cast<ppd_option_t*>(cupsArrayIndex(ppd->options, (*random)() % options));
  if (option->num_choices == 0) return;
  ppd_choice_t* choice = &option->choices[(*random)() % option->num_choices];
  switch ((*random)() % 6) {
    case 0:
      ppdMarkOption(ppd, option->keyword, "Custom.120x300");
      return;
    case 1:
      ppdMarkOption(ppd, option->keyword, "NoSuchChoice");
      return;
    case 2:
      if (option->ui != PPD_UI_PICKMANY) {
        for (int i = 0; i < option->num_choices; ++i) {
          ppd_choice_t* other = &option->choices[i];
          if (other == choice || !other->marked) continue;
          other->marked = 0;
          cupsArrayRemove(ppd->marked, other);
        }
        if (!choice->marked) {
          choice->marked = 1;
          cupsArrayAdd(ppd->marked, choice);
        }
        return;
      }
      [[fallthrough]];
    default:
      ppdMarkOption(ppd, option->keyword, choice->choice);
  }
}

// After `rounds` of random marks, the engine's flags and count against ppdConflicts()'s.
// False when the PPD is one the index does not cover (then nothing may have changed).
bool compareAfterMarks(ppd_file_t* ppd, std::mt19937* random, int rounds, const std::string& name) {
  for (int round = 0; round < rounds; ++round) {
    for (int marks = static_cast<int>((*random)() % 4); marks >= 0; --marks)
      markAtRandom(ppd, random);
    scrambleFlags(ppd, random);
    const std::string before = flagsOf(ppd);
    Flags ours;
    if (!constraint_engine::setConflictFlags(ppd, &ours.count)) {
      EXPECT_EQ(flagsOf(ppd), before) << name;
      return false;
    }
    ours.flags = flagsOf(ppd);
    scrambleFlags(ppd, random);
    const int theirs = ppdConflicts(ppd);
    EXPECT_EQ(ours.flags, flagsOf(ppd)) << name << ", round " << round;
    EXPECT_EQ(ours.count, theirs) << name << ", round " << round;
  }
  return true;
}

// A PPD with pick-one, Boolean and PickMany options (choices that switch off, keywords that
// differ in case), page sizes with a custom size, an option with a custom value, and random
// UIConstraints and NonUIConstraints between them: choices or whole options, keywords in
// another case, options and choices the PPD lacks, "Custom…True" pairs, and constraints
// written both ways on consecutive lines or not.
std::string generatedPpd(std::mt19937* random) {
  std::string text = wq::testing::ppdHeader();
  text +=
      "*OpenUI *PageSize/Page Size: PickOne\n*DefaultPageSize: A4\n"
      "*PageSize A4/A4: \"\"\n*PageSize Letter/Letter: \"\"\n*CloseUI: *PageSize\n"
      "*OpenUI *PageRegion/Page Region: PickOne\n*DefaultPageRegion: A4\n"
      "*PageRegion A4/A4: \"\"\n*PageRegion Letter/Letter: \"\"\n*CloseUI: *PageRegion\n"
      "*DefaultImageableArea: A4\n*ImageableArea A4: \"0 0 595 842\"\n"
      "*ImageableArea Letter: \"0 0 612 792\"\n*DefaultPaperDimension: A4\n"
      "*PaperDimension A4: \"595 842\"\n*PaperDimension Letter: \"612 792\"\n"
      "*VariablePaperSize: True\n*CustomPageSize True: \"pop pop pop pop pop\"\n"
      "*ParamCustomPageSize Width: 1 points 36 1000\n"
      "*ParamCustomPageSize Height: 2 points 36 1000\n"
      "*ParamCustomPageSize WidthOffset: 3 points 0 0\n"
      "*ParamCustomPageSize HeightOffset: 4 points 0 0\n"
      "*ParamCustomPageSize Orientation: 5 int 0 0\n"
      "*OpenUI *Staple/Staple: PickOne\n*DefaultStaple: None\n*Staple None/None: \"\"\n"
      "*Staple Dual/Dual: \"\"\n*Staple dual/dual: \"\"\n*Staple Off/Off: \"\"\n"
      "*CloseUI: *Staple\n"
      "*OpenUI *Booklet/Booklet: Boolean\n*DefaultBooklet: False\n"
      "*Booklet False/Off: \"\"\n*Booklet True/On: \"\"\n*CloseUI: *Booklet\n"
      "*OpenUI *Finish/Finish: PickMany\n*DefaultFinish: A\n*Finish A/A: \"\"\n"
      "*Finish B/B: \"\"\n*Finish None/None: \"\"\n*CloseUI: *Finish\n"
      "*OpenUI *Gloss/Gloss: PickOne\n*DefaultGloss: Low\n*Gloss Low/Low: \"\"\n"
      "*Gloss High/High: \"\"\n*CloseUI: *Gloss\n"
      "*CustomGloss True/Custom: \"pop\"\n*ParamCustomGloss Level: 1 int 0 100\n"
      "*OpenGroup: InstallableOptions/Installed\n"
      "*OpenUI *Tray3/Tray 3: Boolean\n*DefaultTray3: False\n"
      "*Tray3 False/No: \"\"\n*Tray3 True/Yes: \"\"\n*CloseUI: *Tray3\n"
      "*CloseGroup: InstallableOptions\n";
  // Members: option and choice as a constraint may write them ("" names no choice).
  static const char* const kMembers[][2] = {
      {"PageSize", "A4"},      {"PageSize", "Letter"},   {"PageSize", "Custom"},
      {"pagesize", "a4"},      {"PageRegion", "A4"},     {"PageSize", ""},
      {"Staple", "Dual"},      {"Staple", "dual"},       {"Staple", "DUAL"},
      {"Staple", ""},          {"Staple", "None"},       {"Staple", "Off"},
      {"Booklet", "True"},     {"Booklet", "False"},     {"Booklet", ""},
      {"booklet", "TRUE"},     {"Finish", "B"},          {"Finish", ""},
      {"Finish", "None"},      {"Gloss", "High"},        {"Gloss", ""},
      {"CustomGloss", "True"}, {"CustomGloss", "False"}, {"CustomPageSize", "True"},
      {"Gloss", "Custom"},     {"Tray3", "True"},        {"Tray3", ""},
      {"Missing", "X"},        {"Missing", ""},          {"Staple", "Triple"},
  };
  const size_t kinds = sizeof kMembers / sizeof kMembers[0];
  const int lines = 1 + static_cast<int>((*random)() % 24);
  for (int i = 0; i < lines; ++i) {
    const char* const* first = kMembers[(*random)() % kinds];
    const char* const* second = kMembers[(*random)() % kinds];
    const std::string keyword = (*random)() % 4 == 0 ? "*NonUIConstraints: *" : "*UIConstraints: *";
    // The second line, when written, may spell the members in capitals.
    auto line = [&](const char* const* a, const char* const* b, bool capitals) {
      std::string members = std::string(a[0]) + (a[1][0] != '\0' ? " " : "") + a[1] + " *" + b[0] +
                            (b[1][0] != '\0' ? " " : "") + b[1];
      for (char& c : members) {
        if (capitals && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      }
      text += keyword + members + "\n";
    };
    line(first, second, false);
    if ((*random)() % 2 == 0) line(second, first, (*random)() % 3 == 0);
  }
  return text;
}

TEST(ConflictFlags, GeneratedPpdsFlagAsLibcupsAfterRandomMarks) {
  std::mt19937 random(20261226);
  for (int ppdNumber = 0; ppdNumber < 150; ++ppdNumber) {
    const std::string text = generatedPpd(&random);
    PpdFixture fixture(text);
    ASSERT_NE(fixture.ppd(), nullptr) << fixture.error() << "\n" << text;
    EXPECT_TRUE(compareAfterMarks(fixture.ppd(), &random, 12, text));
  }
}

// The index kept for one PPD is not taken for another, whichever comes next.
TEST(ConflictFlags, SeveralPpdsInTurnEachFlagAsLibcupsAgain) {
  std::mt19937 random(7);
  std::vector<std::unique_ptr<PpdFixture>> fixtures;
  for (int i = 0; i < 6; ++i)
    fixtures.push_back(std::make_unique<PpdFixture>(generatedPpd(&random)));
  for (int turn = 0; turn < 60; ++turn) {
    const PpdFixture& fixture = *fixtures[random() % fixtures.size()];
    ASSERT_NE(fixture.ppd(), nullptr);
    EXPECT_TRUE(compareAfterMarks(fixture.ppd(), &random, 2, fixture.path()));
  }
}

// The family PPD and the installed ones (where a machine has them).
TEST(ConflictFlags, InstalledAndFamilyPpdsFlagAsLibcupsAfterRandomMarks) {
  std::vector<std::string> paths = {WQ_FAMILY_PPD};
  std::error_code error;
  for (const char* folder : {"/usr/share/ppd", "/usr/share/cups/model"}) {
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
      const std::string path = it->path().string();
      if (it->is_regular_file() && (path.ends_with(".ppd") || path.ends_with(".ppd.gz")))
        paths.push_back(path);
    }
  }
  std::mt19937 random(11);
  for (const std::string& path : paths) {
    ppd_file_t* ppd = ppdOpenFile(path.c_str());
    if (ppd == nullptr) continue;  // not every installed file parses
    ppdMarkDefaults(ppd);
    const bool covered = compareAfterMarks(ppd, &random, 8, path);
    if (path == WQ_FAMILY_PPD) {
      EXPECT_TRUE(covered);
    }
    ppdClose(ppd);
  }
}

// cupsUIConstraints are left to libcups: nothing is changed, and the check falls back.
TEST(ConflictFlags, NewStyleConstraintsAreLeftToLibcups) {
  PpdFixture fixture(wq::testing::ppdHeader() +
                     "*OpenUI *Booklet/Booklet: Boolean\n*DefaultBooklet: True\n"
                     "*Booklet False/Off: \"\"\n*Booklet True/On: \"\"\n*CloseUI: *Booklet\n"
                     "*OpenUI *Staple/Staple: PickOne\n*DefaultStaple: Dual\n"
                     "*Staple None/None: \"\"\n*Staple Dual/Dual: \"\"\n*CloseUI: *Staple\n"
                     "*cupsUIConstraints: \"*Booklet True *Staple Dual\"\n");
  ppd_file_t* ppd = fixture.ppd();
  ASSERT_NE(ppd, nullptr) << fixture.error();
  const int expected = ppdConflicts(ppd);
  ASSERT_EQ(expected, 1);
  for (int i = 0; i < cupsArrayCount(ppd->options); ++i)
    static_cast<ppd_option_t*>(cupsArrayIndex(ppd->options, i))->conflicted = 0;
  int count = -1;
  EXPECT_FALSE(constraint_engine::setConflictFlags(ppd, &count));
  EXPECT_EQ(flagsOf(ppd), "..");
  constraint_engine::checkConflicts(ppd);
  EXPECT_EQ(flagsOf(ppd), "!!");
}

}  // namespace
