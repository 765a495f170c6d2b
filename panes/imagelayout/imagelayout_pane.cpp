// The Image Layout pane: its outlets, layout table, control table entries, key table and
// related-control tables; everything else comes from the pane template.
#include <iterator>

#include "pane/plugin_template.h"
#include "platform/bundle.h"
#include "platform/dispatch.h"

// The pane kind, which is also the bundle identifier: the vendor prefix (a build setting)
// and the pane's own suffix.
#define WQ_IMAGELAYOUT_PANE_KIND WQ_VENDOR_PREFIX ".print.pde.WQSeries.ImageLayout"

namespace {

// Related controls: the label of each keyed pop-up goes disabled with it.
constexpr SInt32 si32RelatedZRBooklet[] = {250};
constexpr SInt32 si32RelatedResolution[] = {252};
constexpr SInt32 si32RelatedZRSmoothing[] = {253};
constexpr SInt32 si32RelatedTonerSave[] = {254};
constexpr SInt32 si32RelatedPrintPosition[] = {255};
constexpr RelatedControlTable stRelatedZRBooklet = {1, si32RelatedZRBooklet};
constexpr RelatedControlTable stRelatedResolution = {1, si32RelatedResolution};
constexpr RelatedControlTable stRelatedZRSmoothing = {1, si32RelatedZRSmoothing};
constexpr RelatedControlTable stRelatedTonerSave = {1, si32RelatedTonerSave};
constexpr RelatedControlTable stRelatedPrintPosition = {1, si32RelatedPrintPosition};

// The keyed controls the constraint lists and the constraint pass work from.
constexpr PPDKeyTableRow SetupPPDKeyTableImageLayout[] = {
    {"ZRBooklet", 200, &stRelatedZRBooklet},
    {"ZRImageShift", 201, nullptr},
    {"Resolution", 202, &stRelatedResolution},
    {"ZRSmoothing", 203, &stRelatedZRSmoothing},
    {"ZRTonerSave", 204, &stRelatedTonerSave},
    {"ZRPrintPosition", 205, &stRelatedPrintPosition},
    {"", 0, nullptr},
};
constexpr SInt32 kImageLayoutKeyTableRows = 6;

// Rows of the layout table (end row included) and entries of the control table.
constexpr size_t kImageLayoutLayoutRows = 12;
constexpr SInt16 kImageLayoutControlEntries = 11;

}  // namespace

class ImageLayoutPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53 final : public WQPaneTemplate {
 public:
  static const WQPaneParameters kParameters;

  ImageLayoutPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53() : WQPaneTemplate(kParameters) {}

  // Builds the layout table and the control table from the outlets as they are now.
  void ControlTable() override {
    const LayoutTableRow rows[] = {
        {zrBookletPopUp, kLayoutRowPopup, "ZRBooklet", CFSTR("ZRBooklet"), nullptr, 0},
        {imageShiftCheckBox, kLayoutRowCheckBox, "ZRImageShift", CFSTR("ZRImageShift"), nullptr, 0},
        {resolutionPopUp, kLayoutRowPopup, "Resolution", CFSTR("Resolution"), nullptr, 0},
        {zrSmoothingPopUp, kLayoutRowPopup, "ZRSmoothing", CFSTR("ZRSmoothing"), nullptr, 0},
        {zrTonerSavePopUp, kLayoutRowPopup, "ZRTonerSave", CFSTR("ZRTonerSave"), nullptr, 0},
        {zrPrintPositionPopUp, kLayoutRowPopup, "ZRPrintPosition", CFSTR("ZRPrintPosition"),
         nullptr, 0},
        {zrBookletStaticText, kLayoutRowStaticText, nullptr, CFSTR("ZRBooklet"), nullptr, 1},
        {resolutionStaticText, kLayoutRowStaticText, nullptr, CFSTR("Resolution"), nullptr, 1},
        {zrSmoothingStaticText, kLayoutRowStaticText, nullptr, CFSTR("ZRSmoothing"), nullptr, 1},
        {zrTonerSaveStaticText, kLayoutRowStaticText, nullptr, CFSTR("ZRTonerSave"), nullptr, 1},
        {zrPrintPositionStaticText, kLayoutRowStaticText, nullptr, CFSTR("ZRPrintPosition"),
         nullptr, 1},
        {nullptr, kLayoutRowEnd, nullptr, nullptr, nullptr, 0},
    };
    static_assert(std::size(rows) == kImageLayoutLayoutRows);
    const PDEControlTableEntry entries[] = {
        {200, zrBookletPopUp, kPDEControlPopupButton, CFSTR("ZRBooklet")},
        {201, imageShiftCheckBox, kPDEControlCheckBox, CFSTR("ZRImageShift")},
        {202, resolutionPopUp, kPDEControlPopupButton, CFSTR("Resolution")},
        {203, zrSmoothingPopUp, kPDEControlPopupButton, CFSTR("ZRSmoothing")},
        {204, zrTonerSavePopUp, kPDEControlPopupButton, CFSTR("ZRTonerSave")},
        {205, zrPrintPositionPopUp, kPDEControlPopupButton, CFSTR("ZRPrintPosition")},
        {250, zrBookletStaticText, kPDEControlStaticText, CFSTR("ZRBooklet")},
        {252, resolutionStaticText, kPDEControlStaticText, CFSTR("Resolution")},
        {253, zrSmoothingStaticText, kPDEControlStaticText, CFSTR("ZRSmoothing")},
        {254, zrTonerSaveStaticText, kPDEControlStaticText, CFSTR("ZRTonerSave")},
        {255, zrPrintPositionStaticText, kPDEControlStaticText, CFSTR("ZRPrintPosition")},
        {0, nullptr, 0, nullptr},
    };
    static_assert(std::size(entries) == kImageLayoutControlEntries + 1);
    installTables(rows, std::size(rows), entries, kImageLayoutControlEntries);
  }

  bool setOutlet(std::string_view name, NSObject* value) override {
    using Self = ImageLayoutPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53;
    static constexpr wq::OutletEntry<Self> kOutlets[] = {
        WQ_OUTLET(Self, imageShiftCheckBox),        WQ_OUTLET(Self, zrBookletPopUp),
        WQ_OUTLET(Self, resolutionPopUp),           WQ_OUTLET(Self, zrSmoothingPopUp),
        WQ_OUTLET(Self, zrTonerSavePopUp),          WQ_OUTLET(Self, zrPrintPositionPopUp),
        WQ_OUTLET(Self, zrBookletStaticText),       WQ_OUTLET(Self, resolutionStaticText),
        WQ_OUTLET(Self, zrSmoothingStaticText),     WQ_OUTLET(Self, zrTonerSaveStaticText),
        WQ_OUTLET(Self, zrPrintPositionStaticText),
    };
    const int connected = wq::connectFromTable<Self>(kOutlets, *this, name, value);
    if (connected >= 0) return connected == 1;
    return WQPaneTemplate::setOutlet(name, value);
  }

 protected:
  ~ImageLayoutPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53() override = default;

 private:
  [[maybe_unused]] LayoutTableRow*& ImageLayoutTable = layoutTable_;
  NSButton* imageShiftCheckBox = nullptr;
  NSPopUpButton* zrBookletPopUp = nullptr;
  NSPopUpButton* resolutionPopUp = nullptr;
  NSPopUpButton* zrSmoothingPopUp = nullptr;
  NSPopUpButton* zrTonerSavePopUp = nullptr;
  NSPopUpButton* zrPrintPositionPopUp = nullptr;
  NSTextField* zrBookletStaticText = nullptr;
  NSTextField* resolutionStaticText = nullptr;
  NSTextField* zrSmoothingStaticText = nullptr;
  NSTextField* zrTonerSaveStaticText = nullptr;
  NSTextField* zrPrintPositionStaticText = nullptr;
};

const WQPaneParameters ImageLayoutPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53::kParameters = {
    "ImageLayoutPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53",
    "ImageLayoutPanePlugIn_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53",
    "ImageLayoutPane",
    WQ_IMAGELAYOUT_PANE_KIND,
    "ImageLayoutAction:",
    "[ImageLayout]updateUI",
    "[ImageLayoutTable]restoreValuesAndReturnError",
    "[ImageLayoutTable]summaryInfo",
    SetupPPDKeyTableImageLayout,
    kImageLayoutKeyTableRows,
};

// The bundle's principal class.
class ImageLayoutPanePlugIn_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53 final
    : public WQPanePlugIn<ImageLayoutPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53> {
 protected:
  ~ImageLayoutPanePlugIn_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53() override = default;
};

WQ_REGISTER_CLASS(ImageLayoutPanePlugIn_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53)
// The pane class is known by name too, as every class of the bundle is.
WQ_REGISTER_CLASS(ImageLayoutPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53)
