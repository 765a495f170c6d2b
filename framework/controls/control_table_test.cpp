// Tests of the control table: building, lookups by control, identifier and position, the
// option models it makes, and the radio-group geometry.
#include "controls/control_table.h"

#include <gtest/gtest.h>

#include "controls/control_test_fixture.h"
#include "controls/controls_compat.h"

namespace {

using wq::testing::PaneFixture;

// The order of the choices matters: the tests count on Plain and False being index 0, Thick and
// True index 1. Staple is left out on purpose, for the test of a keyword the PPD lacks.
const char* const kOptions =
    "*OpenUI *MediaType/Media Type: PickOne\n"
    "*DefaultMediaType: Plain\n"
    "*MediaType Plain/Plain Paper: \"\"\n"
    "*MediaType Thick/Thick Paper: \"\"\n"
    "*CloseUI: *MediaType\n"
    "*OpenUI *Booklet/Booklet: Boolean\n"
    "*DefaultBooklet: False\n"
    "*Booklet False/Off: \"\"\n"
    "*Booklet True/On: \"\"\n"
    "*CloseUI: *Booklet\n";

TEST(ControlTable, KeepsEntryOrderAndIgnoresTheTerminator) {
  constexpr SInt16 kEntries = 19;
  std::vector<NSButton*> buttons;
  std::vector<PDEControlTableEntry> entries;
  for (SInt16 i = 0; i < kEntries; ++i) {
    buttons.push_back(new NSButton());
    entries.push_back({static_cast<SInt16>(100 + i), buttons.back(), kPDEControlCheckBox, nullptr});
  }
  // The array now holds 20 entries while the count passed is 19, so the terminator must not turn
  // up as a record.
  entries.push_back({});  // the panes' all-zero terminator
  PDEControlTableRef table = nullptr;
  CTblCreate(&table, entries.data(), kEntries, nullptr);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(PDEControlDataTblGetCount(table), kEntries);
  for (SInt16 i = 0; i < kEntries; ++i) {
    const PDEControlData* record = PDEControlDataGetByIndex(table, i);
    EXPECT_EQ(record->id, 100 + i);
    EXPECT_EQ(record->control, buttons[i]);
    EXPECT_EQ(record->kind, kPDEControlCheckBox);
    EXPECT_EQ(record->ppdInfo, nullptr);  // no PPD
  }
  // Valid indexes run from 0 to 18. The one before and the one after must give null, not a
  // neighbouring record.
  EXPECT_EQ(PDEControlDataGetByIndex(table, -1), nullptr);
  EXPECT_EQ(PDEControlDataGetByIndex(table, kEntries), nullptr);
  CTblRelease(&table);
  EXPECT_EQ(table, nullptr);
  // Dropped only after the table is gone, so that no record points at a button already freed.
  for (NSButton* button : buttons) button->release();
}

TEST(ControlTable, OptionModelsOnlyForKeyedNonLabelsThePpdOffers) {
  PaneFixture pane(kOptions);
  NSPopUpButton* media = pane.addPopup(1, "MediaType");
  pane.addLabel(2, "MediaType");
  pane.addPopup(3, "Staple");  // not in the PPD
  pane.addCheckBox(4, "Booklet");
  pane.addCheckBox(5, nullptr);
  // Read before build() so that the opposite result after it can only come from building the
  // table.
  EXPECT_TRUE(media->autoenablesItems());
  pane.build();

  EXPECT_NE(pane.record(1)->ppdInfo, nullptr);
  EXPECT_EQ(pane.record(2)->ppdInfo, nullptr);  // labels stand for no choice
  EXPECT_EQ(pane.record(3)->ppdInfo, nullptr);
  // The fixture found no such option and so added no items. The value must then be -1, because 0
  // would stand for the first choice.
  EXPECT_EQ(PDEControlDataGetIntValue(pane.record(3), true), -1);
  EXPECT_NE(pane.record(4)->ppdInfo, nullptr);
  EXPECT_EQ(pane.record(5)->ppdInfo, nullptr);
  // In AppKit, a menu that enables its items automatically overrides states set item by item, so
  // single choices could not be kept disabled.
  EXPECT_FALSE(media->autoenablesItems());
  EXPECT_EQ(WQStringToUTF8(pane.record(1)->ppdInfo->keyword), "MediaType");
}

TEST(ControlTable, LookupsTakeTheFirstMatchAndReportAbsence) {
  NSButton* first = new NSButton();
  NSButton* second = new NSButton();
  NSButton* stranger = new NSButton();
  // Identifier 7 occurs twice and `second` sits in two records, so the lookup by identifier and
  // the lookup by control each have two candidates to choose from.
  const PDEControlTableEntry entries[] = {
      {7, first, kPDEControlCheckBox, nullptr},
      {7, second, kPDEControlCheckBox, nullptr},
      {9, second, kPDEControlCheckBox, nullptr},
  };
  PDEControlTableRef table = nullptr;
  CTblCreate(&table, entries, 3, nullptr);

  EXPECT_EQ(PDEControlDataGetByID(table, 7)->control, first);
  EXPECT_EQ(CTblGetID(table, second), 7);  // the first record holding it
  EXPECT_EQ(CTblGetID(table, stranger), -1);
  EXPECT_EQ(PDEControlDataGetByID(table, 8), nullptr);

  CTblRelease(&table);
  first->release();
  second->release();
  stranger->release();
}

TEST(ControlTable, NullTablesAndRecordsGiveTheDocumentedDefaults) {
  NSButton* button = new NSButton();
  // A null table gives 0, but a table that lacks the control gives -1, so a caller testing for -1
  // alone does not notice a null table.
  EXPECT_EQ(CTblGetID(nullptr, button), 0);
  EXPECT_EQ(PDEControlDataGetByID(nullptr, 1), nullptr);
  EXPECT_EQ(PDEControlDataTblGetCount(nullptr), 0);
  EXPECT_EQ(PDEControlDataGetByIndex(nullptr, 0), nullptr);
  EXPECT_EQ(PDEControlDataID(nullptr), 0);
  EXPECT_EQ(PDEControlDataKey(nullptr), nullptr);
  EXPECT_EQ(PDEControlDataPPDInfo(nullptr), nullptr);
  EXPECT_EQ(PDEControlDataKind(nullptr), 0xFFFFFFFFu);
  EXPECT_EQ(PDEControlDataControl(nullptr), nullptr);

  // The count claims three entries although none are given; the null table pointer has to end the
  // call first.
  CTblCreate(nullptr, nullptr, 3, nullptr);  // no place: nothing happens
  CTblRelease(nullptr);
  PDEControlTableRef empty = nullptr;
  CTblCreate(&empty, nullptr, 0, nullptr);
  EXPECT_EQ(PDEControlDataTblGetCount(empty), 0);
  EXPECT_EQ(PDEControlDataGetByIndex(empty, 0), nullptr);
  // The -1 proves that zero entries still make a table: a null one would have given 0, as in the
  // first check of this test.
  EXPECT_EQ(CTblGetID(empty, button), -1);
  CTblRelease(&empty);
  button->release();
}

TEST(ControlTable, KindIsTheLow32BitsOfTheEntry) {
  NSButton* button = new NSButton();
  // 0xABCD lands in bits 32 to 47 and must be gone from the record, or comparisons with the kind
  // constants would fail. The shift is done on a UInt64 because shifting a 32-bit int by 32 is
  // undefined.
  const PDEControlTableEntry entry = {1, button, (UInt64{0xABCD} << 32) | kPDEControlIcon, nullptr};
  PDEControlTableRef table = nullptr;
  CTblCreate(&table, &entry, 1, nullptr);
  EXPECT_EQ(PDEControlDataKind(PDEControlDataGetByIndex(table, 0)), kPDEControlIcon);
  CTblRelease(&table);
  button->release();
}

// The input goes rows first, as the NSMatrix constructor takes it, while the wanted results go
// columns first, as mGetRadioItemNum returns them. Keep this in mind when adding a case.
struct GeometryCase {
  NSInteger rows;
  NSInteger columns;
  NSInteger wantColumns;
  NSInteger wantRows;
};

TEST(ControlTable, RadioGroupGeometry) {
  const GeometryCase cases[] = {
      {1, 4, 4, 1},  // one row: items are the columns
      {3, 1, 1, 3},  // one column: items are the rows
      {1, 1, 1, 1},
      {2, 2, 0, 0},  // not a radio group
  };
  for (const GeometryCase& c : cases) {
    NSMatrix* matrix = new NSMatrix(NSRect{}, c.rows, c.columns);
    // No case expects -7, so the zeros wanted for the 2x2 matrix must really have been written.
    NSInteger columns = -7, rows = -7;
    mGetRadioItemNum(matrix, &columns, &rows);
    EXPECT_EQ(columns, c.wantColumns) << c.rows << "x" << c.columns;
    EXPECT_EQ(rows, c.wantRows) << c.rows << "x" << c.columns;
    NSInteger untouched = -7;
    // With one result pointer null, the other result must not be written either.
    mGetRadioItemNum(matrix, &untouched, nullptr);
    EXPECT_EQ(untouched, -7);
    matrix->release();
  }
}

TEST(ControlTable, ReleaseFreesWhatRecordsOwn) {
  PaneFixture pane(kOptions);
  // The fixture takes over this reference and releases it in its destructor, so the test must not.
  NSTextField* field = new NSTextField();
  pane.add(1, field, kPDEControlUnicodeEditText, "MediaType");
  pane.build();
  PDEControlData* record = pane.record(1);
  mInitControlDetailInfo(record, false);
  PDEControlDataSetEditTextString(record, CFSTR("typed"));
  PDEControlDataDefSetString(record, CFSTR("default"));
  // Both strings must be present, or the release would have nothing to free and a leak could not
  // show.
  EXPECT_NE(record->string, nullptr);
  EXPECT_NE(record->editTextString, nullptr);
  // The fixture's CTblRelease must release them: the leak checker watches this test.
}

TEST(ControlTable, DetailInfoTakesTheOptionDefault) {
  PaneFixture pane(kOptions);
  pane.addPopup(1, "MediaType");
  pane.addCheckBox(2, "Booklet");
  pane.build();
  mInitControlDetailInfo(pane.record(1), false);
  // A pop-up's default counts from 1 and a check box's is its state, so the first choice is 1 here
  // but 0 for Booklet below.
  EXPECT_EQ(pane.record(1)->defValue, 1);  // Plain, as a 1-based item number
  EXPECT_EQ(pane.record(1)->value, 1);
  // 5 is no check box state, which tells the outcomes apart: 5 would mean the value was left as it
  // was, 0 that the PPD default replaced it, and 1 that it was kept and reduced to "on".
  pane.record(2)->defValue = 5;
  mInitControlDetailInfo(pane.record(2), true);  // keeps 5, which is "on"
  EXPECT_EQ(pane.record(2)->defValue, 1);
  mInitControlDetailInfo(pane.record(2), false);  // the PPD default False is index 0
  EXPECT_EQ(pane.record(2)->defValue, 0);
}

TEST(ControlTable, UISetByPpdTitlesFillsAndHides) {
  PaneFixture pane(kOptions);
  // Made by hand because addPopup would fill in the choices itself; here the two items must come
  // from CTblUISetByPPD.
  NSPopUpButton* media = new NSPopUpButton();
  pane.add(1, media, kPDEControlPopupButton, "MediaType");
  NSTextField* label = pane.addLabel(2, "MediaType");
  NSButton* booklet = pane.addCheckBox(3, "Booklet");
  NSTextField* bookletLabel = pane.addLabel(4, "Booklet");
  pane.build();
  // Only the Media Type pair gets the flag. Record 3 stays as built, and its check box is expected
  // to end up hidden.
  pane.record(1)->initEnable = true;
  pane.record(2)->initEnable = true;
  // Booklet starts hidden, and so does its related label.
  const SInt32 related[] = {4};
  const RelatedControlTable bookletRelated = {1, related};
  // Each row gives a keyword, a control identifier and the related controls, if there are some.
  // The call takes no row count, so the empty row has to end the list.
  const PPDKeyTableRow keys[] = {{"MediaType", 1, nullptr}, {"Booklet", 3, &bookletRelated}, {}};
  CTblUISetByPPD(pane.table(), pane.ppd(), keys);

  EXPECT_EQ(media->numberOfItems(), 2);
  EXPECT_EQ(WQStringToUTF8(media->itemAtIndex(1)->title()), "Thick Paper");
  // The label gets the option's text with a colon added, whereas the check box takes its text
  // unchanged.
  EXPECT_EQ(WQStringToUTF8(label->stringValue()), "Media Type:");
  EXPECT_EQ(WQStringToUTF8(booklet->title()), "Booklet");
  EXPECT_FALSE(media->isHidden());
  EXPECT_TRUE(booklet->isHidden());
  EXPECT_TRUE(bookletLabel->isHidden());
}

}  // namespace
