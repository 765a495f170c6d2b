// Tests of the job ticket: what the user-action writer and the correction writer store and
// mark, and what the reader finds.
#include "ppd/job_ticket.h"

#include <gtest/gtest.h>

#include "controls/control_test_fixture.h"
#include "platform/log.h"

namespace {

using wq::testing::PaneFixture;

const std::string kOptions = std::string(wq::testing::kStapleAndBookletOptions) +
                             "*OpenUI *Fold/Fold: PickOne\n"
                             "*DefaultFold: Half\n"
                             "*Fold None/None: \"\"\n"
                             "*CloseUI: *Fold\n";

class JobTicketTest : public ::testing::Test {
 protected:
  JobTicketTest() : pane_(kOptions) {
    staple_ = pane_.addPopup(1, "Staple");
    booklet_ = pane_.addCheckBox(2, "Booklet");
    edit_ = new NSTextField();
    pane_.add(3, edit_, kPDEControlEditText, "Staple");
    fold_ = pane_.addPopup(4, "Fold");  // its default names no choice: nothing is marked
    pane_.build();
  }
  PaneFixture pane_;
  NSPopUpButton* staple_;
  NSButton* booklet_;
  NSTextField* edit_;
  NSPopUpButton* fold_;
};

TEST_F(JobTicketTest, UserChoiceIsStoredAndMarked) {
  staple_->selectItemAtIndex(2);
  UpdateTicketWithPDEControl(pane_.record(1), pane_.session());
  EXPECT_EQ(pane_.stored("Staple"), "Dual");
  EXPECT_EQ(pane_.marked("Staple"), "Dual");
  // Again: already marked, stored the same.
  UpdateTicketWithPDEControl(pane_.record(1), pane_.session());
  EXPECT_EQ(pane_.stored("Staple"), "Dual");
  EXPECT_EQ(pane_.marked("Staple"), "Dual");
  EXPECT_EQ(pane_.record(1)->ppdInfo->curIndex, 0);  // the user writer leaves it
}

TEST_F(JobTicketTest, CheckBoxStateIsTheChoiceIndex) {
  const struct {
    NSInteger state;
    const char* choice;
  } cases[] = {{1, "True"}, {0, "False"}};
  for (const auto& c : cases) {
    booklet_->setState(c.state);
    UpdateTicketWithPDEControl(pane_.record(2), pane_.session());
    EXPECT_EQ(pane_.stored("Booklet"), c.choice);
    EXPECT_EQ(pane_.marked("Booklet"), c.choice);
  }
}

TEST_F(JobTicketTest, CorrectionMarksEveryKindButPopups) {
  staple_->selectItemAtIndex(1);
  PDECustomSetJobTicketWithArgument(pane_.record(1), pane_.session());
  EXPECT_EQ(pane_.stored("Staple"), "TopLeft");
  EXPECT_EQ(pane_.marked("Staple"), "None");  // a pop-up correction is not marked
  EXPECT_EQ(pane_.record(1)->ppdInfo->curIndex, 1);

  booklet_->setState(1);
  PDECustomSetJobTicketWithArgument(pane_.record(2), pane_.session());
  EXPECT_EQ(pane_.stored("Booklet"), "True");
  EXPECT_EQ(pane_.marked("Booklet"), "True");
}

TEST_F(JobTicketTest, EditTextsAndPopupsWithoutModelStoreNothing) {
  edit_->setIntValue(1);
  UpdateTicketWithPDEControl(pane_.record(3), pane_.session());
  EXPECT_EQ(pane_.stored("Staple"), "-");
  ASSERT_EQ(pane_.record(4)->ppdInfo, nullptr);
  fold_->selectItemAtIndex(0);
  UpdateTicketWithPDEControl(pane_.record(4), pane_.session());
  PDECustomSetJobTicketWithArgument(pane_.record(4), pane_.session());
  EXPECT_EQ(pane_.stored("Fold"), "-");
}

TEST_F(JobTicketTest, OutOfRangeIndexStoresNothing) {
  UpdateTicketWithPPDOption(pane_.session(), pane_.record(1)->ppdInfo, 3);
  UpdateTicketWithPPDOption(pane_.session(), pane_.record(1)->ppdInfo, -1);
  staple_->selectItemAtIndex(-1);
  PDECustomSetJobTicketWithArgument(pane_.record(1), pane_.session());
  EXPECT_EQ(pane_.stored("Staple"), "-");
  UpdateTicketWithPPDOption(nullptr, pane_.record(1)->ppdInfo, 0);
  UpdateTicketWithPPDOption(pane_.session(), nullptr, 0);
}

TEST_F(JobTicketTest, ReaderFindsOnlyStrings) {
  CFStringRef value = CFSTR("untouched");
  EXPECT_EQ(PDECustomGetJobTicketPPDDict(pane_.session(), CFSTR("Staple"), &value), -1);
  EXPECT_EQ(WQStringToUTF8(value), "untouched");
  pane_.store("Staple", "Dual");
  EXPECT_EQ(PDECustomGetJobTicketPPDDict(pane_.session(), CFSTR("Staple"), &value), 0);
  EXPECT_EQ(WQStringToUTF8(value), "Dual");
  SInt32 one = 1;
  CFNumberRef number = CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &one);
  CFDictionarySetValue(pane_.model(), CFSTR("Booklet"), number);
  CFRelease(number);
  EXPECT_EQ(PDECustomGetJobTicketPPDDict(pane_.session(), CFSTR("Booklet"), &value), -1);
}

TEST_F(JobTicketTest, WithoutPpdOnlyTheCorrectionWithItsOwnModelStores) {
  pane_.host()->setPPD(nullptr);
  staple_->selectItemAtIndex(2);
  UpdateTicketWithPDEControl(pane_.record(1), pane_.session());
  EXPECT_EQ(pane_.stored("Staple"), "-");
  PDECustomSetJobTicketWithArgument(pane_.record(1), pane_.session());
  EXPECT_EQ(pane_.stored("Staple"), "Dual");
  EXPECT_EQ(pane_.marked("Staple"), "None");
}

TEST(JobTicket, ControlWithoutModelGetsATemporaryOne) {
  PaneFixture pane(kOptions);
  NSButton* box = new NSButton();
  pane.add(1, box, kPDEControlCheckBox, "Booklet");
  pane.build();
  // Made after the table, as a control whose model could not be had at build time.
  DeletePPDUIOption(pane.record(1)->ppdInfo);
  pane.record(1)->ppdInfo = nullptr;
  box->setState(1);
  PDECustomSetJobTicketWithArgument(pane.record(1), pane.session());
  EXPECT_EQ(pane.stored("Booklet"), "True");
  EXPECT_EQ(pane.marked("Booklet"), "True");
  EXPECT_EQ(pane.record(1)->ppdInfo, nullptr);  // the temporary is gone
}

TEST(JobTicket, NoModelDictionaryStoresNothingButStillMarks) {
  PaneFixture pane(kOptions, nullptr);  // no current printer: no queue
  NSButton* box = pane.addCheckBox(1, "Booklet");
  pane.build();
  wq::LogCapture log;
  box->setState(1);
  UpdateTicketWithPDEControl(pane.record(1), pane.session());
  EXPECT_EQ(pane.marked("Booklet"), "True");
  CFStringRef value = nullptr;
  EXPECT_EQ(PDECustomGetJobTicketPPDDict(pane.session(), CFSTR("Booklet"), &value), -1);
  EXPECT_TRUE(log.contains("PDECoreGetModelDictionary ERR"));
}

TEST_F(JobTicketTest, PairsAndTopLevelValues) {
  EXPECT_EQ(PDECustomSetJobTicketPPDDict(pane_.session(), CFSTR("Staple"), CFSTR("TopLeft")), 0);
  EXPECT_EQ(pane_.stored("Staple"), "TopLeft");
  EXPECT_EQ(pane_.marked("Staple"), "TopLeft");
  EXPECT_EQ(PDECustomSetJobTicketPPDDict(pane_.session(), nullptr, CFSTR("TopLeft")), paramErr);

  pane_.setDuplexMode(2);
  SInt32 number = 0;
  EXPECT_EQ(
      PDECustomGetJobTicketSInt32DictPMPrintSettingsRef(pane_.session(), kPMDuplexingKey, &number),
      0);
  EXPECT_EQ(number, 2);
  EXPECT_NE(PDECustomGetJobTicketSInt32DictPMPrintSettingsRef(pane_.session(), "Missing", &number),
            0);
  EXPECT_EQ(number, -1);
  EXPECT_EQ(PDECustomGetJobTicketSInt32DictPMPrintSettingsRef(pane_.session(), "\xff", &number),
            -10);
  EXPECT_EQ(PDECustomGetJobTicketSInt32DictPMPageFormatRef(
                pane_.session(), "com.apple.print.PageFormat.PMOrientation", &number),
            0);
  EXPECT_EQ(number, 1);  // portrait
}

}  // namespace
