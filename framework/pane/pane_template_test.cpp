// The pane template and plug-in class without a bundle: what a pane does when it cannot be
// made, and the messages of a pane that has no layout table. Panes with their nibs are tested
// through the real bundles.
#include "pane/pane_template.h"

#include <gtest/gtest.h>

#include "pane/plugin_template.h"
#include "platform/log.h"
#include "platform/notifications.h"
#include "testing/ppd_fixture.h"

namespace {

// One labelled control gives the pane both a pop-up outlet and a text field outlet.
constexpr WQPaneControl kControls[] = {
    {"MediaType", WQPaneControlKind::kPopUp, 1, "mediaTypePopUp", "mediaTypeStaticText"}};

// The tag differs from the name, so the logged messages show which of the two each one uses.
constexpr WQPaneParameters kTestPaneDeclaration = {
    .name = "Test",
    .kind = "com.wqseries.test.pane",
    .classSuffix = "",
    .messageTag = "TestTable",
    .controls = kControls,
};

using TestPane = WQPane<kTestPaneDeclaration>;
using TestPanePlugIn = WQPanePlugIn<TestPane>;

// The smallest PPD text with the pane's option: one choice, which is also the default.
std::string media() {
  return "*OpenUI *MediaType/Media: PickOne\n*DefaultMediaType: Plain\n"
         "*MediaType Plain/Plain: \"\"\n*CloseUI: *MediaType\n";
}

TEST(PanePlugIn, MakesNoPaneWithoutPPDOrNibAndLetsGoOfTheHost) {
  wq::testing::HostFixture fixture(wq::testing::ppdHeader() + media());
  auto* plugIn = new TestPanePlugIn();
  // A null bundle is accepted but not kept, so the pane created below is handed none.
  EXPECT_TRUE(plugIn->initWithBundle(nullptr));
  EXPECT_STREQ(plugIn->className(), "TestPanePlugIn");
  wq::LogCapture log;
  // A PPD but no bundle to load the nib from: no tables, no pane.
  EXPECT_EQ(plugIn->PDEPanelsForType(CFSTR(kPMPrinterModulePDEType), fixture.host()), nullptr);
  // Back to the fixture's own reference: the refused pane has let go of the callback object.
  EXPECT_EQ(CFGetRetainCount(fixture.host()), 1);

  fixture.host()->setPPD(nullptr);
  EXPECT_EQ(plugIn->PDEPanelsForType(CFSTR(kPMPrinterModulePDEType), fixture.host()), nullptr);
  // The type is compared before a pane is created, so even a host without a PPD gets an empty
  // array here, not null.
  CFArrayRef none = plugIn->PDEPanelsForType(CFSTR("another type"), fixture.host());
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(CFArrayGetCount(none), 0);
  CFRelease(none);
  EXPECT_EQ(CFGetRetainCount(fixture.host()), 1);
  plugIn->release();
}

// The pane is never given initWithCallback, so its callback object, bundle and layout table are
// all null and each method takes its early way out.
TEST(PaneTemplate, APaneWithoutTablesAnswersWithItsMessagesAndDefaults) {
  auto* pane = new TestPane();
  wq::LogCapture log;
  pane->willShow();
  EXPECT_TRUE(pane->restoreValuesAndReturnError(nullptr));
  CFDictionaryRef summary = pane->summaryInfo();
  // Not even the display order entry is present, because summaryInfo returns before adding it.
  EXPECT_EQ(CFDictionaryGetCount(summary), 0);
  CFRelease(summary);
  // Four messages from three calls: willShow logs one through updateUI, restoring logs its own and
  // then another from its closing refresh, and the summary logs the last.
  EXPECT_EQ(log.messages(),
            (std::vector<std::string>{"[Test]updateUI", "[TestTable]restoreValuesAndReturnError",
                                      "[Test]updateUI", "[TestTable]summaryInfo"}));
  // Without a callback object, printing passes null settings and session on, and saving returns
  // before it reaches the ticket code; both still answer true.
  EXPECT_TRUE(pane->shouldPrint());
  EXPECT_TRUE(pane->shouldHide());
  EXPECT_TRUE(pane->saveValuesAndReturnError(nullptr));
  EXPECT_EQ(pane->panelName(), nullptr);
  EXPECT_EQ(pane->panelView(), nullptr);
  EXPECT_EQ(WQStringToUTF8(pane->panelKind()), "com.wqseries.test.pane");
  EXPECT_TRUE(pane->respondsToSelector("TestAction:"));
  EXPECT_TRUE(pane->respondsToSelector("updatePaperSize:"));
  EXPECT_TRUE(pane->respondsToSelector("DuplexUpdate:"));
  // The action selector is built from the pane's own name, so another pane's action is not
  // answered.
  EXPECT_FALSE(pane->respondsToSelector("SetupAction:"));
  // Null values check only that the names are known, since connecting null skips the class test.
  EXPECT_TRUE(pane->setOutlet("pdeView", nullptr));
  EXPECT_TRUE(pane->setOutlet("mediaTypePopUp", nullptr));
  EXPECT_TRUE(pane->setOutlet("mediaTypeStaticText", nullptr));
  EXPECT_FALSE(pane->setOutlet("noSuchOutlet", nullptr));
  pane->finalize();
  pane->release();
}

}  // namespace
