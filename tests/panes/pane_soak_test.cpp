// Many dialogs in a row: every pane created, refreshed, acted on, asked for its summary and
// torn down again, so that the sanitizers see any reference left behind.
#include <gtest/gtest.h>

#include "pane_harness.h"

namespace wq::panetest {
namespace {

// Enough rounds for a leak or a stale observer to show, few enough to stay quick.
constexpr int kRounds = 40;

TEST(PaneSoak, CreateRefreshActAndDestroyEveryPaneManyTimes) {
  const std::string options = setupOptions({"ZRPIBackTray"}) + finishingOptions() +
                              imageLayoutOptions() +
                              constraint("MediaType", "Two", "OutputBin", "One") +
                              constraint("Jog", "Three", "ZRFoldType", "") +
                              constraint("ZRBooklet", "Two", "ZRImageShift", "True");
  NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
  for (int round = 0; round < kRounds; ++round) {
    PrintDialog dialog(options, round % 2 ? "Office" : "Annex");
    PDEPanel* setup = dialog.open("SetupPane");
    PDEPanel* finishing = dialog.open("FinishingPane");
    PDEPanel* layout = dialog.open("ImageLayoutPane");
    ASSERT_TRUE(setup && finishing && layout);
    pick(popup(setup, "mediaTypePopUp"), round % 3 ? "Two" : "One");
    click(checkBox(setup, "qvCollateCheckBox"), round % 2);
    pick(popup(finishing, "jogPopUp"), "Three");
    click(checkBox(layout, "imageShiftCheckBox"), true);
    pick(popup(layout, "zrBookletPopUp"), "Two");
    centre->postNotificationName(CFSTR(kNSPrintInfoDidChangeNotification), nullptr);
    for (PDEPanel* pane : {setup, finishing, layout}) {
      pane->willShow();
      wq::OwnedRef<CFDictionaryRef> summary(pane->summaryInfo());
      wq::OwnedRef<CFArrayRef> keys(pane->supportedPPDOptionKeys());
      EXPECT_TRUE(pane->restoreValuesAndReturnError(nullptr));
      EXPECT_TRUE(pane->shouldPrint());
    }
    EXPECT_EQ(dialog.topLevel("ZRImageShift"), "False");
    dialog.closeAll();
    centre->postNotificationName(CFSTR(kPMPrintDestinationPaperDidChangeNotification), nullptr);
    EXPECT_EQ(CFGetRetainCount(dialog.host()), 1);
  }
}

}  // namespace
}  // namespace wq::panetest
