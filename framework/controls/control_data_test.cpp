// Tests of the control data operations: values with both numbering conventions, whole-control
// and single-item enabling for every kind, item counts and radio-group positions.
#include "controls/control_data.h"

#include <gtest/gtest.h>

#include "controls/control_test_fixture.h"
#include "controls/controls_compat.h"
#include "platform/log.h"

namespace {

using wq::testing::PaneFixture;

// The test bodies depend on this option text: "Staple" gives three choices with the first as
// default, "Top Left" second and "Dual" third. "Punch" has to stay absent from it.
const char* const kOptions = wq::testing::kStapleAndBookletOptions;

// Builds one pane that holds a control of each kind under test, addressed by the ids given in the
// constructor. Controls are added first and build() comes last; after that at() hands out the
// records. GoogleTest constructs a new fixture for each TEST_F, so items disabled or selections
// moved in one test don't reach the next.
class ControlDataTest : public ::testing::Test {
 protected:
  ControlDataTest() : pane_(kOptions) {
    popup_ = pane_.addPopup(1, "Staple");
    noModel_ = pane_.addPopup(2, "Punch");  // the PPD lacks it
    box_ = pane_.addCheckBox(3, "Booklet");
    label_ = pane_.addLabel(4, "Staple");
    row_ = pane_.addRadioGroup(5, "Staple", 1, 3);
    column_ = pane_.addRadioGroup(6, "Staple", 3, 1);
    square_ = pane_.addRadioGroup(7, "Staple", 2, 2);
    // Has no member pointer; the radio test reaches this matrix through its record's control.
    pane_.addRadioGroup(8, "Staple", 1, 1);
    group_ = new NSControl();
    pane_.add(9, group_, kPDEControlGroupBox, nullptr);
    browser_ = new NSControl();
    pane_.add(10, browser_, kPDEControlDataBrowser, nullptr);
    edit_ = new NSTextField();
    pane_.add(11, edit_, kPDEControlEditText, nullptr);
    pane_.build();
  }
  PDEControlData* at(SInt32 id) { return pane_.record(id); }

  PaneFixture pane_;
  NSPopUpButton* popup_;
  NSPopUpButton* noModel_;
  NSButton* box_;
  NSTextField* label_;
  NSMatrix* row_;
  NSMatrix* column_;
  NSMatrix* square_;
  NSControl* group_;
  NSControl* browser_;
  NSTextField* edit_;
};

// With the flag clear, values are item numbers from 1, so 1 selects index 0; with it set they are
// indexes, so 2 selects index 2 and reads back as 3.
TEST_F(ControlDataTest, PopupPositionsCountFromZeroOrOne) {
  PDEControlDataSetIntValue(at(1), 1, false);
  EXPECT_EQ(popup_->indexOfSelectedItem(), 0);
  EXPECT_EQ(PDEControlDataGetIntValue(at(1), false), 1);
  EXPECT_EQ(PDEControlDataGetIntValue(at(1), true), 0);
  PDEControlDataSetIntValue(at(1), 2, true);
  EXPECT_EQ(popup_->indexOfSelectedItem(), 2);
  EXPECT_EQ(PDEControlDataGetIntValue(at(1), false), 3);
  popup_->selectItemAtIndex(-1);  // nothing selected
  EXPECT_EQ(PDEControlDataGetIntValue(at(1), true), -1);
  // An empty selection is index -1, and the shift to item numbers turns it into 0. A caller
  // counting from 1 must therefore test for 0, not -1.
  EXPECT_EQ(PDEControlDataGetIntValue(at(1), false), 0);
}

// Value calls need the option model, while item calls work on the menu itself. Setting item 2
// would select index 1, so the selection staying at 0 shows that the value was ignored.
TEST_F(ControlDataTest, PopupWithoutOptionModelHasNoValueButItemsStillWork) {
  noModel_->addItemWithTitle(CFSTR("A"));
  noModel_->addItemWithTitle(CFSTR("B"));
  noModel_->selectItemAtIndex(0);
  PDEControlDataSetIntValue(at(2), 2, false);
  EXPECT_EQ(noModel_->indexOfSelectedItem(), 0);
  EXPECT_EQ(PDEControlDataGetIntValue(at(2), true), -1);
  PDEControlDataItemSetEnabled(at(2), 2, false);
  EXPECT_FALSE(noModel_->itemAtIndex(1)->isEnabled());
  PDEControlDataSetEnabled(at(2), false);
  EXPECT_FALSE(noModel_->isEnabled());
}

// A check box's value is its state, 0 or 1, so no shift between numbering conventions applies. It
// has no items either, hence the count of -1.
TEST_F(ControlDataTest, CheckBoxValueIgnoresTheFlag) {
  PDEControlDataSetIntValue(at(3), 1, false);
  EXPECT_EQ(box_->state(), 1);
  EXPECT_EQ(PDEControlDataGetIntValue(at(3), true), 1);
  EXPECT_EQ(PDEControlDataGetIntValue(at(3), false), 1);
  PDEControlDataSetIntValue(at(3), 0, true);
  EXPECT_EQ(box_->state(), 0);
  EXPECT_EQ(PDEControlDataItemGetCount(at(3)), -1);
  EXPECT_FALSE(PDEControlDataItemIsEnabled(at(3), 1));
}

// One of row and column is 0 in each case, and the other equals value - 1: item 3 in the single
// row is the cell at row 0, column 2.
struct RadioCase {
  SInt32 id;
  SInt32 value;   // set with the flag clear
  NSInteger row;  // the cell that gets selected
  NSInteger column;
  SInt32 count;
};

TEST_F(ControlDataTest, RadioGroupsLieAlongTheirOnlyRowOrColumn) {
  const RadioCase cases[] = {
      {5, 3, 0, 2, 3},  // one row of three
      {6, 2, 1, 0, 3},  // one column of three
      {8, 1, 0, 0, 1},  // one cell
  };
  for (const RadioCase& c : cases) {
    auto* matrix = static_cast<NSMatrix*>(at(c.id)->control);
    PDEControlDataSetIntValue(at(c.id), c.value, false);
    EXPECT_EQ(matrix->selectedRow(), c.row) << c.id;
    EXPECT_EQ(matrix->selectedColumn(), c.column) << c.id;
    EXPECT_EQ(PDEControlDataGetIntValue(at(c.id), false), c.value) << c.id;
    EXPECT_EQ(PDEControlDataGetIntValue(at(c.id), true), c.value - 1) << c.id;
    EXPECT_EQ(PDEControlDataItemGetCount(at(c.id)), c.count) << c.id;
    // Item c.value is the selected cell; disabling it disables exactly that cell.
    PDEControlDataItemSetEnabled(at(c.id), c.value, false);
    EXPECT_FALSE(matrix->cellAtRow(c.row, c.column)->isEnabled()) << c.id;
    EXPECT_FALSE(PDEControlDataItemIsEnabled(at(c.id), c.value)) << c.id;
  }
  // Only item 3 of the row and item 2 of the column were disabled, so their first cells must still
  // be enabled. The one-cell group can't be checked this way, as its first cell is the disabled
  // one.
  EXPECT_TRUE(row_->cellAtRow(0, 0)->isEnabled());
  EXPECT_TRUE(column_->cellAtRow(0, 0)->isEnabled());
  // Beyond the last cell: not enabled, left alone.
  EXPECT_FALSE(PDEControlDataItemIsEnabled(at(5), 4));
  PDEControlDataItemSetEnabled(at(5), 4, false);
}

// mGetRadioItemNum reports 0 columns and 0 rows for two by two, so no position maps to a cell.
// Reading gives -1 even though a cell is selected.
TEST_F(ControlDataTest, ASquareMatrixIsNoRadioGroup) {
  square_->selectCellAtRow(1, 1);
  EXPECT_EQ(PDEControlDataItemGetCount(at(7)), -1);
  EXPECT_EQ(PDEControlDataGetIntValue(at(7), true), -1);
  EXPECT_FALSE(PDEControlDataItemIsEnabled(at(7), 1));
  PDEControlDataSetIntValue(at(7), 1, true);
  EXPECT_EQ(square_->selectedRow(), 1);  // unchanged
  PDEControlDataItemSetEnabled(at(7), 1, false);
  EXPECT_TRUE(square_->cellAtRow(0, 0)->isEnabled());
  PDEControlDataSetEnabled(at(7), false);  // the whole control still can be disabled
  EXPECT_FALSE(square_->isEnabled());
}

TEST_F(ControlDataTest, ItemZeroIsItemOne) {
  PDEControlDataItemSetEnabled(at(1), 0, false);
  EXPECT_FALSE(popup_->itemAtIndex(0)->isEnabled());
  EXPECT_TRUE(popup_->itemAtIndex(1)->isEnabled());
  EXPECT_FALSE(PDEControlDataItemIsEnabled(at(1), 1));
  // Enabling through item 1 and reading through item 0 checks the alias in the other direction.
  PDEControlDataItemSetEnabled(at(1), 1, true);
  EXPECT_TRUE(PDEControlDataItemIsEnabled(at(1), 0));
  EXPECT_FALSE(PDEControlDataItemIsEnabled(at(1), 4));
  // Only 0 is folded into item 1; a negative number stays out of range.
  EXPECT_FALSE(PDEControlDataItemIsEnabled(at(1), -1));
  EXPECT_EQ(PDEControlDataItemGetCount(at(1)), 3);
}

TEST_F(ControlDataTest, ALabelGreysButKeepsItsOwnEnabledState) {
  PDEControlDataSetEnabled(at(4), false);
  EXPECT_EQ(label_->textColor(), NSColor::grayColor());
  EXPECT_TRUE(label_->isEnabled());
  // Disabling a label changes its colour only, so this call can't tell whether a label is greyed.
  EXPECT_TRUE(PDEControlDataIsEnabled(at(4)));
  PDEControlDataSetEnabled(at(4), true);
  EXPECT_EQ(label_->textColor(), NSColor::blackColor());
}

// Both controls are plain NSControl objects, so it is the record's kind that exempts them.
TEST_F(ControlDataTest, GroupBoxesAndBrowsersAreNeverDisabled) {
  PDEControlDataSetEnabled(at(9), false);
  PDEControlDataSetEnabled(at(10), false);
  EXPECT_TRUE(group_->isEnabled());
  EXPECT_TRUE(browser_->isEnabled());
  PDEControlDataSetEnabled(at(11), false);
  EXPECT_FALSE(edit_->isEnabled());
}

TEST_F(ControlDataTest, NullRecordsDoNothing) {
  PDEControlDataSetIntValue(nullptr, 1, true);
  EXPECT_EQ(PDEControlDataGetIntValue(nullptr, true), -1);
  PDEControlDataSetEnabled(nullptr, false);
  EXPECT_FALSE(PDEControlDataIsEnabled(nullptr));
  EXPECT_EQ(PDEControlDataItemGetCount(nullptr), -1);
  EXPECT_FALSE(PDEControlDataItemIsEnabled(nullptr, 1));
  PDEControlDataItemSetEnabled(nullptr, 1, false);
  EXPECT_EQ(PDEControlDataGetPPDValueString(nullptr), nullptr);
  EXPECT_EQ(PDEControlDataDefValue(nullptr), -1);
  EXPECT_FALSE(PDEControlDataIsHidden(nullptr));
}

TEST_F(ControlDataTest, PpdValueStringsBothWays) {
  PDEControlDataSetPPDValueString(at(1), CFSTR("dual"));  // case-insensitive lookup
  EXPECT_EQ(popup_->indexOfSelectedItem(), 2);
  // The keyword comes back as the option model spells it, not as the caller typed it.
  EXPECT_EQ(WQStringToUTF8(PDEControlDataGetPPDValueString(at(1))), "Dual");
  PDEControlDataSetPPDValueString(at(1), CFSTR("Nowhere"));  // falls back to the default
  EXPECT_EQ(popup_->indexOfSelectedItem(), 0);

  // Where a check box has an option model, its state doubles as the choice index, so this round
  // trip needs "False" at index 0 and "True" at 1.
  PDEControlDataSetPPDValueString(at(3), CFSTR("True"));
  EXPECT_EQ(box_->state(), 1);
  EXPECT_EQ(WQStringToUTF8(PDEControlDataGetPPDValueString(at(3))), "True");
  PDEControlDataSetPPDValueString(at(3), CFSTR("False"));
  EXPECT_EQ(WQStringToUTF8(PDEControlDataGetPPDValueString(at(3))), "False");

  PDEControlDataSetPPDValueString(at(11), CFSTR("typed"));
  EXPECT_EQ(WQStringToUTF8(PDEControlDataGetPPDValueString(at(11))), "typed");

  wq::LogCapture log;
  EXPECT_EQ(PDEControlDataGetPPDValueString(at(9)), nullptr);
  EXPECT_EQ(log.messages().size(), 1u);
}

TEST_F(ControlDataTest, DefaultsFromTheOptionAndFromTheRecord) {
  PDEControlDataSetIntValue(at(1), 2, true);
  PDEControlDataSetDefaultSetting(at(1));
  EXPECT_EQ(popup_->indexOfSelectedItem(), 0);
  // defValue counts from 1, unlike the option's default index, so 2 selects index 1.
  at(1)->defValue = 2;
  PDEControlDataSetDefault(at(1));
  EXPECT_EQ(popup_->indexOfSelectedItem(), 1);
}

TEST_F(ControlDataTest, PopupItemStatesAndRebuild) {
  PDEControlDataItemSetEnabled(at(1), 2, false);
  // The function writes one flag per menu item without knowing the array's size, so three items
  // need three entries. The 9s make an unwritten entry visible.
  UInt8 states[3] = {9, 9, 9};
  EXPECT_EQ(CCGetPopupButtonItemState(popup_, nullptr, states), 3);
  EXPECT_EQ(states[0], 1);
  EXPECT_EQ(states[1], 0);
  EXPECT_EQ(CCGetPopupButtonItemState(nullptr, nullptr, states), -1);
  EXPECT_EQ(CCRebuildPopupMenuWithPPDOption(popup_, at(1)->ppdInfo), 3);
  EXPECT_EQ(WQStringToUTF8(popup_->itemAtIndex(1)->title()), "Top Left");
  // Rebuilding replaces the items, so the disabled state set above is lost; a caller that needs it
  // must apply it again.
  EXPECT_TRUE(popup_->itemAtIndex(1)->isEnabled());
}

}  // namespace
