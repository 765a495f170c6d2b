// The Setup pane's declaration: the collate check box and nine labelled pop-ups, top to bottom.
#include "setup_declaration.h"

namespace {

using enum WQPaneControlKind;

constexpr WQPaneControl kSetupControls[] = {
    // keyword, kind, id, outlet, label outlet
    {"QVCollate", kCheckBox, 100, "qvCollateCheckBox", nullptr},
    {"MediaType", kPopUp, 101, "mediaTypePopUp", "mediaTypeStaticText"},
    {"ZRWaitMode", kPopUp, 102, "zrWaitModePopUp", "zrWaitModeStaticText"},
    {"ZRFrontCover", kPopUp, 103, "zrFrontCoverPopUp", "zrFrontCoverStaticText"},
    {"ZRBackCover", kPopUp, 104, "zrBackCoverPopUp", "zrBackCoverStaticText"},
    {"ZRFrontTray", kPopUp, 105, "zrFrontTrayPopUp", "zrFrontTrayStaticText"},
    {"ZRBackTray", kPopUp, 106, "zrBackTrayPopUp", "zrBackTrayStaticText"},
    {"ZRPIFrontTray", kPopUp, 107, "zrPIFrontTrayPopUp", "zrPIFrontTrayStaticText"},
    {"ZRPIBackTray", kPopUp, 108, "zrPIBackTrayPopUp", "zrPIBackTrayStaticText"},
    {"ZRTandem", kPopUp, 109, "zrTandemPopUp", "zrTandemStaticText"},
};

}  // namespace

const WQPaneParameters kSetupPaneDeclaration = {
    .name = WQ_PANE_NAME,
    .kind = WQ_PANE_KIND,
    .classSuffix = WQ_PANE_CLASS_SUFFIX,
    .controls = kSetupControls,
};
