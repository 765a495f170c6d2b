// The Setup pane's tables as its design gives them, compared entry by entry with the tables
// derived from its declaration.
#include "setup_declaration.h"

#include <gtest/gtest.h>

#include "../testing/expected_pane_tables.h"

namespace wq::panetest {
namespace {

// Pins down the expansion of the longest of the three pane declarations, which opens with a check
// box that has no label and goes on with labelled pop-ups. The test gives this literal and the
// declaration to expectDerivedTables, which derives the names and tables and compares them by
// position. The rows of one control are tied together by values that must agree across the lists:
// the outlet name links outlets, layout and entries, the control id links entries and keys, and
// the label id links entries and related tables. An edit to one list usually needs its counterpart
// in the others.
const ExpectedPaneTables kSetupTables = {
    .names =
        {
            .paneClass = "SetupPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53",
            .plugInClass = "SetupPanePlugIn_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53",
            .nib = "SetupPane",
            .action = "SetupAction:",
            .updateUIMessage = "[Setup]updateUI",
            .restoreMessage = "[Setup]restoreValuesAndReturnError",
            .summaryMessage = "[Setup]summaryInfo",
            .layoutTable = "SetupTable",
            .keyTable = "SetupPPDKeyTableSetup",
        },
    .outlets = {"qvCollateCheckBox", "mediaTypePopUp", "zrWaitModePopUp", "zrFrontCoverPopUp",
                "zrBackCoverPopUp", "zrFrontTrayPopUp", "zrBackTrayPopUp", "zrPIFrontTrayPopUp",
                "zrPIBackTrayPopUp", "zrTandemPopUp", "mediaTypeStaticText", "zrWaitModeStaticText",
                "zrFrontCoverStaticText", "zrBackCoverStaticText", "zrFrontTrayStaticText",
                "zrBackTrayStaticText", "zrPIFrontTrayStaticText", "zrPIBackTrayStaticText",
                "zrTandemStaticText"},
    .layout =
        {
            {"qvCollateCheckBox", 4, "QVCollate", "QVCollate", 0},
            {"mediaTypePopUp", 3, "MediaType", "MediaType", 0},
            {"zrWaitModePopUp", 3, "ZRWaitMode", "ZRWaitMode", 0},
            {"zrFrontCoverPopUp", 3, "ZRFrontCover", "ZRFrontCover", 0},
            {"zrBackCoverPopUp", 3, "ZRBackCover", "ZRBackCover", 0},
            {"zrFrontTrayPopUp", 3, "ZRFrontTray", "ZRFrontTray", 0},
            {"zrBackTrayPopUp", 3, "ZRBackTray", "ZRBackTray", 0},
            {"zrPIFrontTrayPopUp", 3, "ZRPIFrontTray", "ZRPIFrontTray", 0},
            {"zrPIBackTrayPopUp", 3, "ZRPIBackTray", "ZRPIBackTray", 0},
            {"zrTandemPopUp", 3, "ZRTandem", "ZRTandem", 0},
            {"mediaTypeStaticText", 2, nullptr, "MediaType", 1},
            {"zrWaitModeStaticText", 2, nullptr, "ZRWaitMode", 1},
            {"zrFrontCoverStaticText", 2, nullptr, "ZRFrontCover", 1},
            {"zrBackCoverStaticText", 2, nullptr, "ZRBackCover", 1},
            {"zrFrontTrayStaticText", 2, nullptr, "ZRFrontTray", 1},
            {"zrBackTrayStaticText", 2, nullptr, "ZRBackTray", 1},
            {"zrPIFrontTrayStaticText", 2, nullptr, "ZRPIFrontTray", 1},
            {"zrPIBackTrayStaticText", 2, nullptr, "ZRPIBackTray", 1},
            {"zrTandemStaticText", 2, nullptr, "ZRTandem", 1},
            {nullptr, -1, nullptr, nullptr, 0},
        },
    .entries =
        {
            {100, "qvCollateCheckBox", "cbox", "QVCollate"},
            {101, "mediaTypePopUp", "popb", "MediaType"},
            {102, "zrWaitModePopUp", "popb", "ZRWaitMode"},
            {103, "zrFrontCoverPopUp", "popb", "ZRFrontCover"},
            {104, "zrBackCoverPopUp", "popb", "ZRBackCover"},
            {105, "zrFrontTrayPopUp", "popb", "ZRFrontTray"},
            {106, "zrBackTrayPopUp", "popb", "ZRBackTray"},
            {107, "zrPIFrontTrayPopUp", "popb", "ZRPIFrontTray"},
            {108, "zrPIBackTrayPopUp", "popb", "ZRPIBackTray"},
            {109, "zrTandemPopUp", "popb", "ZRTandem"},
            {151, "mediaTypeStaticText", "stxt", "MediaType"},
            {152, "zrWaitModeStaticText", "stxt", "ZRWaitMode"},
            {153, "zrFrontCoverStaticText", "stxt", "ZRFrontCover"},
            {154, "zrBackCoverStaticText", "stxt", "ZRBackCover"},
            {155, "zrFrontTrayStaticText", "stxt", "ZRFrontTray"},
            {156, "zrBackTrayStaticText", "stxt", "ZRBackTray"},
            {157, "zrPIFrontTrayStaticText", "stxt", "ZRPIFrontTray"},
            {158, "zrPIBackTrayStaticText", "stxt", "ZRPIBackTray"},
            {159, "zrTandemStaticText", "stxt", "ZRTandem"},
            {0, nullptr, "", nullptr},
        },
    .keys =
        {
            {"QVCollate", 100, nullptr},
            {"MediaType", 101, "stRelatedMediaType"},
            {"ZRWaitMode", 102, "stRelatedZRWaitMode"},
            {"ZRFrontCover", 103, "stRelatedZRFrontCover"},
            {"ZRBackCover", 104, "stRelatedZRBackCover"},
            {"ZRFrontTray", 105, "stRelatedZRFrontTray"},
            {"ZRBackTray", 106, "stRelatedZRBackTray"},
            {"ZRPIFrontTray", 107, "stRelatedZRPIFrontTray"},
            {"ZRPIBackTray", 108, "stRelatedZRPIBackTray"},
            {"ZRTandem", 109, "stRelatedZRTandem"},
            {"", 0, nullptr},
        },
    .related =
        {
            {"stRelatedMediaType", 1, "si32RelatedMediaType", {151}},
            {"stRelatedZRWaitMode", 1, "si32RelatedZRWaitMode", {152}},
            {"stRelatedZRFrontCover", 1, "si32RelatedZRFrontCover", {153}},
            {"stRelatedZRBackCover", 1, "si32RelatedZRBackCover", {154}},
            {"stRelatedZRFrontTray", 1, "si32RelatedZRFrontTray", {155}},
            {"stRelatedZRBackTray", 1, "si32RelatedZRBackTray", {156}},
            {"stRelatedZRPIFrontTray", 1, "si32RelatedZRPIFrontTray", {157}},
            {"stRelatedZRPIBackTray", 1, "si32RelatedZRPIBackTray", {158}},
            {"stRelatedZRTandem", 1, "si32RelatedZRTandem", {159}},
        },
};

// MediaType can be followed through the lists. Its pop-up has id 101, layout kind 3 and entry kind
// popb; its label has id 101 + 50 = 151, layout kind 2 and entry kind stxt. Key row 101 names
// stRelatedMediaType, which holds the one identifier 151. QVCollate differs at each step: layout
// kind 4, entry kind cbox, no label row, no id 150 and a null related table. So the related list
// starts with the second key row, and its positions run one behind those of the key table.
TEST(SetupPaneDeclaration, DerivesTheSetupTables) {
  // Ten controls with nine labels make 19 outlets, 20 layout rows, 20 entries, 11 key rows and 9
  // related tables. In the key table name SetupPPDKeyTableSetup only the last word is the pane's
  // name; the first part is the same for the Finishing and Image Layout panes. The declaration
  // sets neither outletOrder nor messageTag, so outlets follow the controls and the three messages
  // share the tag [Setup].
  expectDerivedTables(kSetupPaneDeclaration, kSetupTables);
}

}  // namespace
}  // namespace wq::panetest
