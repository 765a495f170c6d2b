// The Finishing pane's declaration: seven labelled pop-ups, top to bottom.
#include "finishing_declaration.h"

namespace {

using enum WQPaneControlKind;

// Holds the rows from which the pane's layout, control, key and related-control tables are
// derived. Row order becomes outlet and table order, and each id also fixes its label's id: 301
// gives 351.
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

// With no outletOrder or messageTag set, outlets follow the rows above and messages carry the tag
// [Finishing].
const WQPaneParameters kFinishingPaneDeclaration = {
    .name = WQ_PANE_NAME,
    .kind = WQ_PANE_KIND,
    .classSuffix = WQ_PANE_CLASS_SUFFIX,
    .controls = kFinishingControls,
};
