// Pane creation, the protocol answers, defaults and stored values, two queues, printing,
// summary and teardown, through the real bundles.
#include <gtest/gtest.h>

#include "foundation/settings_layout.h"
#include "pane_harness.h"

namespace wq::panetest {
namespace {

using wq::OwnedRef;

// The order matters: the titles in the test of the protocol answers are matched to these names by
// index.
const char* const kBundles[] = {"SetupPane", "FinishingPane", "ImageLayoutPane"};

// One PPD body that serves all three panes, so that a single dialog can open them together.
std::string allOptions() {
  return setupOptions() + finishingOptions() + imageLayoutOptions();
}

// Two different refusals: without a PPD the plug-in answers null, while with a PPD but a foreign
// panel type it answers an empty array. In both cases the host must be left as it was.
TEST(PaneLifecycle, NoPaneWithoutPPDAndAnEmptyArrayForAnotherType) {
  for (const char* name : kBundles) {
    SCOPED_TRACE(name);
    OwnedRef<PDEPlugIn*> plugIn = wqdialog::makePlugIn(loadPaneBundle(name));
    ASSERT_NE(plugIn, nullptr);
    OwnedRef<WQHostCallback*> host(new WQHostCallback());
    host->setCurrentPrinter(CFSTR("Office"));
    // The host has a printer but no PPD yet, so even the right panel type yields null.
    EXPECT_EQ(plugIn->PDEPanelsForType(CFSTR(kPMPrinterModulePDEType), host), nullptr);

    testing::PpdFixture fixture(testing::ppdHeader() + allOptions());
    host->setPPD(fixture.ppd());
    OwnedRef<CFArrayRef> other(
        plugIn->PDEPanelsForType(CFSTR("11111111-2222-3333-4444-555555555555"), host));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(CFArrayGetCount(other), 0);
    // The count of 1 is the reference made by new above. A higher count would mean that the
    // refused request still kept the host.
    EXPECT_EQ(CFGetRetainCount(host), 1) << "no pane holds the host";
    // The null check comes first, so a missing dictionary fails the expectation instead of being
    // passed to CFDictionaryGetCount.
    EXPECT_EQ(WQPrintSettingsGetDictionary(host->printSettings()) != nullptr &&
                  CFDictionaryGetCount(WQPrintSettingsGetDictionary(host->printSettings())) == 0,
              true)
        << "nothing stored without a pane";
  }
}

TEST(PaneLifecycle, AnswersTitleKindAndHoldsTheHostUntilTornDown) {
  const char* titles[] = {"Setup", "Finishing", "Image Layout"};
  PrintDialog dialog(allOptions());
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(kBundles[i]);
    PDEPanel* pane = dialog.open(kBundles[i]);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(WQStringToUTF8(pane->panelName()), titles[i]);
    // This compares pointers, not text: a pane that built a new string on each call would fail.
    EXPECT_EQ(pane->panelName(), pane->panelName()) << "looked up once and kept";
    EXPECT_EQ(WQStringToUTF8(pane->panelKind()), paneKind(kBundles[i]));
    EXPECT_EQ(WQStringToUTF8(loadPaneBundle(kBundles[i])->bundleIdentifier()),
              paneKind(kBundles[i]));
    EXPECT_TRUE(pane->shouldHide());
    NSError* error = nullptr;
    EXPECT_TRUE(pane->saveValuesAndReturnError(&error));
    EXPECT_TRUE(pane->restoreValuesAndReturnError(&error));
    EXPECT_EQ(error, nullptr);
  }
  // One reference from the dialog plus one for each of three panes makes 4. A pane that retained
  // the host twice, or not at all, would change the sum.
  EXPECT_EQ(CFGetRetainCount(dialog.host()), 4) << "the dialog and three panes";
  dialog.closeAll();
  EXPECT_EQ(CFGetRetainCount(dialog.host()), 1);
}

// A second initWithBundle reports success but changes nothing. The pane's title shows which bundle
// is in use: "Setup", not "Finishing".
TEST(PaneLifecycle, InitWithBundleKeepsTheFirstBundle) {
  NSBundle* setup = loadPaneBundle("SetupPane");
  NSBundle* finishing = loadPaneBundle("FinishingPane");
  OwnedRef<PDEPlugIn*> plugIn = wqdialog::makePlugIn(setup);  // initialised with Setup's bundle
  EXPECT_TRUE(plugIn->initWithBundle(finishing));
  PrintDialog dialog(allOptions());
  OwnedRef<CFArrayRef> panes(
      plugIn->PDEPanelsForType(CFSTR(kPMPrinterModulePDEType), dialog.host()));
  ASSERT_NE(panes, nullptr);
  // The pointer is borrowed from the array and valid only while the array lives. The const_cast is
  // needed because the array hands out const objects.
  auto* pane = dynamic_cast<PDEPanel*>(const_cast<NSObject*>(CFArrayGetValueAtIndex(panes, 0)));
  EXPECT_EQ(WQStringToUTF8(pane->panelName()), "Setup");
  EXPECT_EQ(CFGetRetainCount(pane), 1) << "the array is the pane's only owner";
}

// ZRTandem is replaced by an option whose default, "Auto", is its second choice. This tells a pane
// that follows the PPD default from one that simply takes the first item.
TEST(PaneLifecycle, CreationWritesEveryVisibleDefaultToTheQueue) {
  PrintDialog dialog(setupOptions({"ZRTandem"}) +
                     pickOne("ZRTandem", "Auto", {{"Off", "Off"}, {"Auto", "Automatic"}}));
  PDEPanel* pane = dialog.open("SetupPane");
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(dialog.stored("MediaType"), "One");
  EXPECT_EQ(dialog.stored("ZRTandem"), "Auto");
  EXPECT_EQ(selectedChoice(popup(pane, "zrTandemPopUp")), "Auto");
  EXPECT_EQ(dialog.stored("QVCollate"), "False");
  // One entry for each of the ten Setup options, the check box included, although nothing was
  // picked.
  EXPECT_EQ(CFDictionaryGetCount(dialog.model()), 10);
}

// Values are stored before the panes open, since creation reads them. Office and Annex get
// different media types, and only Office a collate value, so any mixing of queues shows.
TEST(PaneLifecycle, StoredValuesReplaceDefaultsAndQueuesStayApart) {
  PrintDialog dialog(setupOptions());
  dialog.store("MediaType", "Three", "Office");
  dialog.store("QVCollate", "True", "Office");
  dialog.store("MediaType", "Two", "Annex");
  PDEPanel* office = dialog.open("SetupPane");
  EXPECT_EQ(selectedChoice(popup(office, "mediaTypePopUp")), "Three");
  EXPECT_EQ(checkBox(office, "qvCollateCheckBox")->state(), 1);

  // The queue must change before the second pane is opened, which then reads and writes under
  // Annex. The Office pane stays open meanwhile.
  dialog.setQueue("Annex");
  PDEPanel* annex = dialog.open("SetupPane");
  EXPECT_EQ(selectedChoice(popup(annex, "mediaTypePopUp")), "Two");
  EXPECT_EQ(checkBox(annex, "qvCollateCheckBox")->state(), 0);
  // Annex had no stored collate value, so creating its pane writes the PPD default there and not
  // Office's "True".
  EXPECT_EQ(dialog.stored("QVCollate", "Annex"), "False");
  EXPECT_EQ(dialog.stored("MediaType", "Office"), "Three") << "Office untouched";
  EXPECT_EQ(dialog.stored("QVCollate", "Office"), "True");
}

// The PPD lacks Punch Holes but the queue has a value for it. Neither the keys nor the summary may
// mention it, yet printing must still pass it on.
TEST(PaneLifecycle, StoredValueOfAHiddenOptionIsKeptOutOfThePaneButPrinted) {
  PrintDialog dialog(finishingOptions({"ZRPunchHoles"}));
  dialog.store("ZRPunchHoles", "Four");
  PDEPanel* pane = dialog.open("FinishingPane");
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(dialog.stored("ZRPunchHoles"), "Four");
  wq::OwnedRef<CFArrayRef> keys(pane->supportedPPDOptionKeys());
  EXPECT_EQ(strings(keys), (std::vector<std::string>{"Jog", "ZRStapleLocation", "ZRPunchSet",
                                                     "ZRFoldType", "OutputBin", "OutputFaceup"}));
  wq::OwnedRef<CFDictionaryRef> summary(pane->summaryInfo());
  EXPECT_EQ(CFDictionaryGetValue(summary, CFSTR("Punch Holes")), nullptr);

  pick(popup(pane, "jogPopUp"), "Two");
  // Printing copies the stored values to the top level of the print settings. The checks below
  // cover three sources: a hidden option's value, a picked one and an untouched default.
  EXPECT_TRUE(pane->shouldPrint());
  EXPECT_TRUE(pane->shouldPrint()) << "twice, same result";
  EXPECT_EQ(dialog.topLevel("ZRPunchHoles"), "Four");
  EXPECT_EQ(dialog.topLevel("Jog"), "Two");
  EXPECT_EQ(dialog.topLevel("OutputBin"), "One");
}

// Smoothing is left out and Image Shift is redefined with default True and its own texts. The
// order must therefore have five of the six titles, without the colon their labels show.
TEST(PaneLifecycle, SummaryListsVisibleControlsInLayoutOrderWithOnOff) {
  PrintDialog dialog(imageLayoutOptions({"ZRImageShift", "ZRSmoothing"}) +
                     boolean("ZRImageShift", "True", /*withTexts=*/true));
  PDEPanel* pane = dialog.open("ImageLayoutPane");
  ASSERT_NE(pane, nullptr);
  wq::OwnedRef<CFDictionaryRef> summary(pane->summaryInfo());
  // The array belongs to the summary dictionary and is not released here, so it is valid only as
  // long as the summary is.
  auto order =
      static_cast<CFArrayRef>(CFDictionaryGetValue(summary, CFSTR("Summary Display Order")));
  EXPECT_EQ(strings(order), (std::vector<std::string>{"Booklet", "Image Shift", "Resolution",
                                                      "Toner Save", "Print Position"}));
  EXPECT_EQ(
      WQStringToUTF8(static_cast<CFStringRef>(CFDictionaryGetValue(summary, CFSTR("Image Shift")))),
      "On Text");
  EXPECT_EQ(
      WQStringToUTF8(static_cast<CFStringRef>(CFDictionaryGetValue(summary, CFSTR("Booklet")))),
      "ZRBooklet One");
}

// The choices are Off and On, so the box finds no True or False to match the default "On" and
// stays unchecked. The summary then follows the box and says plain "Off", not the PPD's "Collate
// off".
TEST(PaneLifecycle, CheckBoxWithoutTrueFalseChoicesLogsAndSummarisesAsOnOff) {
  // The capture has to start before the pane opens, because the error is logged during creation.
  wq::LogCapture log;
  PrintDialog dialog(setupOptions({"QVCollate"}) +
                     pickOne("QVCollate", "On", {{"Off", "Collate off"}, {"On", "Collate on"}}));
  PDEPanel* pane = dialog.open("SetupPane");
  ASSERT_NE(pane, nullptr);
  EXPECT_TRUE(log.contains("[CheckBox] Error!"));
  EXPECT_EQ(checkBox(pane, "qvCollateCheckBox")->state(), 0) << "the nib's state stays";
  wq::OwnedRef<CFDictionaryRef> summary(pane->summaryInfo());
  auto order =
      static_cast<CFArrayRef>(CFDictionaryGetValue(summary, CFSTR("Summary Display Order")));
  // All ten Setup controls are still listed in spite of the error. The assertion also makes
  // reading the first entry on the next line possible.
  ASSERT_EQ(CFArrayGetCount(order), 10);
  EXPECT_EQ(strings(order)[0], "Collate") << "the check box comes first";
  EXPECT_EQ(
      WQStringToUTF8(static_cast<CFStringRef>(CFDictionaryGetValue(summary, CFSTR("Collate")))),
      "Off");
}

TEST(PaneLifecycle, OptionChangedOutsideThePaneIsStoredAndShown) {
  PrintDialog dialog(finishingOptions());
  PDEPanel* pane = dialog.open("FinishingPane");
  wq::LogCapture log;
  // Stands for a change made elsewhere in the dialog: the pane must both store the new value and
  // move its own selection.
  pane->PPDOptionKeyValueDidChange(CFSTR("OutputBin"), CFSTR("Three"));
  EXPECT_EQ(dialog.stored("OutputBin"), "Three");
  EXPECT_EQ(selectedChoice(popup(pane, "outputBinPopUp")), "Three");
  // A choice no item carries is stored anyway; the pop-up keeps its selection.
  pane->PPDOptionKeyValueDidChange(CFSTR("OutputBin"), CFSTR("Nowhere"));
  EXPECT_EQ(dialog.stored("OutputBin"), "Nowhere");
  EXPECT_EQ(selectedChoice(popup(pane, "outputBinPopUp")), "Three");
  EXPECT_TRUE(log.contains("[PopUp] index is Not Found"));
  // A null choice is accepted, and the option then reads back as an empty string.
  pane->PPDOptionKeyValueDidChange(CFSTR("OutputBin"), nullptr);
  EXPECT_EQ(dialog.stored("OutputBin"), "");
}

TEST(PaneLifecycle, RestoreBringsBackDefaultsThenStoredValues) {
  PrintDialog dialog(finishingOptions());
  PDEPanel* pane = dialog.open("FinishingPane");
  // Stored behind the pane's back after creation, so the pop-up can only show "Three" if the
  // restore reads the queue again.
  dialog.store("Jog", "Three");
  NSError* error = nullptr;
  EXPECT_TRUE(pane->restoreValuesAndReturnError(&error));
  EXPECT_EQ(selectedChoice(popup(pane, "jogPopUp")), "Three");
  EXPECT_EQ(dialog.stored("ZRFoldType"), "One");
}

// Each notification is preceded by a new stored value, so the pop-up moves only if that
// notification made the pane read the queue again.
TEST(PaneLifecycle, NotificationsRefreshALivePaneAndNoLongerReachATornDownOne) {
  PrintDialog dialog(finishingOptions());
  PDEPanel* pane = dialog.open("FinishingPane");
  NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
  // One observation for each of the two notifications posted below.
  EXPECT_EQ(centre->observationCount(pane), 2u);
  dialog.store("Jog", "Two");
  centre->postNotificationName(CFSTR(kPMPrintDestinationPaperDidChangeNotification), nullptr);
  EXPECT_EQ(selectedChoice(popup(pane, "jogPopUp")), "Two");
  dialog.store("Jog", "Three");
  centre->postNotificationName(CFSTR(kNSPrintInfoDidChangeNotification), dialog.host());
  EXPECT_EQ(selectedChoice(popup(pane, "jogPopUp")), "Three");
  // Kept only as a key for counting observations. After closeAll it must not be used to reach the
  // pane.
  const NSObject* gone = pane;
  dialog.closeAll();
  EXPECT_EQ(centre->observationCount(gone), 0u);
  // Nothing is checked after these two posts: the test passes if no observer of a torn-down pane
  // is called.
  centre->postNotificationName(CFSTR(kPMPrintDestinationPaperDidChangeNotification), nullptr);
  centre->postNotificationName(CFSTR(kNSPrintInfoDidChangeNotification), nullptr);
}

TEST(PaneLifecycle, DamagedStoredSettingsAreLeftAloneAndThePanesStillWork) {
  PrintDialog dialog(allOptions());
  // A string where the panes' stored dictionary should be. It has to be in place before the first
  // pane opens.
  PMPrintSettingsSetValue(dialog.settings(), CFSTR(kQVSettingsRootKey), CFSTR("damaged"), false);
  wq::LogCapture log;
  for (const char* name : kBundles) {
    SCOPED_TRACE(name);
    PDEPanel* pane = dialog.open(name);
    ASSERT_NE(pane, nullptr);
    pane->willShow();
    EXPECT_TRUE(pane->shouldPrint());
  }
  pick(popup(dialog.open("FinishingPane"), "jogPopUp"), "Two");
  // The string must survive opening, printing and picking; the panes may not replace it with a new
  // dictionary.
  EXPECT_EQ(dialog.topLevel(kQVSettingsRootKey), "damaged");
  EXPECT_EQ(dialog.topLevel("Jog"), "") << "nothing to copy without a model dictionary";
}

}  // namespace
}  // namespace wq::panetest
