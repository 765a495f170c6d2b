// What a pane shows for a PPD: titles, labels with colons, hidden controls of missing options,
// the compaction that closes their gaps, and the supported keys, through the real bundles.
#include <gtest/gtest.h>

#include "pane_harness.h"

namespace wq::panetest {
namespace {

// Nib heights of the panes: their rows stand on the compaction's grid.
constexpr double kSetupHeight = 346;
// Judging by the cases below, pop-up rows stand 32 apart and the last pop-up ends 16 above the
// bottom. Seven Finishing rows starting 44 below the top give 44 + 6 * 32 + 16 = 252.
constexpr double kFinishingHeight = 252;
constexpr double kImageLayoutHeight = 218;

// Swaps the last five characters of an outlet name for the label's ending: "jogPopUp" becomes
// "jogStaticText". The ending isn't checked, so "qvCollateCheckBox" turns into
// "qvCollateCheStaticText", an outlet the lookup is expected not to find.
std::string labelOf(const std::string& popupOutlet) {
  return popupOutlet.substr(0, popupOutlet.size() - std::string("PopUp").size()) + "StaticText";
}

// An expected position measured from the top, because that edge is what the rows line up with
// whatever height remains. AppKit measures y from the bottom, so the test converts it with the
// case's height.
struct Placement {
  std::string outlet;
  double belowTop;  // origin's distance below the top of the shrunk view
};

// One PPD with some options left out, and the pane it should lead to. The height is the one after
// compaction, and the keys are listed in the order the pane must report them.
struct CompactionCase {
  const char* name;
  const char* bundle;
  std::string options;
  // A pop-up's label has to be listed beside it, as it is a control of its own. A check box
  // carries its own title and has one entry.
  std::vector<std::string> hidden;  // outlets hidden (and, for controls, disabled)
  double height;
  std::vector<Placement> placements;
  std::vector<std::string> keys;
};

// Values come from the suite instantiated below; a new case there needs no new test code as long
// as it fits these fields.
class PaneCompaction : public ::testing::TestWithParam<CompactionCase> {};

// Opens the real bundle on the reduced PPD, then checks the hidden controls, the positions of a
// few remaining ones and the reported keys. Only the listed placements are checked, so a case
// should name a control on either side of the gap where there is one.
TEST_P(PaneCompaction, HidesMissingOptionsAndStacksTheRest) {
  const CompactionCase& c = GetParam();
  PrintDialog dialog(c.options);
  PDEPanel* pane = dialog.open(c.bundle);
  ASSERT_NE(pane, nullptr);
  NSView* view = pane->panelView();
  // Exact comparison of doubles works here because all expected heights and offsets are whole
  // numbers.
  EXPECT_EQ(view->frame().size.height, c.height);
  // Compaction may change the height only; the width is the same for every case.
  EXPECT_EQ(view->frame().size.width, 472);
  for (const std::string& outlet : c.hidden) {
    NSControl* control = findControl(view, outlet);
    ASSERT_NE(control, nullptr) << outlet;
    EXPECT_TRUE(control->isHidden()) << outlet;
    // Labels only have to be hidden. Controls must be disabled too.
    if (outlet.find("StaticText") == std::string::npos) {
      EXPECT_FALSE(control->isEnabled()) << outlet;
      // A pop-up whose option is missing must also be empty, with no items left over from the nib.
      // The cast skips this for check boxes.
      if (auto* p = dynamic_cast<NSPopUpButton*>(control)) {
        EXPECT_EQ(p->numberOfItems(), 0);
      }
    }
  }
  for (const Placement& p : c.placements) {
    NSControl* control = findControl(view, p.outlet);
    ASSERT_NE(control, nullptr) << p.outlet;
    EXPECT_FALSE(control->isHidden()) << p.outlet;
    // Without Punch Holes the view is 252 - 32 = 220 high, so the Jog pop-up, 44 below the top, is
    // expected at y = 176.
    EXPECT_EQ(control->frame().origin.y, c.height - p.belowTop) << p.outlet;
    // A label's origin is 6 above that of its pop-up, 182 for the Jog example, so both must move
    // together. Check boxes find no label and skip this.
    if (NSControl* label = findControl(view, labelOf(p.outlet))) {
      EXPECT_EQ(label->frame().origin.y, c.height - p.belowTop + 6) << labelOf(p.outlet);
    }
  }
  // The array is handed over to the caller, so OwnedRef takes charge of it. The comparison covers
  // order as well as content, and a missing option must not appear.
  wq::OwnedRef<CFArrayRef> keys(pane->supportedPPDOptionKeys());
  EXPECT_EQ(strings(keys), c.keys);
}

// Each missing option takes 32 off the height, so two missing inserter trays take 64. A missing
// check box moves the pop-ups below it by 30 only: Media Type goes from 74 to 44 below the top,
// which leaves the last Setup pop-up 14 above the bottom instead of 16.
INSTANTIATE_TEST_SUITE_P(
    Panes, PaneCompaction,
    ::testing::Values(
        CompactionCase{"SetupWithoutCollate",
                       "SetupPane",
                       setupOptions({"QVCollate"}),
                       {"qvCollateCheckBox"},
                       kSetupHeight - 32,
                       {{"mediaTypePopUp", 44}, {"zrWaitModePopUp", 76}, {"zrTandemPopUp", 300}},
                       {"MediaType", "ZRWaitMode", "ZRFrontCover", "ZRBackCover", "ZRFrontTray",
                        "ZRBackTray", "ZRPIFrontTray", "ZRPIBackTray", "ZRTandem"}},
        CompactionCase{
            "SetupWithoutTandem",
            "SetupPane",
            setupOptions({"ZRTandem"}),
            {"zrTandemPopUp", "zrTandemStaticText"},
            kSetupHeight - 32,
            {{"qvCollateCheckBox", 38}, {"mediaTypePopUp", 74}, {"zrPIBackTrayPopUp", 298}},
            {"QVCollate", "MediaType", "ZRWaitMode", "ZRFrontCover", "ZRBackCover", "ZRFrontTray",
             "ZRBackTray", "ZRPIFrontTray", "ZRPIBackTray"}},
        CompactionCase{
            "SetupWithoutInserterTrays",
            "SetupPane",
            setupOptions({"ZRPIFrontTray", "ZRPIBackTray"}),
            {"zrPIFrontTrayPopUp", "zrPIBackTrayPopUp", "zrPIFrontTrayStaticText",
             "zrPIBackTrayStaticText"},
            kSetupHeight - 64,
            {{"qvCollateCheckBox", 38}, {"zrBackTrayPopUp", 234}, {"zrTandemPopUp", 266}},
            {"QVCollate", "MediaType", "ZRWaitMode", "ZRFrontCover", "ZRBackCover", "ZRFrontTray",
             "ZRBackTray", "ZRTandem"}},
        CompactionCase{
            "FinishingWithoutPunchHoles",
            "FinishingPane",
            finishingOptions({"ZRPunchHoles"}),
            {"zrPunchHolesPopUp", "zrPunchHolesStaticText"},
            kFinishingHeight - 32,
            {{"jogPopUp", 44},
             {"zrStapleLocationPopUp", 76},
             {"zrPunchSetPopUp", 108},
             {"zrFoldTypePopUp", 140},
             {"outputBinPopUp", 172},
             {"outputFaceupPopUp", 204}},
            {"Jog", "ZRStapleLocation", "ZRPunchSet", "ZRFoldType", "OutputBin", "OutputFaceup"}},
        CompactionCase{
            "ImageLayoutWithoutImageShift",
            "ImageLayoutPane",
            imageLayoutOptions({"ZRImageShift"}),
            {"imageShiftCheckBox"},
            kImageLayoutHeight - 32,
            {{"zrBookletPopUp", 44},
             {"resolutionPopUp", 76},
             {"zrSmoothingPopUp", 108},
             {"zrTonerSavePopUp", 140},
             {"zrPrintPositionPopUp", 172}},
            {"ZRBooklet", "Resolution", "ZRSmoothing", "ZRTonerSave", "ZRPrintPosition"}},
        CompactionCase{
            "ImageLayoutWithoutBooklet",
            "ImageLayoutPane",
            imageLayoutOptions({"ZRBooklet"}),
            {"zrBookletPopUp", "zrBookletStaticText"},
            kImageLayoutHeight - 32,
            {{"imageShiftCheckBox", 38}, {"resolutionPopUp", 74}},
            {"ZRImageShift", "Resolution", "ZRSmoothing", "ZRTonerSave", "ZRPrintPosition"}},
        CompactionCase{
            "ImageLayoutWithoutPrintPosition",
            "ImageLayoutPane",
            imageLayoutOptions({"ZRPrintPosition"}),
            {"zrPrintPositionPopUp", "zrPrintPositionStaticText"},
            kImageLayoutHeight - 32,
            {{"zrBookletPopUp", 44}, {"imageShiftCheckBox", 70}, {"resolutionPopUp", 106}},
            {"ZRBooklet", "ZRImageShift", "Resolution", "ZRSmoothing", "ZRTonerSave"}}),
    [](const ::testing::TestParamInfo<CompactionCase>& info) {
      // GoogleTest uses this as the last part of the test's name, so names must be unique and hold
      // only letters, digits and underscores.
      return std::string(info.param.name);
    });

// The counterpart of CompactionCase for a PPD with every option: nothing is hidden, and a few
// texts are checked instead of positions.
struct FullCase {
  const char* bundle;
  std::string options;
  double height;
  std::vector<std::string> keys;
  std::vector<std::pair<std::string, std::string>> texts;  // outlet, shown text
};

TEST(PaneLayout, FullPPDShowsEveryControlAsDesignedWithoutCompaction) {
  const FullCase cases[] = {
      {"SetupPane",
       setupOptions(),
       kSetupHeight,
       {"QVCollate", "MediaType", "ZRWaitMode", "ZRFrontCover", "ZRBackCover", "ZRFrontTray",
        "ZRBackTray", "ZRPIFrontTray", "ZRPIBackTray", "ZRTandem"},
       {{"qvCollateCheckBox", "Collate"},
        {"mediaTypeStaticText", "Media Type:"},
        {"zrTandemStaticText", "Tandem Printing:"}}},
      {"FinishingPane",
       finishingOptions(),
       kFinishingHeight,
       {"Jog", "ZRStapleLocation", "ZRPunchSet", "ZRPunchHoles", "ZRFoldType", "OutputBin",
        "OutputFaceup"},
       {{"jogStaticText", "Offset Output:"}, {"outputFaceupStaticText", "Face-Up Output:"}}},
      {"ImageLayoutPane",
       imageLayoutOptions(),
       kImageLayoutHeight,
       {"ZRBooklet", "ZRImageShift", "Resolution", "ZRSmoothing", "ZRTonerSave", "ZRPrintPosition"},
       {{"imageShiftCheckBox", "Image Shift"}, {"resolutionStaticText", "Resolution:"}}},
  };
  // A plain loop, so a failed ASSERT ends the whole test and the later bundles are not tried. The
  // trace names the bundle in each failure.
  for (const FullCase& c : cases) {
    SCOPED_TRACE(c.bundle);
    PrintDialog dialog(c.options);
    PDEPanel* pane = dialog.open(c.bundle);
    ASSERT_NE(pane, nullptr);
    NSView* view = pane->panelView();
    EXPECT_EQ(view->frame().size.height, c.height);
    // With no gap to close the view must not be drawn again, so the count tells whether compaction
    // was skipped, which the unchanged height alone could not.
    EXPECT_EQ(view->displayCount(), 0) << "not redisplayed";
    for (NSView* control : view->subviews()) {
      EXPECT_FALSE(control->isHidden()) << control->identifier();
      const auto& attributes = control->userAttributes();
      // Text fields are the labels and need no option key. Any other subview must carry the
      // "ppdKey" attribute that ties it to its PPD option.
      if (dynamic_cast<NSTextField*>(control) == nullptr) {
        ASSERT_TRUE(attributes.contains("ppdKey")) << control->identifier();
      }
    }
    for (const auto& [outlet, text] : c.texts) {
      NSControl* control = findControl(view, outlet);
      ASSERT_NE(control, nullptr) << outlet;
      // A check box shows its text as the button title, a label as its string value, so the cast
      // decides which one to read.
      auto* box = dynamic_cast<NSButton*>(control);
      EXPECT_EQ(WQStringToUTF8(box ? box->title() : control->stringValue()), text) << outlet;
    }
    wq::OwnedRef<CFArrayRef> keys(pane->supportedPPDOptionKeys());
    EXPECT_EQ(strings(keys), c.keys);
  }
}

TEST(PaneLayout, PopupItemsAreThePPDChoicesWithTheirTexts) {
  PrintDialog dialog(finishingOptions());
  PDEPanel* pane = dialog.open("FinishingPane");
  NSPopUpButton* fold = popup(pane, "zrFoldTypePopUp");
  ASSERT_EQ(fold->numberOfItems(), 3);
  EXPECT_EQ(WQStringToUTF8(fold->itemAtIndex(1)->title()), "ZRFoldType Two");
  // No constraint is in this PPD, so all three choices must be enabled, in PPD order.
  EXPECT_EQ(enabledItems(fold), (std::vector<std::string>{"One", "Two", "Three"}));
  // With autoenabling on, AppKit would work out the items' state itself and undo what the pane
  // sets for constrained choices.
  EXPECT_FALSE(fold->autoenablesItems()) << "items keep the state they are given";
  EXPECT_EQ(fold->userAttributes().at("ppdKey"), "ZRFoldType");
}

}  // namespace
}  // namespace wq::panetest
