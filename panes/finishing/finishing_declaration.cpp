// The Finishing pane's declaration: seven labelled pop-ups, top to bottom.
#include "finishing_declaration.h"

namespace {

using enum WQPaneControlKind;

constexpr WQPaneControl kFinishingControls[] = {
    // keyword, kind, id, outlet, label outlet
    {"Jog", kPopUp, 301, "jogPopUp", "jogStaticText"},
    {"ZRStapleLocation", kPopUp, 302, "zrStapleLocationPopUp", "zrStapleLocationStaticText"},
    {"ZRPunchSet", kPopUp, 303, "zrPunchSetPopUp", "zrPunchSetStaticText"},
    {"ZRPunchHoles", kPopUp, 304, "zrPunchHolesPopUp", "zrPunchHolesStaticText"},
    {"ZRFoldType", kPopUp, 305, "zrFoldTypePopUp", "zrFoldTypeStaticText"},
    {"OutputBin", kPopUp, 306, "outputBinPopUp", "outputBinStaticText"},
    {"OutputFaceup", kPopUp, 307, "outputFaceupPopUp", "outputFaceupStaticText"},
};

}  // namespace

const WQPaneParameters kFinishingPaneDeclaration = {
    .paneClassName = "FinishingPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53",
    .plugInClassName = "FinishingPanePlugIn_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53",
    .nibName = "FinishingPane",
    .paneKind = WQ_PANE_KIND,
    .actionSelector = "FinishingAction:",
    .updateUIMessage = "[Finishing]updateUI",
    .restoreMessage = "[Finishing]restoreValuesAndReturnError",
    .summaryMessage = "[Finishing]summaryInfo",
    .keyTableName = "SetupPPDKeyTableFinishing",
    .controls = kFinishingControls,
};
