// The Finishing pane's tables as its design gives them, compared entry by entry with the
// tables derived from its declaration.
#include "finishing_declaration.h"

#include <gtest/gtest.h>

#include "../testing/expected_pane_tables.h"

namespace wq::panetest {
namespace {

// Pins down the full expansion of a declaration in which each control is a pop-up with a label.
// The one test hands this literal and the declaration to expectDerivedTables, which connects a
// control to each outlet, derives the tables and compares them with these by position, so the
// order of rows matters as much as their content. Pop-up rows come first and label rows after
// them, both in declaration order, and the layout, entry and key tables each close with an end row
// that counts towards their size. The related tables have no end row and follow the order of the
// key rows.
const ExpectedPaneTables kFinishingTables = {
    .names =
        {
            .paneClass = "FinishingPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53",
            .plugInClass = "FinishingPanePlugIn_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53",
            .nib = "FinishingPane",
            .action = "FinishingAction:",
            .updateUIMessage = "[Finishing]updateUI",
            .restoreMessage = "[Finishing]restoreValuesAndReturnError",
            .summaryMessage = "[Finishing]summaryInfo",
            .layoutTable = "FinishingTable",
            .keyTable = "SetupPPDKeyTableFinishing",
        },
    .outlets = {"jogPopUp", "zrStapleLocationPopUp", "zrPunchSetPopUp", "zrPunchHolesPopUp",
                "zrFoldTypePopUp", "outputBinPopUp", "outputFaceupPopUp", "jogStaticText",
                "zrStapleLocationStaticText", "zrPunchSetStaticText", "zrPunchHolesStaticText",
                "zrFoldTypeStaticText", "outputBinStaticText", "outputFaceupStaticText"},
    .layout =
        {
            {"jogPopUp", 3, "Jog", "Jog", 0},
            {"zrStapleLocationPopUp", 3, "ZRStapleLocation", "ZRStapleLocation", 0},
            {"zrPunchSetPopUp", 3, "ZRPunchSet", "ZRPunchSet", 0},
            {"zrPunchHolesPopUp", 3, "ZRPunchHoles", "ZRPunchHoles", 0},
            {"zrFoldTypePopUp", 3, "ZRFoldType", "ZRFoldType", 0},
            {"outputBinPopUp", 3, "OutputBin", "OutputBin", 0},
            {"outputFaceupPopUp", 3, "OutputFaceup", "OutputFaceup", 0},
            {"jogStaticText", 2, nullptr, "Jog", 1},
            {"zrStapleLocationStaticText", 2, nullptr, "ZRStapleLocation", 1},
            {"zrPunchSetStaticText", 2, nullptr, "ZRPunchSet", 1},
            {"zrPunchHolesStaticText", 2, nullptr, "ZRPunchHoles", 1},
            {"zrFoldTypeStaticText", 2, nullptr, "ZRFoldType", 1},
            {"outputBinStaticText", 2, nullptr, "OutputBin", 1},
            {"outputFaceupStaticText", 2, nullptr, "OutputFaceup", 1},
            {nullptr, -1, nullptr, nullptr, 0},
        },
    .entries =
        {
            {301, "jogPopUp", "popb", "Jog"},
            {302, "zrStapleLocationPopUp", "popb", "ZRStapleLocation"},
            {303, "zrPunchSetPopUp", "popb", "ZRPunchSet"},
            {304, "zrPunchHolesPopUp", "popb", "ZRPunchHoles"},
            {305, "zrFoldTypePopUp", "popb", "ZRFoldType"},
            {306, "outputBinPopUp", "popb", "OutputBin"},
            {307, "outputFaceupPopUp", "popb", "OutputFaceup"},
            {351, "jogStaticText", "stxt", "Jog"},
            {352, "zrStapleLocationStaticText", "stxt", "ZRStapleLocation"},
            {353, "zrPunchSetStaticText", "stxt", "ZRPunchSet"},
            {354, "zrPunchHolesStaticText", "stxt", "ZRPunchHoles"},
            {355, "zrFoldTypeStaticText", "stxt", "ZRFoldType"},
            {356, "outputBinStaticText", "stxt", "OutputBin"},
            {357, "outputFaceupStaticText", "stxt", "OutputFaceup"},
            {0, nullptr, "", nullptr},
        },
    .keys =
        {
            {"Jog", 301, "stRelatedJog"},
            {"ZRStapleLocation", 302, "stRelatedZRStapleLocation"},
            {"ZRPunchSet", 303, "stRelatedZRPunchSet"},
            {"ZRPunchHoles", 304, "stRelatedZRPunchHoles"},
            {"ZRFoldType", 305, "stRelatedZRFoldType"},
            {"OutputBin", 306, "stRelatedOutputBin"},
            {"OutputFaceup", 307, "stRelatedOutputFaceup"},
            {"", 0, nullptr},
        },
    .related =
        {
            {"stRelatedJog", 1, "si32RelatedJog", {351}},
            {"stRelatedZRStapleLocation", 1, "si32RelatedZRStapleLocation", {352}},
            {"stRelatedZRPunchSet", 1, "si32RelatedZRPunchSet", {353}},
            {"stRelatedZRPunchHoles", 1, "si32RelatedZRPunchHoles", {354}},
            {"stRelatedZRFoldType", 1, "si32RelatedZRFoldType", {355}},
            {"stRelatedOutputBin", 1, "si32RelatedOutputBin", {356}},
            {"stRelatedOutputFaceup", 1, "si32RelatedOutputFaceup", {357}},
        },
};

// Jog shows how one declaration row spreads out. Its pop-up keeps id 301 and gets a layout row of
// kind 3 with extra 0. Its label gets id 301 + 50 = 351 and a layout row of kind 2 with extra 1,
// which has no keyword but the same key. The key row for 301 points to stRelatedJog, whose single
// identifier is that label, 351.
TEST(FinishingPaneDeclaration, DerivesTheFinishingTables) {
  // Seven labelled controls make 14 outlets, 15 layout rows, 15 entries, 8 key rows and 7 related
  // tables. A control added to the declaration therefore needs new lines in all five lists here,
  // placed before the end rows.
  expectDerivedTables(kFinishingPaneDeclaration, kFinishingTables);
}

}  // namespace
}  // namespace wq::panetest
