// The three panes on the printer family's own PPD: every control shown as designed, the
// defaults stored without a complaint, and everything handed to the job when printing.
#include <gtest/gtest.h>

#include "pane_harness.h"

namespace wq::panetest {
namespace {

TEST(FamilyPPD, EveryPaneShowsAllItsControlsAndPrintsAllItsValues) {
  const std::string text = readFile(WQ_FAMILY_PPD);
  ASSERT_FALSE(text.empty()) << WQ_FAMILY_PPD;
  // Capture begins before the dialog is made, so complaints raised while the panes open and store
  // their defaults are caught too.
  wq::LogCapture log;
  PrintDialog dialog(text, "Office", /*complete=*/true);
  ASSERT_NE(dialog.ppd(), nullptr);
  // The key counts add up to the size of the stored model checked further down: 10 + 7 + 6 = 23.
  // An option added to a pane changes both numbers.
  struct Case {
    const char* bundle;
    double height;
    size_t keys;
  } cases[] = {{"SetupPane", 346, 10}, {"FinishingPane", 252, 7}, {"ImageLayoutPane", 218, 6}};
  std::vector<PDEPanel*> panes;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bundle);
    PDEPanel* pane = dialog.open(c.bundle);
    ASSERT_NE(pane, nullptr);
    panes.push_back(pane);
    EXPECT_EQ(pane->panelView()->frame().size.height, c.height);
    for (NSView* view : pane->panelView()->subviews())
      EXPECT_FALSE(view->isHidden()) << view->identifier();
    wq::OwnedRef<CFArrayRef> keys(pane->supportedPPDOptionKeys());
    EXPECT_EQ(static_cast<size_t>(CFArrayGetCount(keys)), c.keys);
    wq::OwnedRef<CFDictionaryRef> summary(pane->summaryInfo());
    // The summary holds one entry per key plus the order entry, so Setup with 10 keys gives 11.
    EXPECT_EQ(static_cast<size_t>(CFDictionaryGetCount(summary)), c.keys + 1);
  }
  EXPECT_FALSE(log.contains("[PopUp] index is Not Found"));
  EXPECT_FALSE(log.contains("[CheckBox] Error!"));
  for (PDEPanel* pane : panes) pane->willShow();
  // Only the first pane is asked, yet the keywords checked below come from all three panes.
  EXPECT_TRUE(panes[0]->shouldPrint());
  CFDictionaryRef model = dialog.model();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(CFDictionaryGetCount(model), 23);
  for (const char* keyword : {"QVCollate", "MediaType", "ZRTandem", "Jog", "OutputFaceup",
                              "ZRBooklet", "ZRImageShift", "ZRPrintPosition"}) {
    EXPECT_EQ(dialog.topLevel(keyword), dialog.stored(keyword)) << keyword;
    // Both readers return "" for an absent value, so the equality above would also hold if neither
    // place had the keyword. This check rules that out.
    EXPECT_NE(dialog.topLevel(keyword), "") << keyword;
  }
}

}  // namespace
}  // namespace wq::panetest
