// The causes question: after a constraint run, what rules out each control and item, found by
// the run's own matching and changing nothing.
#include "constraints/constraint_causes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "constraints/constraint_engine.h"
#include "constraints/constraint_test_options.h"
#include "controls/control_test_fixture.h"

namespace {

using wq::testing::kOptions;
using wq::testing::PaneFixture;

// The second column repeats the ids the CausesPane constructor gives its controls (1, 3, 7, 9), so
// both lists have to change together. Duplex has no row and no control, which the "(not shown)"
// case depends on.
const PPDKeyTableRow kKeyTable[] = {
    {"MediaType", 1, nullptr},
    {"Staple", 3, nullptr},
    {"Booklet", 7, nullptr},
    {"OutputBin", 9, nullptr},
    {},
};
// Counts the filled rows only; the empty row that closes kKeyTable is left out.
constexpr SInt32 kKeyRows = 4;

using Pairs = std::vector<std::pair<const char*, const char*>>;

// A pane of MediaType, Staple, Booklet and OutputBin over the case's constraints, with the
// case's stored values and duplex mode, each control showing its stored (else marked) choice.
class CausesPane {
 public:
  // The case's constraint lines are appended to the shared option text, so they become part of the
  // PPD the fixture parses. Controls are added before build(), values are stored after it, and
  // show() comes last because it reads those stored values.
  CausesPane(const std::string& constraints, const Pairs& stored, SInt32 duplexMode)
      : pane_(kOptions + constraints) {
    pane_.addPopup(1, "MediaType");
    pane_.addPopup(3, "Staple");
    pane_.addCheckBox(7, "Booklet");
    pane_.addPopup(9, "OutputBin");
    pane_.build();
    for (const auto& [key, value] : stored) pane_.store(key, value);
    // Zero leaves the print settings without a duplex mode, so a case can store
    // Duplex=DuplexTumble and still expect no cause from it.
    if (duplexMode != 0) pane_.setDuplexMode(duplexMode);
    show();
  }

  // Shows each control's stored choice, else the marked one, as the refresh does.
  void show() {
    for (SInt16 i = 0; i < PDEControlDataTblGetCount(pane_.table()); ++i) {
      PDEControlData* record = PDEControlDataGetByIndex(pane_.table(), i);
      // A control without PPD option data has no choice keywords to look up, so it keeps its
      // value.
      if (record->ppdInfo == nullptr) continue;
      const std::string key = WQStringToUTF8(record->key);
      std::string choice = pane_.stored(key.c_str());
      // "-" is the fixture's answer for a key with nothing stored; only then does the PPD's mark
      // decide what is shown.
      if (choice == "-") choice = pane_.marked(key.c_str());
      CFStringRef keyword = WQStringCreateWithUTF8(choice);
      PDEControlDataSetIntValue(record, PPDUIOptionKeyToIndex(record->ppdInfo, keyword), true);
      CFRelease(keyword);
    }
  }
  // A refresh's constraint pass: everything enabled, then one run.
  void run() {
    // Starting from everything enabled means that whatever is disabled afterwards comes from this
    // run alone. Without it, an item disabled by an earlier run could stay disabled after its
    // constraint stopped being in force. Items count from 1, hence the inclusive bound.
    for (SInt16 i = 0; i < PDEControlDataTblGetCount(pane_.table()); ++i) {
      PDEControlData* record = PDEControlDataGetByIndex(pane_.table(), i);
      PDEControlDataSetEnabled(record, true);
      for (SInt32 item = 1; item <= PDEControlDataItemGetCount(record); ++item)
        PDEControlDataItemSetEnabled(record, item, true);
    }
    // The same list and count go to the causes question in causes(), so the answers concern
    // exactly the constraints that were run.
    UpdateUIConstraintsPPDArgument(pane_.ppd()->consts, pane_.ppd()->num_consts, kKeyTable,
                                   kKeyRows, pane_.table(), pane_.session());
    // The run may move a stored value off a ruled-out choice, for example MediaType from
    // Transparency to Plain, so the controls are set again from what is stored now.
    show();
  }
  // "Option=Choice ..." of what rules out `key` (with `choice`: that item); "(not shown)" when
  // the pane has no control of the key.
  std::string causes(const char* key, const char* choice = nullptr) {
    std::vector<UIConstraintCause> found;
    // A null choice and an empty one are different questions: the view is passed by pointer only
    // when a choice was given, and a null pointer asks about the control as a whole.
    const std::string_view choiceView = choice != nullptr ? choice : "";
    if (!UIConstraintsPPDCollectCauses(pane_.ppd()->consts, pane_.ppd()->num_consts, pane_.table(),
                                       pane_.session(), key,
                                       choice != nullptr ? &choiceView : nullptr, &found))
      return "(not shown)";
    std::string text;
    for (const UIConstraintCause& cause : found)
      text += (text.empty() ? "" : " ") + cause.option + "=" + cause.choice;
    // An empty string means the control exists but nothing rules the key out, which keeps it
    // distinct from "(not shown)".
    return text;
  }
  PaneFixture& pane() { return pane_; }

 private:
  PaneFixture pane_;
};

struct CausesCase {
  const char* name;
  const char* constraints;
  Pairs stored;
  // 0 sets no mode; in the cases below 2 gives DuplexNoTumble and 3 gives DuplexTumble.
  SInt32 duplexMode;
  const char* key;
  const char* choice;    // null: the control as a whole
  const char* expected;  // what CausesPane::causes answers after one run
};

// In the lone-item case, Transparency disables Dual, while DuplexTumble and Transparency both
// disable TopLeft. At most one Staple item stays enabled, so the disabled items' causes become the
// control's. MediaType=Transparency is found twice but listed once, at its first place in list
// order. With Dual alone disabled, two items remain and the control has no cause.
const CausesCase kCases[] = {
    {"ItemRuledOutByAStoredChoice",
     "*UIConstraints: *MediaType Transparency *Staple TopLeft\n",
     {{"MediaType", "Transparency"}},
     0,
     "Staple",
     "TopLeft",
     "MediaType=Transparency"},
    {"ConstraintNotInForceIsNoCause",
     "*UIConstraints: *MediaType Transparency *Staple TopLeft\n",
     {{"MediaType", "Thick"}},
     0,
     "Staple",
     "TopLeft",
     ""},
    {"OnlyTheRecordsDirectionCounts",
     "*UIConstraints: *Staple TopLeft *MediaType Transparency\n",
     {{"MediaType", "Transparency"}, {"Staple", "TopLeft"}},
     0,
     "Staple",
     "TopLeft",
     ""},
    {"ComparisonIsCaseSensitive",
     "*UIConstraints: *MediaType transparency *Staple TopLeft\n",
     {{"MediaType", "Transparency"}},
     0,
     "Staple",
     "TopLeft",
     ""},
    {"PpdMarkCountsWhenNothingIsStored",
     "*UIConstraints: *MediaType Plain *Staple Dual\n",
     {},
     0,
     "Staple",
     "Dual",
     "MediaType=Plain"},
    {"StoredValueBeatsThePpdMark",
     "*UIConstraints: *MediaType Plain *Staple Dual\n",
     {{"MediaType", "Thick"}},
     0,
     "Staple",
     "Dual",
     ""},
    {"DuplexFollowsThePrintSettings",
     "*UIConstraints: *Duplex DuplexTumble *Staple Dual\n",
     {},
     3,
     "Staple",
     "Dual",
     "Duplex=DuplexTumble"},
    {"DuplexWithoutADuplexModeIsNoCause",
     "*UIConstraints: *Duplex DuplexTumble *Staple Dual\n",
     {{"Duplex", "DuplexTumble"}},
     0,
     "Staple",
     "Dual",
     ""},
    {"WholeOptionRuledOut",
     "*UIConstraints: *MediaType Transparency *Staple\n"
     "*UIConstraints: *Duplex DuplexNoTumble *Staple\n",
     {{"MediaType", "Transparency"}},
     2,
     "Staple",
     nullptr,
     "MediaType=Transparency Duplex=DuplexNoTumble"},
    {"ItemCausesDoNotDisableAPopUpWithTwoItemsLeft",
     "*UIConstraints: *MediaType Transparency *Staple Dual\n",
     {{"MediaType", "Transparency"}},
     0,
     "Staple",
     nullptr,
     ""},
    {"LoneItemRuleTakesTheCausesOfTheDisabledItems",
     "*UIConstraints: *MediaType Transparency *Staple Dual\n"
     "*UIConstraints: *Duplex DuplexTumble *Staple TopLeft\n"
     "*UIConstraints: *MediaType Transparency *Staple TopLeft\n",
     {{"MediaType", "Transparency"}},
     3,
     "Staple",
     nullptr,
     "MediaType=Transparency Duplex=DuplexTumble"},
    {"CheckBoxGoesWholeForEitherChoice",
     "*UIConstraints: *MediaType Transparency *Booklet True\n",
     {{"MediaType", "Transparency"}},
     0,
     "Booklet",
     nullptr,
     "MediaType=Transparency"},
    {"OneItemPopUpHasNoCause", "", {}, 0, "OutputBin", nullptr, ""},
    {"KeyWithoutAControlIsNotShown",
     "*UIConstraints: *MediaType Plain *Duplex DuplexTumble\n",
     {},
     0,
     "Duplex",
     "DuplexTumble",
     "(not shown)"},
};

// Cases print as their names.
void PrintTo(const CausesCase& c, std::ostream* out) {
  *out << c.name;
}

class CausesScenario : public ::testing::TestWithParam<CausesCase> {};

// Each case builds its own pane, so no stored value, mark or disabled item carries over to the
// next.
TEST_P(CausesScenario, AfterOneRun) {
  const CausesCase& c = GetParam();
  CausesPane pane(c.constraints, c.stored, c.duplexMode);
  pane.run();
  EXPECT_EQ(pane.causes(c.key, c.choice), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CausesScenario, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CausesCase>& info) {
                           // The name becomes part of the test's name, so it must be unique and
                           // made of letters, digits or underscores.
                           return std::string(info.param.name);
                         });

TEST(ConstraintCauses, AskingChangesNothing) {
  CausesPane pane(
      "*UIConstraints: *MediaType Transparency *Staple\n"
      "*UIConstraints: *MediaType Transparency *Booklet True\n",
      {{"MediaType", "Transparency"}, {"Staple", "Dual"}, {"Booklet", "True"}}, 0);
  pane.run();
  // Taken after the run, since the run itself may change controls, stored values and marks; only
  // the questions that follow must leave them alone.
  const std::string shown = pane.pane().snapshot();
  const std::vector<const char*> keys = {"MediaType", "Staple", "Booklet"};
  const std::string stored = pane.pane().storedOf(keys);
  const std::string marked = pane.pane().markedOf(keys);
  EXPECT_EQ(pane.causes("Staple"), "MediaType=Transparency");
  EXPECT_EQ(pane.causes("Booklet"), "MediaType=Transparency");
  // The constraint names Staple without a choice, so it rules out the control as a whole and is
  // not reported for a single item.
  EXPECT_EQ(pane.causes("Staple", "Dual"), "");
  EXPECT_EQ(pane.pane().snapshot(), shown);
  EXPECT_EQ(pane.pane().storedOf(keys), stored);
  EXPECT_EQ(pane.pane().markedOf(keys), marked);
}

// A run compares a keyword against the value it read first, so an item it disabled from a value
// that a later record moved has no current cause; the next run enables it again.
TEST(ConstraintCauses, ItemDisabledFromAMovedValueHasNoCauseUntilTheNextRun) {
  // The first record disables Dual while MediaType is still Transparency. The second, in force
  // because Staple is TopLeft, then moves MediaType to Plain, so the first is no longer in force
  // when the causes are asked for.
  CausesPane pane(
      "*UIConstraints: *MediaType Transparency *Staple Dual\n"
      "*UIConstraints: *Staple TopLeft *MediaType Transparency\n",
      {{"MediaType", "Transparency"}, {"Staple", "TopLeft"}}, 0);
  pane.run();
  EXPECT_EQ(pane.pane().stored("MediaType"), "Plain");
  // Record 3 is the Staple control, and Dual is its third item, counting from 1.
  EXPECT_FALSE(PDEControlDataItemIsEnabled(pane.pane().record(3), 3));
  EXPECT_EQ(pane.causes("Staple", "Dual"), "");
  EXPECT_EQ(pane.causes("MediaType", "Transparency"), "Staple=TopLeft");
  // This run starts with MediaType at Plain, so the first record does not apply and Dual keeps the
  // enabled state that run() gave it.
  pane.run();
  EXPECT_TRUE(PDEControlDataItemIsEnabled(pane.pane().record(3), 3));
}

TEST(ConstraintCauses, NoPpdOrTableAnswersNotShown) {
  CausesPane pane("*UIConstraints: *MediaType Plain *Staple Dual\n", {}, 0);
  // Filled beforehand to show that the list is emptied even when the answer is false.
  std::vector<UIConstraintCause> causes = {{"x", "y"}};
  EXPECT_FALSE(UIConstraintsPPDCollectCauses(nullptr, 0, nullptr, pane.pane().session(), "Staple",
                                             nullptr, &causes));
  EXPECT_TRUE(causes.empty());
  // Only the session loses its PPD here; causes() still passes the constraint list from the
  // fixture's own, so the answer comes from the failed PPD lookup.
  pane.pane().host()->setPPD(nullptr);
  EXPECT_EQ(pane.causes("Staple", "Dual"), "(not shown)");
}

}  // namespace
