// The Image Layout pane's declaration: five labelled pop-ups and, second on screen, the image
// shift check box.
#include "imagelayout_declaration.h"

namespace {

using enum WQPaneControlKind;

constexpr WQPaneControl kImageLayoutControls[] = {
    // keyword, kind, id, outlet, label outlet, and two related-control tables named without
    // the keyword's prefix
    {"ZRBooklet", kPopUp, 200, "zrBookletPopUp", "zrBookletStaticText"},
    {"ZRImageShift", kCheckBox, 201, "imageShiftCheckBox", nullptr},
    {"Resolution", kPopUp, 202, "resolutionPopUp", "resolutionStaticText"},
    {"ZRSmoothing", kPopUp, 203, "zrSmoothingPopUp", "zrSmoothingStaticText"},
    {"ZRTonerSave", kPopUp, 204, "zrTonerSavePopUp", "zrTonerSaveStaticText", "stRelatedTonerSave"},
    {"ZRPrintPosition", kPopUp, 205, "zrPrintPositionPopUp", "zrPrintPositionStaticText",
     "stRelatedPrintPosition"},
};

// The check box comes first among the outlets, although it is second on screen.
constexpr SInt16 kImageLayoutOutletOrder[] = {1, 0, 2, 3, 4, 5};

}  // namespace

const WQPaneParameters kImageLayoutPaneDeclaration = {
    .name = WQ_PANE_NAME,
    .kind = WQ_PANE_KIND,
    .classSuffix = WQ_PANE_CLASS_SUFFIX,
    .messageTag = "ImageLayoutTable",
    .controls = kImageLayoutControls,
    .outletOrder = kImageLayoutOutletOrder,
};
