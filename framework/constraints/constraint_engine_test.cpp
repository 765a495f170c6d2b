// Scenario tests of the constraint engine: each case is a small PPD with UIConstraints, the
// values stored for the queue, the print settings' duplex mode, and a pane of real controls;
// after one run it states what the controls show, what is stored and what the PPD marks.
#include "constraints/constraint_engine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "constraints/conflict_flags.h"
#include "constraints/constraint_test_options.h"
#include "controls/control_test_fixture.h"
#include "platform/log.h"

namespace {

using wq::testing::kOptions;
using wq::testing::PaneFixture;

using Pairs = std::vector<std::pair<const char*, const char*>>;

// The pane of every case: controls 1, 3, 5, 7, 9 with their labels 2, 4, 6, 8, 10. The
// related-control table of each keyed control names its label.
const SInt32 kMediaLabel[] = {2};
const SInt32 kStapleLabel[] = {4};
const SInt32 kPunchLabel[] = {6};
const SInt32 kBookletLabel[] = {8};
const SInt32 kOutputBinLabel[] = {10};
const RelatedControlTable kRelated[] = {
    {1, kMediaLabel}, {1, kStapleLabel}, {1, kPunchLabel}, {1, kBookletLabel}, {1, kOutputBinLabel},
};
const PPDKeyTableRow kKeyTable[] = {
    {"MediaType", 1, &kRelated[0]}, {"Staple", 3, &kRelated[1]},    {"Punch", 5, &kRelated[2]},
    {"Booklet", 7, &kRelated[3]},   {"OutputBin", 9, &kRelated[4]}, {},
};
constexpr SInt32 kKeyRows = 5;
const std::vector<const char*> kKeys = {"MediaType", "Staple", "Punch", "Booklet"};

// Builds the pane, stores and marks what the case asks, and shows every control as a pane
// shows it after reloading: the stored choice, else the marked one.
class EnginePane {
 public:
  EnginePane(const std::string& constraints, const Pairs& stored, const Pairs& marks,
             SInt32 duplexMode)
      : pane_(kOptions + constraints) {
    pane_.addPopup(1, "MediaType");
    pane_.addLabel(2, "MediaType");
    pane_.addPopup(3, "Staple");
    pane_.addLabel(4, "Staple");
    pane_.addPopup(5, "Punch");
    pane_.addLabel(6, "Punch");
    pane_.addCheckBox(7, "Booklet");
    pane_.addLabel(8, "Booklet");
    pane_.addPopup(9, "OutputBin");
    pane_.addLabel(10, "OutputBin");
    pane_.build();
    for (const auto& [key, value] : marks) ppdMarkOption(pane_.ppd(), key, value);
    for (const auto& [key, value] : stored) pane_.store(key, value);
    if (duplexMode != 0) pane_.setDuplexMode(duplexMode);
    for (SInt16 i = 0; i < PDEControlDataTblGetCount(pane_.table()); ++i) {
      PDEControlData* record = PDEControlDataGetByIndex(pane_.table(), i);
      if (record->ppdInfo == nullptr) continue;
      std::string choice = pane_.stored(WQStringToUTF8(record->key).c_str());
      if (choice == "-") choice = pane_.marked(WQStringToUTF8(record->key).c_str());
      CFStringRef keyword = WQStringCreateWithUTF8(choice);
      PDEControlDataSetIntValue(record, PPDUIOptionKeyToIndex(record->ppdInfo, keyword), true);
      CFRelease(keyword);
    }
  }

  // One run over the PPD's constraints in PPD order, as the pane's local list.
  void run() {
    UpdateUIConstraintsPPDArgument(pane_.ppd()->consts, pane_.ppd()->num_consts, kKeyTable,
                                   kKeyRows, pane_.table(), pane_.session());
  }
  PaneFixture& pane() { return pane_; }

 private:
  PaneFixture pane_;
};

struct EngineCase {
  const char* name;
  const char* constraints;  // UIConstraints lines
  Pairs stored;             // stored for the queue before the run
  Pairs marks;              // marked in the PPD before the run (defaults are marked)
  SInt32 duplexMode;        // the print settings' duplex mode; 0: none
  const char* controls;     // PaneFixture::snapshot() after the run
  const char* storedAfter;  // MediaType, Staple, Punch, Booklet as stored after the run
  const char* markedAfter;  // the same as marked in the PPD; null: not checked
};

// Controls 9 and 10 end every run disabled: a pop-up with a single item cannot offer a choice.
const EngineCase kCases[] = {
    {"ConstraintInForceDisablesTheItem",
     "*UIConstraints: *MediaType Transparency *Staple TopLeft\n",
     {{"MediaType", "Transparency"}, {"Staple", "Dual"}},
     {},
     0,
     "1:on[+++]@2 2:black 3:on[+-+]@2 4:black 5:on[+++]@2 6:black 7:on=0 8:black "
     "9:off[+]@0 10:grey",
     "MediaType=Transparency Staple=Dual Punch=- Booklet=-",
     nullptr},
    {"StoredChoiceRuledOutMovesToLowestEnabledItemAndIsStoredUnmarked",
     "*UIConstraints: *MediaType Transparency *Staple None\n"
     "*UIConstraints: *MediaType Transparency *Staple Dual\n",
     {{"MediaType", "Transparency"}, {"Staple", "Dual"}},
     {},
     0,
     "1:on[+++]@2 2:black 3:off[-+-]@1 4:grey 5:on[+++]@2 6:black 7:on=0 8:black "
     "9:off[+]@0 10:grey",
     "MediaType=Transparency Staple=TopLeft Punch=- Booklet=-",
     "MediaType=Plain Staple=None Punch=3Hole Booklet=False"},
    {"ConstraintNotInForceDoesNothing",
     "*UIConstraints: *MediaType Transparency *Staple TopLeft\n",
     {{"MediaType", "Thick"}, {"Staple", "TopLeft"}},
     {},
     0,
     "1:on[+++]@1 2:black 3:on[+++]@1 4:black 5:on[+++]@2 6:black 7:on=0 8:black "
     "9:off[+]@0 10:grey",
     "MediaType=Thick Staple=TopLeft Punch=- Booklet=-",
     nullptr},
    {"PpdMarkCountsWhenNothingIsStored",
     "*UIConstraints: *MediaType Transparency *Staple TopLeft\n",
     {},
     {{"MediaType", "Transparency"}},
     0,
     "1:on[+++]@2 2:black 3:on[+-+]@0 4:black 5:on[+++]@2 6:black 7:on=0 8:black "
     "9:off[+]@0 10:grey",
     "MediaType=- Staple=- Punch=- Booklet=-",
     nullptr},
    {"StoredValueBeatsThePpdMark",
     "*UIConstraints: *MediaType Transparency *Staple TopLeft\n",
     {{"MediaType", "Plain"}},
     {{"MediaType", "Transparency"}},
     0,
     "1:on[+++]@0 2:black 3:on[+++]@0 4:black 5:on[+++]@2 6:black 7:on=0 8:black "
     "9:off[+]@0 10:grey",
     "MediaType=Plain Staple=- Punch=- Booklet=-",
     nullptr},
    {"EmptyChoice1NeverApplies",
     "*UIConstraints: *MediaType *Staple TopLeft\n",
     {{"MediaType", "Transparency"}},
     {},
     0,
     "1:on[+++]@2 2:black 3:on[+++]@0 4:black 5:on[+++]@2 6:black 7:on=0 8:black "
     "9:off[+]@0 10:grey",
     "MediaType=Transparency Staple=- Punch=- Booklet=-",
     nullptr},
    {"EmptyChoice2DisablesPopupReenablesDefaultItemAndMovesToLowestEnabled",
     "*UIConstraints: *MediaType Transparency *Punch 3Hole\n"
     "*UIConstraints: *MediaType Transparency *Punch None\n"
     "*UIConstraints: *MediaType Transparency *Punch\n",
     {{"MediaType", "Transparency"}, {"Punch", "2Hole"}},
     {},
     0,
     "1:on[+++]@2 2:black 3:on[+++]@0 4:black 5:off[-++]@1 6:grey 7:on=0 8:black "
     "9:off[+]@0 10:grey",
     "MediaType=Transparency Staple=- Punch=2Hole Booklet=-",
     nullptr},
    {"EmptyChoice2SelectsLowestEnabledNotTheDefault",
     "*UIConstraints: *MediaType Transparency *Punch\n",
     {{"MediaType", "Transparency"}, {"Punch", "3Hole"}},
     {},
     0,
     "1:on[+++]@2 2:black 3:on[+++]@0 4:black 5:off[+++]@0 6:grey 7:on=0 8:black "
     "9:off[+]@0 10:grey",
     "MediaType=Transparency Staple=- Punch=None Booklet=-",
     nullptr},
    {"EmptyChoice2DisablesCheckBoxLeavingItAlone",
     "*UIConstraints: *MediaType Transparency *Booklet\n",
     {{"MediaType", "Transparency"}, {"Booklet", "True"}},
     {},
     0,
     "1:on[+++]@2 2:black 3:on[+++]@0 4:black 5:on[+++]@2 6:black 7:off=1 8:grey "
     "9:off[+]@0 10:grey",
     "MediaType=Transparency Staple=- Punch=- Booklet=True",
     "MediaType=Plain Staple=None Punch=3Hole Booklet=False"},
    {"CheckBoxOnItsRuledOutChoiceGoesToTheOtherStoredAndMarked",
     "*UIConstraints: *MediaType Transparency *Booklet True\n",
     {{"MediaType", "Transparency"}, {"Booklet", "True"}},
     {{"Booklet", "True"}},
     0,
     "1:on[+++]@2 2:black 3:on[+++]@0 4:black 5:on[+++]@2 6:black 7:off=0 8:grey "
     "9:off[+]@0 10:grey",
     "MediaType=Transparency Staple=- Punch=- Booklet=False",
     "MediaType=Plain Staple=None Punch=3Hole Booklet=False"},
    {"CheckBoxIsDisabledEvenWhenItsChoiceStays",
     "*UIConstraints: *MediaType Transparency *Booklet True\n",
     {{"MediaType", "Transparency"}, {"Booklet", "False"}},
     {},
     0,
     "1:on[+++]@2 2:black 3:on[+++]@0 4:black 5:on[+++]@2 6:black 7:off=0 8:grey "
     "9:off[+]@0 10:grey",
     "MediaType=Transparency Staple=- Punch=- Booklet=False",
     nullptr},
    {"EachMoveIsSeenByTheNextRecordUntilAllItemsAreDisabled",
     "*UIConstraints: *MediaType Transparency *Punch None\n"
     "*UIConstraints: *MediaType Transparency *Punch 2Hole\n"
     "*UIConstraints: *MediaType Transparency *Punch 3Hole\n",
     {{"MediaType", "Transparency"}, {"Punch", "None"}},
     {},
     0,
     "1:on[+++]@2 2:black 3:on[+++]@0 4:black 5:off[---]@0 6:grey 7:on=0 8:black "
     "9:off[+]@0 10:grey",
     "MediaType=Transparency Staple=- Punch=None Booklet=-",
     nullptr},
    {"StoredValueIsReadOncePerRun",
     "*UIConstraints: *MediaType Transparency *Staple Dual\n"
     "*UIConstraints: *Staple TopLeft *MediaType Transparency\n"
     "*UIConstraints: *MediaType Transparency *Booklet True\n",
     {{"MediaType", "Transparency"}, {"Staple", "TopLeft"}, {"Booklet", "True"}},
     {},
     0,
     "1:on[++-]@0 2:black 3:on[++-]@1 4:black 5:on[+++]@2 6:black 7:off=0 8:grey "
     "9:off[+]@0 10:grey",
     "MediaType=Plain Staple=TopLeft Punch=- Booklet=False",
     nullptr},
    {"DuplexFollowsThePrintSettings",
     "*UIConstraints: *Duplex DuplexTumble *Staple TopLeft\n",
     {},
     {},
     3,
     "1:on[+++]@0 2:black 3:on[+-+]@0 4:black 5:on[+++]@2 6:black 7:on=0 8:black "
     "9:off[+]@0 10:grey",
     "MediaType=- Staple=- Punch=- Booklet=-",
     nullptr},
    {"LowerCaseDuplexFollowsThePpdMark",
     "*UIConstraints: *duplex DuplexTumble *Staple TopLeft\n",
     {},
     {},
     3,
     "1:on[+++]@0 2:black 3:on[+++]@0 4:black 5:on[+++]@2 6:black 7:on=0 8:black "
     "9:off[+]@0 10:grey",
     "MediaType=- Staple=- Punch=- Booklet=-",
     nullptr},
    {"DuplexWithoutDuplexModeIsSkippedWhateverIsStored",
     "*UIConstraints: *Duplex DuplexTumble *Staple TopLeft\n",
     {{"Duplex", "DuplexTumble"}},
     {{"Duplex", "DuplexTumble"}},
     0,
     "1:on[+++]@0 2:black 3:on[+++]@0 4:black 5:on[+++]@2 6:black 7:on=0 8:black "
     "9:off[+]@0 10:grey",
     "MediaType=- Staple=- Punch=- Booklet=-",
     nullptr},
    {"PopupLeftWithOneEnabledItemIsDisabledWithItsLabel",
     "*UIConstraints: *MediaType Transparency *Staple TopLeft\n"
     "*UIConstraints: *MediaType Transparency *Staple Dual\n",
     {{"MediaType", "Transparency"}},
     {},
     0,
     "1:on[+++]@2 2:black 3:off[+--]@0 4:grey 5:on[+++]@2 6:black 7:on=0 8:black "
     "9:off[+]@0 10:grey",
     "MediaType=Transparency Staple=- Punch=- Booklet=-",
     nullptr},
    {"ChoiceTheOptionLacksDisablesNothingButACheckBox",
     "*UIConstraints: *MediaType Transparency *Staple Saddle\n"
     "*UIConstraints: *MediaType Transparency *Booklet Maybe\n",
     {{"MediaType", "Transparency"}, {"Staple", "Dual"}},
     {},
     0,
     "1:on[+++]@2 2:black 3:on[+++]@2 4:black 5:on[+++]@2 6:black 7:off=0 8:grey "
     "9:off[+]@0 10:grey",
     "MediaType=Transparency Staple=Dual Punch=- Booklet=-",
     nullptr},
    {"ConstrainedOptionOutsideThePaneHasNoEffect",
     "*UIConstraints: *MediaType Transparency *InputSlot Tray2\n"
     "*UIConstraints: *InputSlot Tray1 *Staple Dual\n",
     {{"MediaType", "Transparency"}},
     {},
     0,
     "1:on[+++]@2 2:black 3:on[++-]@0 4:black 5:on[+++]@2 6:black 7:on=0 8:black "
     "9:off[+]@0 10:grey",
     "MediaType=Transparency Staple=- Punch=- Booklet=-",
     nullptr},
    {"ComparisonsAreCaseSensitive",
     "*UIConstraints: *MediaType transparency *Staple TopLeft\n"
     "*UIConstraints: *MediaType Transparency *Staple dual\n",
     {{"MediaType", "Transparency"}},
     {},
     0,
     "1:on[+++]@2 2:black 3:on[+++]@0 4:black 5:on[+++]@2 6:black 7:on=0 8:black "
     "9:off[+]@0 10:grey",
     "MediaType=Transparency Staple=- Punch=- Booklet=-",
     nullptr},
};

class EngineScenario : public ::testing::TestWithParam<EngineCase> {};

TEST_P(EngineScenario, OneRun) {
  const EngineCase& c = GetParam();
  EnginePane engine(c.constraints, c.stored, c.marks, c.duplexMode);
  ASSERT_NE(engine.pane().ppd(), nullptr);
  engine.run();
  EXPECT_EQ(engine.pane().snapshot(), c.controls);
  EXPECT_EQ(engine.pane().storedOf(kKeys), c.storedAfter);
  if (c.markedAfter != nullptr) {
    EXPECT_EQ(engine.pane().markedOf(kKeys), c.markedAfter);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineScenario, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<EngineCase>& info) {
                           return std::string(info.param.name);
                         });

// A pane with one lone-choice pop-up (disabled by every run) and 20 labels related to it.
class RelatedControlsTest : public ::testing::Test {
 protected:
  RelatedControlsTest() : pane_(kOptions) {
    pane_.addPopup(9, "OutputBin");
    for (SInt32 i = 0; i < kLabels; ++i) {
      ids_[i] = 100 + i;
      pane_.addLabel(static_cast<SInt16>(ids_[i]), "OutputBin");
    }
    pane_.build();
  }
  static constexpr SInt32 kLabels = 20;
  PaneFixture pane_;
  SInt32 ids_[kLabels];
};

TEST_F(RelatedControlsTest, OnlyTheFirstSixteenRelatedControlsGoGrey) {
  const RelatedControlTable related = {kLabels, ids_};
  const PPDKeyTableRow keys[] = {{"OutputBin", 9, &related}, {}};
  UpdateUIConstraintsPPDArgument(nullptr, 0, keys, 1, pane_.table(), pane_.session());
  EXPECT_FALSE(PDEControlDataIsEnabled(pane_.record(9)));
  for (SInt32 i = 0; i < kLabels; ++i) {
    auto* label = static_cast<NSTextField*>(pane_.record(ids_[i])->control);
    EXPECT_EQ(label->textColor() == NSColor::grayColor(), i < 16) << "label " << i;
  }
}

TEST_F(RelatedControlsTest, RowsBeyondTheCountAreNotConsulted) {
  const RelatedControlTable related = {1, ids_};
  const PPDKeyTableRow keys[] = {{"Staple", 3, nullptr}, {"OutputBin", 9, &related}, {}};
  UpdateUIConstraintsPPDArgument(nullptr, 0, keys, 1, pane_.table(), pane_.session());
  EXPECT_FALSE(PDEControlDataIsEnabled(pane_.record(9)));
  auto* label = static_cast<NSTextField*>(pane_.record(ids_[0])->control);
  EXPECT_EQ(label->textColor(), NSColor::blackColor());
  // A null record or key table is taken in stride.
  UIConstraintsPPDDisableRelatedControl(pane_.table(), nullptr, keys, 2);
  UIConstraintsPPDDisableRelatedControl(pane_.table(), pane_.record(9), nullptr, 2);
}

TEST(ConstraintEngine, WithoutPpdOnlyTheLoneChoiceRuleRuns) {
  EnginePane engine("*UIConstraints: *MediaType Plain *Staple TopLeft\n", {}, {}, 0);
  engine.pane().host()->setPPD(nullptr);
  engine.run();
  EXPECT_EQ(engine.pane().snapshot(),
            "1:on[+++]@0 2:black 3:on[+++]@0 4:black 5:on[+++]@2 6:black 7:on=0 8:black "
            "9:off[+]@0 10:grey");
}

TEST(ConstraintEngine, CacheKeepsFirstReadsNewestFirst) {
  EnginePane engine(
      "*UIConstraints: *MediaType Transparency *Staple Dual\n"
      "*UIConstraints: *Booklet True *Staple None\n"
      "*UIConstraints: *Punch None *Staple None\n"  // nothing stored for Punch: no pair
      "*UIConstraints: *MediaType Plain *Staple TopLeft\n",
      {{"MediaType", "Transparency"}, {"Booklet", "True"}}, {}, 0);
  PaneFixture& pane = engine.pane();
  QVStoredValuePair* cache = nullptr;
  SInt32 count = 0;
  UpdateUIConstraintsPPDImplementArgument(pane.ppd()->consts, pane.ppd()->num_consts, kKeyTable,
                                          kKeyRows, pane.table(), &cache, &count, pane.session());
  ASSERT_EQ(count, 2);
  EXPECT_EQ(WQStringToUTF8(cache->keyword), "Booklet");
  EXPECT_EQ(WQStringToUTF8(cache->value), "True");
  EXPECT_EQ(WQStringToUTF8(cache->next->keyword), "MediaType");
  EXPECT_EQ(cache->next->next, nullptr);
  EXPECT_EQ(pane.snapshot(),
            "1:on[+++]@2 2:black 3:on[-+-]@0 4:black 5:on[+++]@2 6:black 7:on=1 8:black "
            "9:on[+]@0 10:black");

  // A second evaluation with that cache: its pair wins over what is stored now.
  pane.store("MediaType", "Plain");
  UpdateUIConstraintsPPDImplementArgument(pane.ppd()->consts, pane.ppd()->num_consts, kKeyTable,
                                          kKeyRows, pane.table(), &cache, &count, pane.session());
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(PDEControlDataItemIsEnabled(pane.record(3), 2));  // MediaType Plain not seen
  QVStoredValueCacheRelease(&cache, &count);
  EXPECT_EQ(cache, nullptr);
  EXPECT_EQ(count, 0);
}

TEST(ConstraintEngine, UnexpectedKindsAreDisabledWholeAndIconsLeftAlone) {
  PaneFixture pane(kOptions);
  NSTextField* edit = new NSTextField();
  pane.add(3, edit, kPDEControlEditText, "Staple");
  NSImageView* icon = new NSImageView();
  pane.add(5, icon, kPDEControlIcon, "Punch");
  pane.build();
  pane.store("MediaType", "Transparency");
  const UIConstraintRecord constraints[] = {
      {"MediaType", "Transparency", "Staple", "TopLeft"},
      {"MediaType", "Transparency", "Punch", ""},
  };
  UpdateUIConstraintsPPDArgument(constraints, 2, kKeyTable, kKeyRows, pane.table(), pane.session());
  EXPECT_FALSE(edit->isEnabled());
  EXPECT_TRUE(icon->isEnabled());
}

// libcups unmarks InputSlot when ManualFeed is marked True; a later record must see that.
TEST(ConstraintEngine, MarksMovedByACorrectionAreSeenByLaterRecords) {
  PaneFixture pane(std::string(kOptions) +
                   "*OpenUI *ManualFeed/Manual Feed: Boolean\n"
                   "*DefaultManualFeed: False\n"
                   "*ManualFeed False/Off: \"\"\n"
                   "*ManualFeed True/On: \"\"\n"
                   "*CloseUI: *ManualFeed\n");
  pane.addPopup(3, "Staple");
  pane.addPopup(5, "Punch");
  NSButton* manual = pane.addCheckBox(11, "ManualFeed");
  pane.build();
  pane.store("MediaType", "Transparency");
  pane.store("ManualFeed", "False");
  manual->setState(0);
  ASSERT_EQ(pane.marked("InputSlot"), "Tray1");
  const UIConstraintRecord constraints[] = {
      {"InputSlot", "Tray2", "Punch", "None"},               // reads InputSlot: Tray1, no match
      {"MediaType", "Transparency", "ManualFeed", "False"},  // moves ManualFeed to True
      {"InputSlot", "Tray1", "Staple", "TopLeft"},           // InputSlot is no longer marked
  };
  UpdateUIConstraintsPPDArgument(constraints, 3, kKeyTable, kKeyRows, pane.table(), pane.session());
  EXPECT_EQ(pane.stored("ManualFeed"), "True");
  EXPECT_EQ(pane.marked("ManualFeed"), "True");
  const bool inputSlotMarked = pane.marked("InputSlot") != "-";
  // Staple's TopLeft is disabled exactly when InputSlot still counts as Tray1.
  EXPECT_EQ(PDEControlDataItemIsEnabled(pane.record(3), 2), !inputSlotMarked);
  EXPECT_FALSE(inputSlotMarked);
}

// A run keeps what it learnt of a list and of the PPD for the next; a list changed in place,
// and the same list over another PPD, are seen as they are now.
TEST(ConstraintEngine, ListsChangedInPlaceAndOtherPpdsAreSeenAsTheyAreNow) {
  std::string transparent(kOptions);
  transparent.replace(transparent.find("*DefaultMediaType: Plain"), 24,
                      "*DefaultMediaType: Transparency");
  PaneFixture plain(kOptions);
  PaneFixture other(transparent);
  for (PaneFixture* pane : {&plain, &other}) {
    pane->addPopup(3, "Staple");
    pane->build();
  }
  plain.store("MediaType", "Transparency");
  UIConstraintRecord constraints[] = {{"MediaType", "Transparency", "Staple", "TopLeft"}};
  auto run = [&](PaneFixture& pane) {
    for (SInt32 item = 1; item <= 3; ++item)
      PDEControlDataItemSetEnabled(pane.record(3), item, true);
    UpdateUIConstraintsPPDArgument(constraints, 1, kKeyTable, kKeyRows, pane.table(),
                                   pane.session());
    return pane.snapshot();
  };
  EXPECT_EQ(run(plain), "3:on[+-+]@0");
  EXPECT_EQ(run(other), "3:on[+-+]@0");  // nothing stored: the PPD's Transparency counts
  std::strcpy(constraints[0].choice2, "Dual");
  EXPECT_EQ(run(plain), "3:on[++-]@0");
  plain.store("MediaType", "Plain");
  EXPECT_EQ(run(plain), "3:on[+++]@0");
  EXPECT_EQ(run(other), "3:on[++-]@0");
  std::strcpy(constraints[0].choice1, "Plain");
  EXPECT_EQ(run(plain), "3:on[++-]@0");
  EXPECT_EQ(run(other), "3:on[+++]@0");
}

// A run keeps how it read the pane's control table and the model dictionary's keys for the
// next; records whose keyword changes, and a stored keyword removed and stored again under a
// new key, are seen as they are now.
TEST(ConstraintEngine, TablesAndStoredKeysChangedBetweenRunsAreSeenAsTheyAreNow) {
  PaneFixture pane(kOptions);
  pane.addPopup(3, "Staple");
  pane.addPopup(5, "Punch");
  pane.build();
  pane.store("MediaType", "Transparency");
  const UIConstraintRecord constraints[] = {{"MediaType", "Transparency", "Staple", "TopLeft"}};
  auto run = [&] {
    for (SInt32 id : {3, 5}) {
      for (SInt32 item = 1; item <= 3; ++item)
        PDEControlDataItemSetEnabled(pane.record(id), item, true);
    }
    UpdateUIConstraintsPPDArgument(constraints, 1, kKeyTable, kKeyRows, pane.table(),
                                   pane.session());
    return pane.snapshot();
  };
  EXPECT_EQ(run(), "3:on[+-+]@0 5:on[+++]@0");
  // The Staple keyword moves to the other pop-up, whose second item is then ruled out.
  std::swap(pane.record(3)->key, pane.record(5)->key);
  EXPECT_EQ(run(), "3:on[+++]@0 5:on[+-+]@0");
  std::swap(pane.record(3)->key, pane.record(5)->key);
  EXPECT_EQ(run(), "3:on[+-+]@0 5:on[+++]@0");
  // Without a stored MediaType the PPD's Plain counts; stored again, under a new key object,
  // Transparency does.
  CFDictionaryRemoveValue(pane.model(), CFSTR("MediaType"));
  EXPECT_EQ(run(), "3:on[+++]@0 5:on[+++]@0");
  pane.store("MediaType", "Transparency");
  EXPECT_EQ(run(), "3:on[+-+]@0 5:on[+++]@0");
}

TEST(ConstraintEngine, NoModelDictionaryReportsEveryRead) {
  PaneFixture pane(kOptions, nullptr);  // no queue, so no model dictionary
  pane.addPopup(3, "Staple");
  pane.build();
  const UIConstraintRecord constraints[] = {
      {"MediaType", "Plain", "Staple", "TopLeft"},
      {"MediaType", "Plain", "Staple", "Dual"},
  };
  wq::LogCapture log;
  UpdateUIConstraintsPPDArgument(constraints, 2, kKeyTable, kKeyRows, pane.table(), pane.session());
  // Each record reads MediaType afresh (nothing could be cached) and then the constrained
  // choice: the PPD mark decides, and each read is reported.
  size_t reports = 0;
  for (const std::string& message : log.messages())
    reports += message == "PDECoreGetModelDictionary ERR";
  EXPECT_EQ(reports, 4u);
  EXPECT_EQ(pane.snapshot(), "3:off[+--]@0");
}

}  // namespace

// A correction of a check box owes the PPD a conflict check: the run leaves every option's
// conflict flag as ppdConflicts() would, however the flags stood before, and reads the PPD's
// constraint records as they are now, the same or changed in place since the run before.
TEST(ConstraintEngine, ACorrectionLeavesTheConflictFlagsAsLibcupsWould) {
  PaneFixture pane(std::string(kOptions) +
                   "*UIConstraints: *MediaType Transparency *Booklet True\n"
                   "*UIConstraints: *Booklet False *Punch 3Hole\n");
  pane.addPopup(5, "Punch");
  NSButton* booklet = pane.addCheckBox(7, "Booklet");
  pane.build();
  ppd_file_t* ppd = pane.ppd();
  ppdMarkOption(ppd, "MediaType", "Transparency");
  auto flags = [&] {
    std::string text;
    for (ppd_option_t* option = ppdFirstOption(ppd); option != nullptr; option = ppdNextOption(ppd))
      text += std::string(option->keyword) + (option->conflicted ? "! " : " ");
    return text;
  };
  // Booklet set on and a run that turns it off; the flags it leaves.
  auto correct = [&] {
    ppdMarkOption(ppd, "Booklet", "True");
    pane.store("Booklet", "True");
    booklet->setState(1);
    for (ppd_option_t* option = ppdFirstOption(ppd); option != nullptr; option = ppdNextOption(ppd))
      option->conflicted = 1;
    UpdateUIConstraintsPPDArgument(ppd->consts, ppd->num_consts, kKeyTable, kKeyRows, pane.table(),
                                   pane.session());
    EXPECT_EQ(pane.marked("Booklet"), "False");
    return flags();
  };
  for (int run = 0; run < 2; ++run) {  // the second reads the same records again
    const std::string made = correct();
    ppdConflicts(ppd);
    EXPECT_EQ(made, flags());
    EXPECT_NE(made.find("Booklet!"), std::string::npos);
  }
  // libcups reads the records once per PPD, so a change in place is checked against a check
  // made outside any run, which compares the records afresh.
  std::strcpy(ppd->consts[1].choice1, "True");  // *Booklet True *Punch 3Hole: not in force
  const std::string made = correct();
  ASSERT_TRUE(constraint_engine::setConflictFlags(ppd, nullptr));
  EXPECT_EQ(made, flags());
  EXPECT_EQ(made.find("Booklet!"), std::string::npos);
}
