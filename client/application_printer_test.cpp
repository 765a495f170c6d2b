// A job's choices on the family PPD as the application's IPP attributes, and the printer's
// installed options from its defaults.
#include "application_printer.h"

#include <gtest/gtest.h>

namespace wqclient {
namespace {

// Checks how choices marked on the family PPD turn into IPP attributes, and how a printer's
// defaults turn back into installed options. The fixture opens the PPD and maps it to a model for
// each test that uses it, and those tests pass plain name and value pairs through the code and
// compare the result. The printer URI tests need no PPD and stand outside the fixture.
class ApplicationAttributes : public ::testing::Test {
 protected:
  // The fatal assertion leaves here when the PPD cannot be opened, so that mapPrinterModel never
  // gets a null file and the test body is skipped.
  void SetUp() override {
    ppd_ = ppdOpenFile(WQ_FAMILY_PPD);
    ASSERT_NE(ppd_, nullptr);
    model_ = mapPrinterModel(ppd_, WQ_FAMILY_PPD, nullptr);
  }
  // Runs even after a fatal failure in SetUp, when ppd_ is still null.
  void TearDown() override {
    if (ppd_ != nullptr) ppdClose(ppd_);
  }
  ppd_file_t* ppd_ = nullptr;
  PrinterModel model_;
};

// The two lists are compared as vectors, so `expected` fixes the order of the result too: in
// VendorAttributes image-shift comes before toner-save, although the options give them the other
// way round.
struct AttributesCase {
  const char* name;
  std::vector<JobOption> options;
  std::vector<JobOption> expected;
};

TEST_F(ApplicationAttributes, EachChoiceBecomesTheAttributeThatStandsForIt) {
  const AttributesCase cases[] = {
      {"Staple", {{"ZRStapleLocation", "TopLeft"}}, {{"finishings", "20"}}},
      // A finishing made of two marks is sent once, and neither mark alone makes one.
      {"PunchOfTwoMarks",
       {{"ZRPunchSet", "Left"}, {"ZRPunchHoles", "3Holes"}},
       {{"finishings", "78"}}},
      {"PunchHolesWithoutPunch", {{"ZRPunchSet", "None"}, {"ZRPunchHoles", "3Holes"}}, {}},
      {"StapleAndPunch",
       {{"ZRStapleLocation", "TopLeft"}, {"ZRPunchSet", "Left"}, {"ZRPunchHoles", "3Holes"}},
       {{"finishings", "20,78"}}},
      // The choices replace a queue's finishings default given as it is.
      {"OverAQueueDefault",
       {{"finishings", "3"}, {"ZRStapleLocation", "TopLeft"}},
       {{"finishings", "20"}}},
      {"BesideAnOptionOfTheUsers",
       {{"finishings", "none,punch-dual-left,20"}, {"ZRStapleLocation", "TopLeft"}},
       {{"finishings", "20,punch-dual-left"}}},
      {"MediaAndType",
       {{"PageSize", "A4"}, {"PageRegion", "A4"}, {"MediaType", "Transparency"}},
       {{"media", "iso_a4_210x297mm"}, {"media-type", "transparency"}}},
      {"OutputTray", {{"OutputBin", "Upper"}, {"OutputFaceup", "False"}}, {{"output-bin", "top"}}},
      {"FaceUp", {{"OutputBin", "Auto"}, {"OutputFaceup", "True"}}, {{"output-bin", "face-up"}}},
      {"Resolution", {{"Resolution", "1200dpi"}}, {{"printer-resolution", "1200x1200dpi"}}},
      {"VendorAttributes",
       {{"ZRTonerSave", "On"}, {"ZRImageShift", "True"}, {"ZRWaitMode", "Hold"}},
       {{"image-shift", "true"}, {"toner-save", "on"}, {"wait-mode", "hold"}}},
      {"CoverWithItsTray",
       {{"ZRFrontCover", "Blank"}, {"ZRFrontTray", "Tray2"}},
       {{"cover-front", "{cover-type=print-none media-col={media-source=tray-2}}"}}},
      // Printer settings are no job attributes; the scheduler's banners are the scheduler's.
      {"InstalledOptionsAndBannersLeftOut",
       {{"OptFinisher", "None"}, {"OptTray3", "False"}, {"job-sheets", "none,none"}},
       {}},
      {"OtherOptionsAsTheyAre",
       {{"copies", "2"}, {"number-up", "4"}, {"page-border", "single"}},
       {{"copies", "2"}, {"number-up", "4"}, {"page-border", "single"}}},
  };
  // A failed row does not stop the loop, and its name in the message tells which one it was.
  for (const AttributesCase& c : cases)
    EXPECT_EQ(applicationJobOptions(model_, c.options), c.expected) << c.name;
}

TEST_F(ApplicationAttributes, InstalledOptionsComeFromThePrinterDefaults) {
  const std::vector<JobOption> installed = installedChoices(
      model_, {{"finisher-installed", "none"}, {"tray-3-installed", "false"}, {"copies", "1"}});
  // A missing option gives an empty string, which matches none of the values expected below, so an
  // option left out fails the test.
  auto choiceOf = [&installed](const std::string& key) {
    for (const JobOption& option : installed)
      if (option.first == key) return option.second;
    return std::string();
  };
  EXPECT_EQ(choiceOf("OptFinisher"), "None");
  EXPECT_EQ(choiceOf("OptTray3"), "False");
  EXPECT_EQ(choiceOf("OptPunchUnit"), "True");  // not given: the PPD's default
}

TEST(PrinterURIs, OnlyIPPPrinterURIsAreTaken) {
  EXPECT_TRUE(isPrinterURI("ipp://127.0.0.1:8000/ipp/print/office"));
  EXPECT_TRUE(isPrinterURI("ipps://printer.example/ipp/print"));
  EXPECT_FALSE(isPrinterURI("socket://127.0.0.1:9100"));
  EXPECT_FALSE(isPrinterURI("office"));
}

TEST(PrinterURIs, APrinterThatCannotBeReachedIsAnError) {
  ApplicationPrinter printer;
  std::string error;
  EXPECT_FALSE(askApplicationPrinter("ipp://127.0.0.1:1/ipp/print/none", &printer, &error));
  EXPECT_NE(error.find("127.0.0.1:1"), std::string::npos) << error;
  EXPECT_FALSE(printer.named);
  // `error` still holds the first call's text, so the next check looks for words that belong to
  // this failure.
  EXPECT_FALSE(askApplicationPrinter("office", &printer, &error));
  EXPECT_NE(error.find("not an IPP printer URI"), std::string::npos) << error;
}

}  // namespace
}  // namespace wqclient
