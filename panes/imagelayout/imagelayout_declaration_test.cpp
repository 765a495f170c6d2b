// The Image Layout pane's tables as its design gives them, compared entry by entry with the
// tables derived from its declaration: the check box is the first outlet but the second row,
// and two related-control tables are named without the keyword's prefix.
#include "imagelayout_declaration.h"

#include <gtest/gtest.h>

#include "../testing/expected_pane_tables.h"

namespace wq::panetest {
namespace {

// Covers what the plainer panes do not: a control without a label in the middle of the list, an
// outlet order that differs from the row order, a message tag of its own and related tables with
// explicit names. The literal is compared by position with what expectDerivedTables derives from
// the declaration. Only the outlet list follows outletOrder; the layout, entry and key tables keep
// the declaration order, so ZRBooklet stays ahead of ZRImageShift in them.
const ExpectedPaneTables kImageLayoutTables = {
    .names =
        {
            .paneClass = "ImageLayoutPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53",
            .plugInClass = "ImageLayoutPanePlugIn_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53",
            .nib = "ImageLayoutPane",
            .action = "ImageLayoutAction:",
            .updateUIMessage = "[ImageLayout]updateUI",
            .restoreMessage = "[ImageLayoutTable]restoreValuesAndReturnError",
            .summaryMessage = "[ImageLayoutTable]summaryInfo",
            .layoutTable = "ImageLayoutTable",
            .keyTable = "SetupPPDKeyTableImageLayout",
        },
    .outlets = {"imageShiftCheckBox", "zrBookletPopUp", "resolutionPopUp", "zrSmoothingPopUp",
                "zrTonerSavePopUp", "zrPrintPositionPopUp", "zrBookletStaticText",
                "resolutionStaticText", "zrSmoothingStaticText", "zrTonerSaveStaticText",
                "zrPrintPositionStaticText"},
    .layout =
        {
            {"zrBookletPopUp", 3, "ZRBooklet", "ZRBooklet", 0},
            {"imageShiftCheckBox", 4, "ZRImageShift", "ZRImageShift", 0},
            {"resolutionPopUp", 3, "Resolution", "Resolution", 0},
            {"zrSmoothingPopUp", 3, "ZRSmoothing", "ZRSmoothing", 0},
            {"zrTonerSavePopUp", 3, "ZRTonerSave", "ZRTonerSave", 0},
            {"zrPrintPositionPopUp", 3, "ZRPrintPosition", "ZRPrintPosition", 0},
            {"zrBookletStaticText", 2, nullptr, "ZRBooklet", 1},
            {"resolutionStaticText", 2, nullptr, "Resolution", 1},
            {"zrSmoothingStaticText", 2, nullptr, "ZRSmoothing", 1},
            {"zrTonerSaveStaticText", 2, nullptr, "ZRTonerSave", 1},
            {"zrPrintPositionStaticText", 2, nullptr, "ZRPrintPosition", 1},
            {nullptr, -1, nullptr, nullptr, 0},
        },
    .entries =
        {
            {200, "zrBookletPopUp", "popb", "ZRBooklet"},
            {201, "imageShiftCheckBox", "cbox", "ZRImageShift"},
            {202, "resolutionPopUp", "popb", "Resolution"},
            {203, "zrSmoothingPopUp", "popb", "ZRSmoothing"},
            {204, "zrTonerSavePopUp", "popb", "ZRTonerSave"},
            {205, "zrPrintPositionPopUp", "popb", "ZRPrintPosition"},
            {250, "zrBookletStaticText", "stxt", "ZRBooklet"},
            {252, "resolutionStaticText", "stxt", "Resolution"},
            {253, "zrSmoothingStaticText", "stxt", "ZRSmoothing"},
            {254, "zrTonerSaveStaticText", "stxt", "ZRTonerSave"},
            {255, "zrPrintPositionStaticText", "stxt", "ZRPrintPosition"},
            {0, nullptr, "", nullptr},
        },
    .keys =
        {
            {"ZRBooklet", 200, "stRelatedZRBooklet"},
            {"ZRImageShift", 201, nullptr},
            {"Resolution", 202, "stRelatedResolution"},
            {"ZRSmoothing", 203, "stRelatedZRSmoothing"},
            {"ZRTonerSave", 204, "stRelatedTonerSave"},
            {"ZRPrintPosition", 205, "stRelatedPrintPosition"},
            {"", 0, nullptr},
        },
    .related =
        {
            {"stRelatedZRBooklet", 1, "si32RelatedZRBooklet", {250}},
            {"stRelatedResolution", 1, "si32RelatedResolution", {252}},
            {"stRelatedZRSmoothing", 1, "si32RelatedZRSmoothing", {253}},
            {"stRelatedTonerSave", 1, "si32RelatedTonerSave", {254}},
            {"stRelatedPrintPosition", 1, "si32RelatedPrintPosition", {255}},
        },
};

// The outlet order {1, 0, 2, 3, 4, 5} holds indexes into the controls: index 1, the check box,
// comes first, then index 0, the booklet pop-up. The message tag replaces the pane name in the
// restore and summary messages only, while updateUI keeps [ImageLayout]. An explicit related-table
// name also shapes the name of its identifier array: stRelatedTonerSave goes with
// si32RelatedTonerSave.
TEST(ImageLayoutPaneDeclaration, DerivesTheImageLayoutTables) {
  // Six controls with five labels make 11 outlets, 12 layout rows, 12 entries, 7 key rows and 5
  // related tables. Label ids are the control id plus 50, not a running count, so the check box
  // 201 leaves a gap at 251 and Resolution's label is 252.
  expectDerivedTables(kImageLayoutPaneDeclaration, kImageLayoutTables);
}

}  // namespace
}  // namespace wq::panetest
