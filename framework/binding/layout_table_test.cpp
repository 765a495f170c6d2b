// Layout table: set-up from the PPD, compaction over hidden controls, defaults, values shown in
// controls, summary texts and supported keys, on hand-built views and controls.
#include "binding/layout_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binding/binding_compat.h"
#include "platform/log.h"
#include "testing/ppd_fixture.h"

namespace {

using wq::testing::PpdFixture;
using wq::testing::ppdHeader;

// Builds one PickOne option as PPD text, with the choices in the order given, which is the order
// the pop-up items must follow. `def` goes into the default line as it stands and is not checked
// against the choices.
std::string pickOne(const std::string& name, const std::string& def,
                    const std::vector<std::pair<std::string, std::string>>& choices) {
  std::string text =
      "*OpenUI *" + name + "/" + name + ": PickOne\n*Default" + name + ": " + def + "\n";
  for (const auto& [choice, label] : choices)
    text += "*" + name + " " + choice + "/" + label + ": \"\"\n";
  return text + "*CloseUI: *" + name + "\n";
}

// Builds a Boolean option whose choices read "Plain" for False and "Shifted" for True. With
// `withTexts` false the choice lines carry no text at all, so the parser has to supply one.
std::string boolean(const std::string& name, const std::string& def, bool withTexts = true) {
  std::string text =
      "*OpenUI *" + name + "/" + name + ": Boolean\n*Default" + name + ": " + def + "\n";
  text += withTexts ? "*" + name + " False/Plain: \"\"\n*" + name + " True/Shifted: \"\"\n"
                    : "*" + name + " False: \"\"\n*" + name + " True: \"\"\n";
  return text + "*CloseUI: *" + name + "\n";
}

// Releases what a test made: toolkit objects are plain NSObjects with a count of one.
template <class T>
struct Owned {
  // Released when the Owned goes out of scope. Keep one Owned per object: a copy would hold the
  // same pointer and release it a second time.
  T* object;
  explicit Owned(T* o) : object(o) {}
  ~Owned() { object->release(); }
  T* operator->() const { return object; }
  // Lets an Owned be passed straight to row() and to the functions under test; the pointer is only
  // lent, and the Owned still releases it.
  operator T*() const { return object; }
};

// Fills a row the way the layout table expects it: a label gets a null keyword and only the key,
// while other kinds get both. The keyword pointer is stored, not copied, so its text must outlive
// the row.
LayoutTableRow row(NSControl* control, SInt16 kind, const char* keyword, intptr_t extra = 0) {
  CFStringRef key = keyword ? WQMakeConstantString(keyword) : nullptr;
  return LayoutTableRow{control, kind,    kind == kLayoutRowStaticText ? nullptr : keyword,
                        key,     nullptr, extra};
}

// The functions under test have no row count and walk until they meet this kind, so each table has
// to finish with it.
LayoutTableRow endRow() {
  return LayoutTableRow{nullptr, kLayoutRowEnd, nullptr, nullptr, nullptr, 0};
}

// A heap copy the functions may own values in; freed by freeLayoutTable.
LayoutTableRow* makeTable(const std::vector<LayoutTableRow>& rows) {
  // Allocated with new[] because freeLayoutTable frees the array itself. The rows are copied as
  // they are, so the table shares the control pointers and the tests still release the controls.
  auto* table = new LayoutTableRow[rows.size()]{};
  for (size_t i = 0; i < rows.size(); ++i) table[i] = rows[i];
  return table;
}

// ---- Compaction ---------------------------------------------------------------------------

struct CompactionCase {
  const char* name;
  std::vector<SInt16> kinds;  // main rows, top to bottom
  std::vector<bool> hidden;   // per main row
  // Height before compaction. The expected height is this less 32 for each hidden row, unless that
  // would leave nothing.
  double viewHeight;
  double expectedHeight;
  // Frame origins measured from the bottom of the view, so a larger number is higher up. Left
  // empty when nothing is hidden, because the test then expects the starting positions and never
  // reads it.
  std::vector<double> expectedY;  // per main row; ignored for hidden rows
};

class Compaction : public ::testing::TestWithParam<CompactionCase> {};

// Builds a view, its main rows and a label per pop-up from the case, compacts them once, then
// checks the view's size, the redisplay count and each control's and label's position.
TEST_P(Compaction, PlacesVisibleRowsFromTheTopAndShrinksTheView) {
  const CompactionCase& c = GetParam();
  Owned<NSView> view(new NSView(NSMakeRect(0, 0, 420, c.viewHeight)));
  std::vector<NSControl*> controls;
  std::vector<NSTextField*> labels;
  std::vector<LayoutTableRow> rows;
  std::vector<std::string> keys;
  // All keys are made before any row takes a c_str(). Adding to this vector later could move the
  // strings and leave the rows with dangling keywords.
  for (size_t i = 0; i < c.kinds.size(); ++i) keys.push_back("Key" + std::to_string(i));
  for (size_t i = 0; i < c.kinds.size(); ++i) {
    // The starting heights, 999 here and 777 for labels, match no expected position, so a control
    // that was wrongly moved, or wrongly left alone, shows up.
    NSControl* control = c.kinds[i] == kLayoutRowCheckBox
                             ? static_cast<NSControl*>(new NSButton(NSMakeRect(196, 999, 200, 18)))
                             : new NSPopUpButton(NSMakeRect(196, 999, 200, 26));
    control->setHidden(c.hidden[i]);
    controls.push_back(control);
    rows.push_back(row(control, c.kinds[i], keys[i].c_str()));
  }
  // Labels go after all the main rows because compaction takes the first label as the end of the
  // main rows; a control placed behind one would be neither counted nor moved.
  for (size_t i = 0; i < c.kinds.size(); ++i) {
    if (c.kinds[i] != kLayoutRowPopup) continue;
    auto* label = new NSTextField(NSMakeRect(20, 777, 170, 17));
    labels.push_back(label);
    // The label shares its pop-up's key, which is the only link by which compaction finds the
    // label to move with a control.
    rows.push_back(row(label, kLayoutRowStaticText, keys[i].c_str(), 1));
  }
  rows.push_back(endRow());
  LayoutTableRow* table = makeTable(rows);

  initializeControlRect(table, view);

  EXPECT_EQ(view->frame().size.height, c.expectedHeight);
  EXPECT_EQ(view->frame().size.width, 420);
  bool anyHidden = false;
  for (bool h : c.hidden) anyHidden |= h;
  // With nothing hidden the function returns before touching the view, so not even a redisplay may
  // happen.
  EXPECT_EQ(view->displayCount(), anyHidden ? 1 : 0);
  size_t labelIndex = 0;
  for (size_t i = 0; i < controls.size(); ++i) {
    // The index advances for hidden pop-ups too, since they also got a label. Doing this after the
    // `continue` below would pair later pop-ups with the wrong labels.
    NSTextField* label = c.kinds[i] == kLayoutRowPopup ? labels[labelIndex++] : nullptr;
    // Two reasons to stay put: the row itself is hidden, or no row is hidden and the designed
    // layout is kept whole.
    if (c.hidden[i] || !anyHidden) {
      EXPECT_EQ(controls[i]->frame().origin.y, 999) << "row " << i << " must not move";
      if (label) {
        EXPECT_EQ(label->frame().origin.y, 777) << "label " << i << " must not move";
      }
      continue;
    }
    EXPECT_EQ(controls[i]->frame().origin.y, c.expectedY[i]) << "row " << i;
    EXPECT_EQ(controls[i]->frame().origin.x, 196) << "x stays";
    if (label) {
      // A label sits 6 points above its control's origin, so a pop-up at 124 has its label at 130.
      EXPECT_EQ(label->frame().origin.y, c.expectedY[i] + 6) << "label " << i;
    }
  }
  // This frees the values and the array but not the controls, so the loops below release those.
  freeLayoutTable(table);
  for (auto* control : controls) control->release();
  for (auto* label : labels) label->release();
}

constexpr SInt16 P = kLayoutRowPopup;
constexpr SInt16 C = kLayoutRowCheckBox;

// Expected positions start at the new height less 44 and drop 32 per visible row. A check box is
// first raised by 6, and the last of a run drops 4 more. CheckBoxRun: 200 - 32 = 168, less 44 is
// 124, raised to 130; then 98, raised to 104; then 72, less 4 gives 68 for the pop-up.
// ViewTooShortToShrink: two hidden rows save 64, which is not less than the height of 64, so the
// height stays and the last row lands at 64 - 44 = 20.
INSTANTIATE_TEST_SUITE_P(
    Layouts, Compaction,
    ::testing::Values(
        CompactionCase{"AllVisible", {P, P, P}, {false, false, false}, 200, 200, {}},
        // One pop-up hidden: the others stack from height - 44 in 32-point steps.
        CompactionCase{
            "MiddlePopupHidden", {P, P, P}, {false, true, false}, 200, 168, {124, 0, 92}},
        // A check box first (Setup): 38 below the top, the next pop-up 74 below it.
        CompactionCase{
            "CheckBoxThenPopups", {C, P, P}, {false, false, true}, 200, 168, {130, 94, 0}},
        // Pop-up, check box, pop-up (Image Layout) with the first pop-up gone.
        CompactionCase{"FirstPopupOfImageLayoutHidden",
                       {P, C, P, P},
                       {true, false, false, false},
                       218,
                       186,
                       {0, 148, 112, 80}},
        // ... and with the last pop-up gone: 44, 70 and 106 below the top.
        CompactionCase{"LastPopupOfImageLayoutHidden",
                       {P, C, P, P},
                       {false, false, false, true},
                       218,
                       186,
                       {142, 116, 80, 0}},
        // Two check boxes in a run: only the last one leaves the extra 4 points.
        CompactionCase{
            "CheckBoxRun", {C, C, P, P}, {false, false, false, true}, 200, 168, {130, 104, 68, 0}},
        // A view no taller than the space saved keeps its height; rows still move.
        CompactionCase{"ViewTooShortToShrink", {P, P, P}, {true, true, false}, 64, 64, {0, 0, 20}}),
    [](const ::testing::TestParamInfo<CompactionCase>& info) {
      // GoogleTest builds the test name from this, so each case name must be unique and hold only
      // letters, digits and underscores.
      return std::string(info.param.name);
    });

// Compaction skips a hidden row before it looks for the label, so the first label keeps 156
// although the second pair moves up by 6.
TEST(Compaction, LabelOfAHiddenControlStaysWhereItIs) {
  Owned<NSView> view(new NSView(NSMakeRect(0, 0, 420, 200)));
  Owned<NSPopUpButton> first(new NSPopUpButton(NSMakeRect(196, 150, 200, 26)));
  Owned<NSPopUpButton> second(new NSPopUpButton(NSMakeRect(196, 118, 200, 26)));
  Owned<NSTextField> firstLabel(new NSTextField(NSMakeRect(20, 156, 170, 17)));
  Owned<NSTextField> secondLabel(new NSTextField(NSMakeRect(20, 124, 170, 17)));
  first->setHidden(true);
  firstLabel->setHidden(true);
  LayoutTableRow* table = makeTable({row(first, P, "A"), row(second, P, "B"),
                                     row(firstLabel, kLayoutRowStaticText, "A", 1),
                                     row(secondLabel, kLayoutRowStaticText, "B", 1), endRow()});
  initializeControlRect(table, view);
  // 168 is the view's height of 200 less the 32 points saved by the one hidden row.
  EXPECT_EQ(second->frame().origin.y, 168 - 44);
  EXPECT_EQ(secondLabel->frame().origin.y, 168 - 44 + 6);
  EXPECT_EQ(firstLabel->frame().origin.y, 156);
  freeLayoutTable(table);
}

// ---- Set-up from the PPD --------------------------------------------------------------------

TEST(InitializeUI, FillsPopupsFromChoicesAndRetiresControlsOfMissingOptions) {
  // Two choices share the text "Plain Paper" on purpose. Each must still get its own item, because
  // item i stands for choice i and the keyword is what tells the two apart.
  PpdFixture fixture(
      ppdHeader() +
      pickOne("MediaType", "Plain",
              {{"Plain", "Plain Paper"}, {"Thick", "Thick Paper"}, {"Plain2", "Plain Paper"}}));
  ASSERT_NE(fixture.ppd(), nullptr) << fixture.error();
  Owned<NSPopUpButton> media(new NSPopUpButton(NSMakeRect(0, 0, 100, 26)));
  Owned<NSPopUpButton> missing(new NSPopUpButton(NSMakeRect(0, 0, 100, 26)));
  Owned<NSButton> collate(new NSButton(NSMakeRect(0, 0, 100, 18)));
  Owned<NSTextField> missingLabel(new NSTextField(NSMakeRect(0, 0, 100, 17)));
  // Gives the pop-up an item to lose: the list is emptied before the option is looked up, so it
  // must end with none.
  missing->addItemWithTitle(CFSTR("from nib"));
  LayoutTableRow* table = makeTable(
      {row(media, P, "MediaType"), row(missing, P, "ZRTandem"), row(collate, C, "QVCollate"),
       row(missingLabel, kLayoutRowStaticText, "ZRTandem", 1), endRow()});
  initializeUI(fixture.ppd(), table, CFSTR("com.wqseries.test.none"));

  // An ASSERT, because the loop below dereferences items 0 to 2.
  ASSERT_EQ(media->numberOfItems(), 3);
  const char* keywords[] = {"Plain", "Thick", "Plain2"};
  const char* titles[] = {"Plain Paper", "Thick Paper", "Plain Paper"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(WQStringToUTF8(media->itemAtIndex(i)->title()), titles[i]);
    // The represented object holds the choice keyword, "Plain2" for the third item, and not the
    // title that the user sees.
    EXPECT_TRUE(
        CFEqual(media->itemAtIndex(i)->representedObject(), WQMakeConstantString(keywords[i])));
  }
  EXPECT_FALSE(media->isHidden());
  EXPECT_EQ(missing->numberOfItems(), 0);
  EXPECT_TRUE(missing->isHidden());
  EXPECT_FALSE(missing->isEnabled());
  EXPECT_TRUE(collate->isHidden());
  EXPECT_FALSE(collate->isEnabled());
  EXPECT_TRUE(missingLabel->isHidden());
  EXPECT_TRUE(missingLabel->isEnabled()) << "labels are hidden, never disabled";
  freeLayoutTable(table);
}

TEST(InitializeUI, PopupWithoutKeywordKeepsTheNibItems) {
  PpdFixture fixture(ppdHeader() + pickOne("MediaType", "Plain", {{"Plain", "Plain"}}));
  Owned<NSPopUpButton> popup(new NSPopUpButton(NSMakeRect(0, 0, 100, 26)));
  popup->addItemWithTitle(CFSTR("One"));
  popup->addItemWithTitle(CFSTR("Two"));
  // Written out by hand because row() would derive a null key from a null keyword. The array is on
  // the stack, so it must not go to freeLayoutTable, and no value is set that would need freeing.
  LayoutTableRow table[] = {{popup, P, nullptr, CFSTR("MediaType"), nullptr, 0}, endRow()};
  initializeUI(fixture.ppd(), table, nullptr);
  // Without a keyword the set-up returns before it empties the list, so both items survive and the
  // control is not retired.
  EXPECT_EQ(popup->numberOfItems(), 2);
  EXPECT_FALSE(popup->isHidden());
}

TEST(InitializeUI, LabelAndCheckBoxWithoutLocalisedTitleAreHidden) {
  // No bundle carries this identifier, so no title is found although the options exist.
  PpdFixture fixture(ppdHeader() + pickOne("MediaType", "Plain", {{"Plain", "Plain"}}) +
                     boolean("QVCollate", "True"));
  Owned<NSTextField> label(new NSTextField(NSMakeRect(0, 0, 100, 17)));
  Owned<NSButton> box(new NSButton(NSMakeRect(0, 0, 100, 18)));
  LayoutTableRow* table = makeTable(
      {row(box, C, "QVCollate"), row(label, kLayoutRowStaticText, "MediaType", 1), endRow()});
  initializeUI(fixture.ppd(), table, CFSTR("com.wqseries.test.none"));
  // Both options are in the PPD, so it is the missing title that hides these controls. The check
  // box is disabled as well, while a label would only be hidden.
  EXPECT_TRUE(label->isHidden());
  EXPECT_TRUE(box->isHidden());
  EXPECT_FALSE(box->isEnabled());
  freeLayoutTable(table);
}

// ---- Defaults and values ----------------------------------------------------------------------

TEST(SetDefaults, EveryVisibleRowTakesAndShowsItsPPDDefault) {
  PpdFixture fixture(ppdHeader() +
                     pickOne("MediaType", "Thick", {{"Plain", "Plain"}, {"Thick", "Thick"}}) +
                     boolean("QVCollate", "True"));
  Owned<NSPopUpButton> media(new NSPopUpButton(NSMakeRect(0, 0, 100, 26)));
  Owned<NSButton> collate(new NSButton(NSMakeRect(0, 0, 100, 18)));
  Owned<NSButton> hiddenBox(new NSButton(NSMakeRect(0, 0, 100, 18)));
  Owned<NSButton> noOption(new NSButton(NSMakeRect(0, 0, 100, 18)));
  Owned<NSTextField> label(new NSTextField(NSMakeRect(0, 0, 100, 17)));
  // This box has the same keyword as the visible one, whose default is True, so its value staying
  // null can only come from its being hidden.
  hiddenBox->setHidden(true);
  LayoutTableRow* table =
      makeTable({row(media, P, "MediaType"), row(collate, C, "QVCollate"),
                 row(hiddenBox, C, "QVCollate"), row(noOption, C, "ZRImageShift"),
                 row(label, kLayoutRowStaticText, "MediaType", 1), endRow()});
  // The items must exist before the defaults are applied, since a default is shown by selecting
  // the item that carries its keyword.
  initializePopup(fixture.ppd(), &table[0]);
  setDefaults(fixture.ppd(), table);
  // "Thick" is the second choice in the PPD, hence item 1.
  EXPECT_EQ(media->indexOfSelectedItem(), 1);
  EXPECT_TRUE(CFEqual(table[0].value, CFSTR("Thick")));
  EXPECT_EQ(collate->state(), 1);
  EXPECT_TRUE(CFEqual(table[1].value, CFSTR("True")));
  EXPECT_EQ(table[2].value, nullptr) << "hidden rows are skipped";
  EXPECT_TRUE(CFEqual(table[3].value, CFSTR("False"))) << "a check box without default is off";
  EXPECT_EQ(table[4].value, nullptr) << "labels have no keyword";
  freeLayoutTable(table);
}

TEST(SetPPDValueToControl, ValuesAControlCannotShowAreLoggedAndLeaveItsState) {
  PpdFixture fixture(ppdHeader() +
                     pickOne("MediaType", "Plain", {{"Plain", "Plain"}, {"Thick", "Thick"}}));
  Owned<NSPopUpButton> media(new NSPopUpButton(NSMakeRect(0, 0, 100, 26)));
  Owned<NSButton> box(new NSButton(NSMakeRect(0, 0, 100, 18)));
  LayoutTableRow table[] = {row(media, P, "MediaType"), row(box, C, "QVCollate"), endRow()};
  initializePopup(fixture.ppd(), &table[0]);
  // Both controls start in a state other than the one the accepted values set later, so a refused
  // value that changed something, or an accepted one that did nothing, is noticed.
  media->selectItemAtIndex(1);
  box->setState(1);

  wq::LogCapture log;
  // The result is 1 when the control cannot show the value, and the selection then stays as it
  // was.
  EXPECT_EQ(setPPDValueToControl(&table[0], CFSTR("Glossy")), 1);
  EXPECT_EQ(setPPDValueToControl(&table[0], CFSTR("Plain Paper")), 1) << "never matched by title";
  EXPECT_EQ(media->indexOfSelectedItem(), 1);
  EXPECT_EQ(setPPDValueToControl(&table[1], CFSTR("Yes")), 1);
  EXPECT_EQ(box->state(), 1);
  // The whole list is compared, so each of the three refused calls must log exactly one message,
  // in call order.
  EXPECT_EQ(log.messages(),
            (std::vector<std::string>{"[PopUp] index is Not Found", "[PopUp] index is Not Found",
                                      "[CheckBox] Error!"}));
  // Accepted values return 0 and change the control. A null value or a null row is also answered
  // with 0, not treated as an error.
  EXPECT_EQ(setPPDValueToControl(&table[0], CFSTR("Plain")), 0);
  EXPECT_EQ(media->indexOfSelectedItem(), 0);
  EXPECT_EQ(setPPDValueToControl(&table[1], CFSTR("False")), 0);
  EXPECT_EQ(box->state(), 0);
  EXPECT_EQ(setPPDValueToControl(&table[1], nullptr), 0);
  EXPECT_EQ(setPPDValueToControl(nullptr, CFSTR("True")), 0);
}

TEST(GetDefaultValueFromPPD, NullWithoutPPDKeywordOrOption) {
  PpdFixture fixture(ppdHeader() + pickOne("MediaType", "Plain", {{"Plain", "Plain"}}));
  // The default comes back as a new string that the caller releases; the null results below leave
  // nothing to release.
  CFStringRef value = getDefaultValueFromPPD(fixture.ppd(), "MediaType");
  EXPECT_TRUE(CFEqual(value, CFSTR("Plain")));
  CFRelease(value);
  EXPECT_EQ(getDefaultValueFromPPD(fixture.ppd(), "Missing"), nullptr);
  EXPECT_EQ(getDefaultValueFromPPD(fixture.ppd(), nullptr), nullptr);
  EXPECT_EQ(getDefaultValueFromPPD(nullptr, "MediaType"), nullptr);
}

// ---- Summary texts and keys -------------------------------------------------------------------

TEST(GetLocalizeValueFromControl, CheckBoxShowsPPDTextsOrOnOff) {
  PpdFixture fixture(ppdHeader() + boolean("ZRImageShift", "False") +
                     boolean("QVCollate", "False", /*withTexts=*/false) +
                     pickOne("MediaType", "Plain", {{"Plain", "Plain Paper"}}));
  Owned<NSButton> shift(new NSButton(NSMakeRect(0, 0, 100, 18)));
  Owned<NSButton> collate(new NSButton(NSMakeRect(0, 0, 100, 18)));
  // The PPD has no option for this box, so its text falls back to "On" and "Off".
  Owned<NSButton> noOption(new NSButton(NSMakeRect(0, 0, 100, 18)));
  Owned<NSPopUpButton> media(new NSPopUpButton(NSMakeRect(0, 0, 100, 26)));
  LayoutTableRow table[] = {row(shift, C, "ZRImageShift"), row(collate, C, "QVCollate"),
                            row(noOption, C, "Missing"), row(media, P, "MediaType"), endRow()};
  initializePopup(fixture.ppd(), &table[3]);
  // `box` is the same control as the row's, held as a button so that the loop can set its state
  // before asking for the text.
  struct Case {
    LayoutTableRow* row;
    NSButton* box;
    NSInteger state;
    const char* expected;  // null: no text
  } cases[] = {
      {&table[0], shift, 1, "Shifted"},
      {&table[0], shift, 0, "Plain"},
      {&table[0], shift, -1, nullptr},
      // Boolean choices without texts: libcups names them itself.
      {&table[1], collate, 1, "Yes"},
      {&table[2], noOption, 1, "On"},
      {&table[2], noOption, 0, "Off"},
  };
  for (const Case& c : cases) {
    c.box->setState(c.state);
    // State 1 asks for the text of the True choice and state 0 for that of False. State -1 matches
    // neither choice, so there is no text.
    CFStringRef text = getLocalizeValueFromControl(c.row, fixture.ppd());
    if (c.expected == nullptr) {
      EXPECT_EQ(text, nullptr);
    } else {
      EXPECT_EQ(WQStringToUTF8(text), c.expected) << c.row->keyword << " state " << c.state;
    }
    CFRelease(text);
  }
  // No item is selected explicitly here; the pop-up has a single item, and the summary shows its
  // title instead of the keyword "Plain".
  CFStringRef title = getLocalizeValueFromControl(&table[3], fixture.ppd());
  EXPECT_EQ(WQStringToUTF8(title), "Plain Paper");
  CFRelease(title);
}

TEST(CustomSupportedPPDOptionKeys, VisibleKeyedControlsInRowOrder) {
  Owned<NSPopUpButton> a(new NSPopUpButton(NSMakeRect(0, 0, 1, 1)));
  Owned<NSButton> b(new NSButton(NSMakeRect(0, 0, 1, 1)));
  Owned<NSPopUpButton> c(new NSPopUpButton(NSMakeRect(0, 0, 1, 1)));
  Owned<NSTextField> label(new NSTextField(NSMakeRect(0, 0, 1, 1)));
  c->setHidden(true);
  LayoutTableRow table[] = {row(a, P, "A"), row(b, C, "B"), row(c, P, "C"),
                            row(label, kLayoutRowStaticText, "A", 1), endRow()};
  CFMutableArrayRef keys = CustomSupportedPPDOptionKeys(table);
  // "A" is the key of both a control and a label, and "C" belongs to a hidden control, so two keys
  // show that labels add nothing and hidden rows are left out.
  ASSERT_EQ(CFArrayGetCount(keys), 2);
  EXPECT_TRUE(CFEqual(CFArrayGetValueAtIndex(keys, 0), CFSTR("A")));
  EXPECT_TRUE(CFEqual(CFArrayGetValueAtIndex(keys, 1), CFSTR("B")));
  CFRelease(keys);

  a->setHidden(true);
  b->setHidden(true);
  // With every control hidden the result is an empty array, not null, and still has to be
  // released.
  keys = CustomSupportedPPDOptionKeys(table);
  EXPECT_EQ(CFArrayGetCount(keys), 0);
  CFRelease(keys);
}

TEST(GetPPDValueFromControl, ReadsCheckBoxStatesAndPopupKeywords) {
  PpdFixture fixture(ppdHeader() + pickOne("MediaType", "Plain", {{"Plain", "P"}, {"Thick", "T"}}));
  Owned<NSButton> box(new NSButton(NSMakeRect(0, 0, 1, 1)));
  Owned<NSPopUpButton> media(new NSPopUpButton(NSMakeRect(0, 0, 1, 1)));
  LayoutTableRow table[] = {row(box, C, "QVCollate"), row(media, P, "MediaType"), endRow()};
  initializePopup(fixture.ppd(), &table[1]);
  media->selectItemAtIndex(1);
  CFStringRef value = getPPDValueFromControl(&table[1]);
  // The choice's text is "T", so getting "Thick" shows that the value is the PPD keyword and not
  // the visible title.
  EXPECT_TRUE(CFEqual(value, CFSTR("Thick")));
  CFRelease(value);
  box->setState(1);
  value = getPPDValueFromControl(&table[0]);
  EXPECT_TRUE(CFEqual(value, CFSTR("True")));
  CFRelease(value);
  wq::LogCapture log;
  // Only on and off have a PPD value. Another state gives null and a log message that contains the
  // state's number.
  box->setState(7);
  EXPECT_EQ(getPPDValueFromControl(&table[0]), nullptr);
  EXPECT_TRUE(log.contains("Error!(7)"));
  EXPECT_EQ(searchTableIndex(table, media), 1);
  // The end row has a null control too, so a null argument must be turned away and not be found
  // there as row 2.
  EXPECT_EQ(searchTableIndex(table, nullptr), -1);
}

}  // namespace
