// The printer's strings files from the PPD's texts and translations.
#include "printer_strings.h"

#include <gtest/gtest.h>

namespace wqapp {
namespace {

// Each test gets a freshly opened PPD and its model. GoogleTest runs TearDown even when the
// assertion in SetUp fails, hence the null check before closing.
class FamilyStrings : public ::testing::Test {
 protected:
  void SetUp() override {
    ppd_ = ppdOpenFile(WQ_FAMILY_PPD);
    ASSERT_NE(ppd_, nullptr);
    model_ = mapPrinterModel(ppd_, WQ_FAMILY_PPD, nullptr);
  }
  void TearDown() override {
    if (ppd_ != nullptr) ppdClose(ppd_);
  }
  ppd_file_t* ppd_ = nullptr;
  PrinterModel model_;
};

TEST_F(FamilyStrings, ThePPDsOwnTextsForEveryPublishedValue) {
  // Compared as a whole list, so a further language or another order fails too.
  EXPECT_EQ(ppdLanguages(ppd_), (std::vector<std::string>{"en", "de", "fr"}));
  const std::string english = printerStrings(ppd_, model_, "en");
  // Searching up to the newline checks that the entry is complete, closing semicolon included.
  EXPECT_NE(english.find("\"media-type.transparency\" = \"Transparency\";\n"), std::string::npos);
  EXPECT_NE(english.find("\"toner-save\" = \"Toner Save\";\n"), std::string::npos);
  EXPECT_NE(english.find("\"finishings.20\" = \"Top Left, 1 Staple\";\n"), std::string::npos);
  EXPECT_NE(english.find("\"finishings.78\" = \"Left Edge, 3 Holes\";\n"), std::string::npos);
}

}  // namespace
}  // namespace wqapp
