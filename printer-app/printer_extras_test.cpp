// The application's own state file: what is written is read back, whatever the names hold, and
// a damaged file loses only its damaged lines.
#include "printer_extras.h"

#include <gtest/gtest.h>

namespace wqapp {
namespace {

TEST(PrinterExtrasFile, ReadsBackWhatItWritesWithAnyName) {
  std::map<int, PrinterExtras> extras;
  extras[1] = {{{"OptFinisher", "None"}},
               {{"ZRStapleLocation", "TopLeft"}},
               {{"Slides 50% off\n\"quoted\"", {{"MediaType", "Transparency"}}}, {"Empty", {}}}};
  extras[7] = {{{"OptInserter", "True"}}, {}, {}};
  std::vector<std::string> warnings;
  const auto read = parseExtras(formatExtras(extras), &warnings);
  EXPECT_TRUE(warnings.empty());
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read.at(1).installed, extras[1].installed);
  EXPECT_EQ(read.at(1).defaults, extras[1].defaults);
  ASSERT_EQ(read.at(1).presets.size(), 2u);
  EXPECT_EQ(read.at(1).presets[0].name, "Slides 50% off\n\"quoted\"");
  EXPECT_EQ(read.at(1).presets[0].marks, extras[1].presets[0].marks);
  EXPECT_TRUE(read.at(1).presets[1].marks.empty());
  EXPECT_EQ(read.at(7).installed, extras[7].installed);
}

TEST(PrinterExtrasFile, SkipsDamagedLinesAndKeepsTheRest) {
  const std::string text =
      "installed OptFinisher None\n"  // before any printer
      "printer 2\n"
      "installed OptFinisher\n"          // a field missing
      "installed OptTray3 True extra\n"  // one too many
      "default ZRPunchSet Left%G\n"      // a broken escape
      "choice MediaType Plain\n"         // before any preset
      "unknown word here\n"
      "installed OptInserter True\n"
      "printer x\n"
      "installed OptTray3 False\n";  // under a bad printer line
  std::vector<std::string> warnings;
  const auto read = parseExtras(text, &warnings);
  EXPECT_EQ(warnings.size(), 8u);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read.at(2).installed, (std::vector<Mark>{{"OptInserter", "True"}}));
  EXPECT_TRUE(read.at(2).defaults.empty());
}

}  // namespace
}  // namespace wqapp
