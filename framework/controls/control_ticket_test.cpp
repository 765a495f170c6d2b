// Tests of the job-ticket writes from a control: what the user-action writer and the
// correction writer store and mark.
#include "controls/control_ticket.h"

#include <gtest/gtest.h>

#include "controls/control_test_fixture.h"

namespace {

using wq::testing::PaneFixture;

// Fold offers only None while its default says Half, so its record ends up without an option
// model. The first operand is made a std::string because two string pointers cannot be added.
const std::string kOptions = std::string(wq::testing::kStapleAndBookletOptions) +
                             "*OpenUI *Fold/Fold: PickOne\n"
                             "*DefaultFold: Half\n"
                             "*Fold None/None: \"\"\n"
                             "*CloseUI: *Fold\n";

// Puts four controls on one pane. Records 1 and 3 share the keyword Staple, so a write from the
// edit text would show up under the same key as one from the pop-up. Controls must be added before
// build(), which makes the table from the entries collected so far.
class ControlTicketTest : public ::testing::Test {
 protected:
  ControlTicketTest() : pane_(kOptions) {
    staple_ = pane_.addPopup(1, "Staple");
    booklet_ = pane_.addCheckBox(2, "Booklet");
    edit_ = new NSTextField();
    pane_.add(3, edit_, kPDEControlEditText, "Staple");
    fold_ = pane_.addPopup(4, "Fold");  // its default names no choice: nothing is marked
    pane_.build();
  }
  PaneFixture pane_;
  // These pointers are borrowed: pane_ releases the controls when it is destroyed.
  NSPopUpButton* staple_;
  NSButton* booklet_;
  NSTextField* edit_;
  NSPopUpButton* fold_;
};

TEST_F(ControlTicketTest, UserChoiceIsStoredAndMarked) {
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

TEST_F(ControlTicketTest, CheckBoxStateIsTheChoiceIndex) {
  const struct {
    NSInteger state;
    const char* choice;
  } cases[] = {{1, "True"}, {0, "False"}};
  // On comes first, so the second pass has to replace a stored True instead of finding the ticket
  // empty.
  for (const auto& c : cases) {
    booklet_->setState(c.state);
    UpdateTicketWithPDEControl(pane_.record(2), pane_.session());
    EXPECT_EQ(pane_.stored("Booklet"), c.choice);
    EXPECT_EQ(pane_.marked("Booklet"), c.choice);
  }
}

TEST_F(ControlTicketTest, CorrectionMarksEveryKindButPopups) {
  staple_->selectItemAtIndex(1);
  PDECustomSetJobTicketWithArgument(pane_.record(1), pane_.session());
  EXPECT_EQ(pane_.stored("Staple"), "TopLeft");
  EXPECT_EQ(pane_.marked("Staple"), "None");  // a pop-up correction is not marked
  // The correction writer moves curIndex to the selected item, here from 0 to 1, which the user
  // writer does not do.
  EXPECT_EQ(pane_.record(1)->ppdInfo->curIndex, 1);

  booklet_->setState(1);
  PDECustomSetJobTicketWithArgument(pane_.record(2), pane_.session());
  EXPECT_EQ(pane_.stored("Booklet"), "True");
  EXPECT_EQ(pane_.marked("Booklet"), "True");
}

TEST_F(ControlTicketTest, EditTextsPopupsWithoutModelAndNoSelectionStoreNothing) {
  // 1 would be a valid Staple choice, so only the check of the control's kind keeps it out of the
  // ticket.
  edit_->setIntValue(1);
  UpdateTicketWithPDEControl(pane_.record(3), pane_.session());
  EXPECT_EQ(pane_.stored("Staple"), "-");
  // With no item selected the value is negative and fails the writer's range check.
  staple_->selectItemAtIndex(-1);
  PDECustomSetJobTicketWithArgument(pane_.record(1), pane_.session());
  EXPECT_EQ(pane_.stored("Staple"), "-");
  ASSERT_EQ(pane_.record(4)->ppdInfo, nullptr);
  // None is a real choice, so a missing selection cannot be why nothing is stored. The correction
  // writer also tries a temporary model for Fold, and that must not store anything either.
  fold_->selectItemAtIndex(0);
  UpdateTicketWithPDEControl(pane_.record(4), pane_.session());
  PDECustomSetJobTicketWithArgument(pane_.record(4), pane_.session());
  EXPECT_EQ(pane_.stored("Fold"), "-");
}

TEST_F(ControlTicketTest, WithoutPpdOnlyTheCorrectionWithItsOwnModelStores) {
  // Removed after the table was built, so record 1 still has its model. The correction writer
  // takes the keyword from that model and skips marking when the PPD is null.
  pane_.host()->setPPD(nullptr);
  staple_->selectItemAtIndex(2);
  UpdateTicketWithPDEControl(pane_.record(1), pane_.session());
  EXPECT_EQ(pane_.stored("Staple"), "-");
  PDECustomSetJobTicketWithArgument(pane_.record(1), pane_.session());
  EXPECT_EQ(pane_.stored("Staple"), "Dual");
  EXPECT_EQ(pane_.marked("Staple"), "None");
}

TEST(ControlTicket, ControlWithoutModelGetsATemporaryOne) {
  PaneFixture pane(kOptions);
  NSButton* box = new NSButton();
  pane.add(1, box, kPDEControlCheckBox, "Booklet");
  pane.build();
  // Made after the table, as a control whose model could not be had at build time.
  DeletePPDUIOption(pane.record(1)->ppdInfo);
  // The writer uses a model that is not null, so leaving the pointer set would make it read the
  // deleted one.
  pane.record(1)->ppdInfo = nullptr;
  box->setState(1);
  // State 1 picks index 1 of the temporary model, True, which is stored and, as this is no pop-up,
  // marked too.
  PDECustomSetJobTicketWithArgument(pane.record(1), pane.session());
  EXPECT_EQ(pane.stored("Booklet"), "True");
  EXPECT_EQ(pane.marked("Booklet"), "True");
  EXPECT_EQ(pane.record(1)->ppdInfo, nullptr);  // the temporary is gone
}

}  // namespace
