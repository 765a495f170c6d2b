// Tests of held marks: a PPD marked through a hold ends up as one marked call by call, marks
// and conflict flags alike, while far fewer marks reach libcups.
#include "ppd/job_ticket_marks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "testing/ppd_fixture.h"

namespace {

using wq::testing::PpdFixture;
using Marks = std::vector<std::pair<std::string, std::string>>;

// Plain options, a PickMany one and those whose marking touches others, with constraints so
// that the conflict flags depend on the marks. Staple has two choices that differ only in case.
const std::string kOptions =
    "*OpenUI *Booklet/Booklet: Boolean\n*DefaultBooklet: False\n"
    "*Booklet False/Off: \"\"\n*Booklet True/On: \"\"\n*CloseUI: *Booklet\n"
    "*OpenUI *Staple/Staple: PickOne\n*DefaultStaple: None\n*Staple None/None: \"\"\n"
    "*Staple Dual/Dual: \"\"\n*Staple dual/dual: \"\"\n*CloseUI: *Staple\n"
    "*OpenUI *Finish/Finish: PickMany\n*DefaultFinish: A\n*Finish A/A: \"\"\n"
    "*Finish B/B: \"\"\n*CloseUI: *Finish\n"
    "*OpenUI *PageSize/Page Size: PickOne\n*DefaultPageSize: A4\n"
    "*PageSize A4/A4: \"\"\n*PageSize Letter/Letter: \"\"\n*CloseUI: *PageSize\n"
    "*OpenUI *PageRegion/Page Region: PickOne\n*DefaultPageRegion: A4\n"
    "*PageRegion A4/A4: \"\"\n*PageRegion Letter/Letter: \"\"\n*CloseUI: *PageRegion\n"
    "*DefaultImageableArea: A4\n*ImageableArea A4: \"0 0 595 842\"\n"
    "*ImageableArea Letter: \"0 0 612 792\"\n*DefaultPaperDimension: A4\n"
    "*PaperDimension A4: \"595 842\"\n*PaperDimension Letter: \"612 792\"\n"
    "*OpenUI *InputSlot/Tray: PickOne\n*DefaultInputSlot: Tray1\n*InputSlot Tray1/1: \"\"\n"
    "*InputSlot Tray2/2: \"\"\n*CloseUI: *InputSlot\n"
    "*OpenUI *ManualFeed/Manual: Boolean\n*DefaultManualFeed: False\n"
    "*ManualFeed False/Off: \"\"\n*ManualFeed True/On: \"\"\n*CloseUI: *ManualFeed\n"
    "*UIConstraints: *Booklet True *Staple Dual\n"
    "*UIConstraints: *Staple Dual *Booklet True\n"
    "*UIConstraints: *Booklet False *InputSlot Tray2\n"
    "*UIConstraints: *ManualFeed True *Booklet True\n"
    "*UIConstraints: *Finish B *PageSize Letter\n";

// Everything marking can change: each choice's flag, the list of marks, the page sizes'
// flags and each option's conflict flag.
std::string stateOf(ppd_file_t* ppd) {
  std::string state;
  for (ppd_option_t* option = ppdFirstOption(ppd); option != nullptr; option = ppdNextOption(ppd)) {
    state += std::string(option->keyword) + (option->conflicted ? "!" : "") + ":";
    for (int i = 0; i < option->num_choices; ++i) state += option->choices[i].marked ? "1" : "0";
    state += " ";
  }
  for (auto* choice = static_cast<ppd_choice_t*>(cupsArrayFirst(ppd->marked)); choice != nullptr;
       choice = static_cast<ppd_choice_t*>(cupsArrayNext(ppd->marked)))
    state += std::string(choice->option->keyword) + "=" + choice->choice + " ";
  for (int i = 0; i < ppd->num_sizes; ++i) state += ppd->sizes[i].marked ? "S" : "s";
  return state;
}

// Marks `marks` on two copies of the PPD, one call by call, one through a hold, and compares.
// With `staleFlags` every option starts flagged as in conflict, as no check would leave it.
// Returns how many marks the hold made on its PPD.
unsigned long compareWithDirect(const Marks& marks, bool staleFlags = false) {
  PpdFixture direct(wq::testing::ppdHeader() + kOptions);
  PpdFixture held(wq::testing::ppdHeader() + kOptions);
  EXPECT_NE(direct.ppd(), nullptr) << direct.error();
  if (direct.ppd() == nullptr || held.ppd() == nullptr) return 0;
  ppdConflicts(direct.ppd());
  ppdConflicts(held.ppd());
  for (ppd_file_t* ppd : {direct.ppd(), held.ppd()}) {
    for (ppd_option_t* option = ppdFirstOption(ppd); staleFlags && option != nullptr;
         option = ppdNextOption(ppd))
      option->conflicted = 1;
  }
  unsigned long made = 0;
  {
    job_ticket::HeldMarks hold(held.ppd());
    for (const auto& [option, choice] : marks) {
      if (option == "release") {  // one option's held mark made early
        job_ticket::HeldMarks::releaseFor(held.ppd(), choice.c_str());
        continue;
      }
      job_ticket::HeldMarks::markUnlessMarked(direct.ppd(), option.c_str(), choice.c_str());
      job_ticket::HeldMarks::markUnlessMarked(held.ppd(), option.c_str(), choice.c_str());
      // A held choice is what the direct copy marks now.
      ppd_option_t* heldOption = ppdFindOption(held.ppd(), option.c_str());
      if (heldOption == nullptr) continue;
      if (const ppd_choice_t* choice = hold.heldChoice(heldOption)) {
        const ppd_choice_t* marked = ppdFindMarkedChoice(direct.ppd(), option.c_str());
        EXPECT_NE(marked, nullptr);
        if (marked != nullptr) {
          EXPECT_EQ(std::string(marked->choice), choice->choice);
        }
      }
    }
    hold.release();
    made = hold.marksMade();
  }
  EXPECT_EQ(stateOf(held.ppd()), stateOf(direct.ppd()));
  return made;
}

TEST(HeldMarks, EndsAsMarkingEachCallWould) {
  const Marks cases[] = {
      {{"Booklet", "True"}, {"Staple", "Dual"}, {"Booklet", "False"}},
      {{"Booklet", "True"}, {"Booklet", "False"}},                   // back where it started
      {{"Staple", "dual"}, {"Staple", "DUAL"}, {"Staple", "Dual"}},  // matched ignoring case
      {{"Booklet", "True"}, {"ManualFeed", "True"}, {"InputSlot", "Tray2"}, {"Booklet", "False"}},
      {{"PageRegion", "Letter"}, {"Booklet", "True"}, {"PageSize", "Letter"}},
      {{"Finish", "B"}, {"Booklet", "True"}, {"Finish", "A"}},
      {{"Booklet", "Maybe"}, {"Missing", "X"}, {"Staple", "Custom.1"}, {"Booklet", "True"}},
      {{"Booklet", "True"}, {"Staple", "Dual"}, {"release", "Booklet"}, {"Staple", "None"}},
      {{"Booklet", "True"}, {"release", "Booklet"}, {"Booklet", "False"}, {"Staple", "Dual"}},
  };
  for (const Marks& marks : cases) compareWithDirect(marks);
}

TEST(HeldMarks, RandomSequencesEndAlike) {
  const std::vector<std::pair<const char*, std::vector<const char*>>> pool = {
      {"Booklet", {"False", "True", "true"}},
      {"Staple", {"None", "Dual", "dual"}},
      {"Finish", {"A", "B"}},
      {"PageSize", {"A4", "Letter"}},
      {"PageRegion", {"A4", "Letter"}},
      {"InputSlot", {"Tray1", "Tray2"}},
      {"ManualFeed", {"False", "True"}},
      {"booklet", {"True"}},
  };
  std::mt19937 random(7);
  for (int run = 0; run < 20; ++run) {
    Marks marks;
    // Mostly the plain options, as a pane's corrections are.
    for (int i = 0; i < 60; ++i) {
      if (random() % 20 == 0) marks.emplace_back("release", random() % 2 ? "Booklet" : "Staple");
      const auto& [option, choices] =
          pool[random() % 10 < 7 ? random() % 2 : random() % pool.size()];
      marks.emplace_back(option, choices[random() % choices.size()]);
    }
    compareWithDirect(marks);
  }
}

// The hold skips its conflict check only while the marks and flags are those its last check
// left; flags changed since are put right as a call-by-call marking would.
TEST(HeldMarks, StaleConflictFlagsArePutRight) {
  const Marks cases[] = {
      {{"Booklet", "True"}, {"Booklet", "False"}},
      {{"Booklet", "True"}, {"Staple", "Dual"}},
  };
  for (const Marks& marks : cases) {
    compareWithDirect(marks);
    compareWithDirect(marks, true);
    compareWithDirect(marks);
  }
}

TEST(HeldMarks, ToggledOptionsReachLibcupsOnce) {
  Marks marks;
  for (int i = 0; i < 100; ++i) {
    marks.emplace_back("Booklet", i % 2 ? "False" : "True");
    marks.emplace_back("Staple", i % 3 ? "Dual" : "None");
  }
  EXPECT_LE(compareWithDirect(marks), 2u);
  EXPECT_EQ(compareWithDirect({{"Booklet", "True"}, {"Booklet", "False"}}), 0u);
}

TEST(HeldMarks, OnlyOneHoldAtATime) {
  PpdFixture fixture(wq::testing::ppdHeader() + kOptions);
  ASSERT_NE(fixture.ppd(), nullptr) << fixture.error();
  job_ticket::HeldMarks outer(fixture.ppd());
  job_ticket::HeldMarks inner(fixture.ppd());
  EXPECT_TRUE(outer.holding());
  EXPECT_FALSE(inner.holding());
  job_ticket::HeldMarks::markUnlessMarked(fixture.ppd(), "Booklet", "True");
  EXPECT_FALSE(ppdIsMarked(fixture.ppd(), "Booklet", "True"));
  job_ticket::HeldMarks::markUnlessMarked(fixture.ppd(), "Staple", "Dual");
  job_ticket::HeldMarks::releaseFor(fixture.ppd(), "booklet");
  EXPECT_TRUE(ppdIsMarked(fixture.ppd(), "Booklet", "True"));
  EXPECT_FALSE(ppdIsMarked(fixture.ppd(), "Staple", "Dual"));
}

}  // namespace
