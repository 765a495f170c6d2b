// The finishings table read from *cupsIPPFinishings lines.
#include "finishings_table.h"

#include <gtest/gtest.h>

#include "testing/ppd_fixture.h"

namespace wqclient {
namespace {

// Runs readFinishings on small PPDs built from a common header, these three options and the
// finishings lines of each case. The cases cover a good table with its lookups, lines that must be
// dropped with a warning, and a PPD with no such lines. The choices listed here decide which marks
// count as valid, so changing them can change what the cases below expect.
const std::string kOptions = R"(*OpenUI *Staple/Staple: PickOne
*DefaultStaple: None
*Staple None/Off: ""
*Staple TopLeft/Top Left: ""
*CloseUI: *Staple
*OpenUI *Punch/Punch: PickOne
*DefaultPunch: None
*Punch None/Off: ""
*Punch Left/Left: ""
*CloseUI: *Punch
*OpenUI *Holes/Holes: PickOne
*DefaultHoles: 2
*Holes 2/2: ""
*Holes 3/3: ""
*CloseUI: *Holes
)";

TEST(FinishingsTable, ReadsEveryLineWithItsMarksAndTemplateText) {
  wq::testing::PpdFixture fixture(
      wq::testing::ppdHeader() + kOptions +
      "*cupsIPPFinishings 20/staple-top-left: \"*Staple TopLeft\"\n"
      "*cupsIPPFinishings 78/punch-triple-left: \"*Punch Left *Holes 3\"\n"
      "*cupsFinishingTemplate staple-top-left/Staple Top Left: \"\"\n");
  ASSERT_NE(fixture.ppd(), nullptr) << fixture.error();
  std::vector<std::string> warnings;
  const std::vector<Finishing> table = readFinishings(fixture.ppd(), &warnings);
  ASSERT_EQ(table.size(), 2u);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(table[0].value, 20);
  EXPECT_EQ(table[0].keyword, "staple-top-left");
  EXPECT_EQ(table[0].text, "Staple Top Left");
  // One line may mark several options, and the marks keep the order they have in the line.
  EXPECT_EQ(table[1].marks, (std::vector<Mark>{{"Punch", "Left"}, {"Holes", "3"}}));
  // Value 78 has no template line, so its text falls back to the keyword.
  EXPECT_EQ(table[1].text, "punch-triple-left");
  EXPECT_EQ(findFinishing(table, 78), &table[1]);
  EXPECT_EQ(findFinishing(table, "staple-top-left"), &table[0]);
  EXPECT_EQ(findFinishing(table, 93), nullptr);
  // Options come in the order the entries first mark them, not in alphabetical order.
  EXPECT_EQ(finishingOptions(table), (std::vector<std::string>{"Staple", "Punch", "Holes"}));
}

TEST(FinishingsTable, LeavesOutBrokenLinesWithAWarning) {
  wq::testing::PpdFixture fixture(
      wq::testing::ppdHeader() + kOptions +
      "*cupsIPPFinishings staple/staple: \"*Staple TopLeft\"\n"
      "*cupsIPPFinishings 21/staple-bottom-left: \"*Staple BottomLeft\"\n"
      "*cupsIPPFinishings 22/staple-top-right: \"*Nothing TopRight\"\n"
      "*cupsIPPFinishings 23/x: \"Staple\"\n"
      "*cupsIPPFinishings 20/staple-top-left: \"*Staple TopLeft\"\n"
      "*cupsIPPFinishings 20/staple-top-left: \"*Staple None\"\n");
  ASSERT_NE(fixture.ppd(), nullptr) << fixture.error();
  std::vector<std::string> warnings;
  const std::vector<Finishing> table = readFinishings(fixture.ppd(), &warnings);
  // Only the first line for 20 survives; the later one, marking None, must not replace its marks.
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].marks, (std::vector<Mark>{{"Staple", "TopLeft"}}));
  // One warning for each dropped line: a spec that is no number, a choice Staple lacks, an unknown
  // option, a mark without its asterisk, and the repeated 20.
  EXPECT_EQ(warnings.size(), 5u);
}

TEST(FinishingsTable, APPDWithoutTheLinesHasNoFinishings) {
  wq::testing::PpdFixture fixture(wq::testing::ppdHeader() + kOptions);
  ASSERT_NE(fixture.ppd(), nullptr) << fixture.error();
  // Passing null for the warnings is allowed.
  EXPECT_TRUE(readFinishings(fixture.ppd(), nullptr).empty());
}

}  // namespace
}  // namespace wqclient
