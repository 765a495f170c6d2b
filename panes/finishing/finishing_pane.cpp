// The Finishing pane: its outlets, layout table, control table entries, key table and
// related-control tables; everything else comes from the pane template.
#include <iterator>

#include "pane/plugin_template.h"
#include "platform/bundle.h"
#include "platform/dispatch.h"

// The pane kind, which is also the bundle identifier: the vendor prefix (a build setting)
// and the pane's own suffix.
#define WQ_FINISHING_PANE_KIND WQ_VENDOR_PREFIX ".print.pde.WQSeries.Finishing"

namespace {

// Related controls: the label of each keyed pop-up goes disabled with it.
constexpr SInt32 si32RelatedJog[] = {351};
constexpr SInt32 si32RelatedZRStapleLocation[] = {352};
constexpr SInt32 si32RelatedZRPunchSet[] = {353};
constexpr SInt32 si32RelatedZRPunchHoles[] = {354};
constexpr SInt32 si32RelatedZRFoldType[] = {355};
constexpr SInt32 si32RelatedOutputBin[] = {356};
constexpr SInt32 si32RelatedOutputFaceup[] = {357};
constexpr RelatedControlTable stRelatedJog = {1, si32RelatedJog};
constexpr RelatedControlTable stRelatedZRStapleLocation = {1, si32RelatedZRStapleLocation};
constexpr RelatedControlTable stRelatedZRPunchSet = {1, si32RelatedZRPunchSet};
constexpr RelatedControlTable stRelatedZRPunchHoles = {1, si32RelatedZRPunchHoles};
constexpr RelatedControlTable stRelatedZRFoldType = {1, si32RelatedZRFoldType};
constexpr RelatedControlTable stRelatedOutputBin = {1, si32RelatedOutputBin};
constexpr RelatedControlTable stRelatedOutputFaceup = {1, si32RelatedOutputFaceup};

// The keyed controls the constraint lists and the constraint pass work from.
constexpr PPDKeyTableRow SetupPPDKeyTableFinishing[] = {
    {"Jog", 301, &stRelatedJog},
    {"ZRStapleLocation", 302, &stRelatedZRStapleLocation},
    {"ZRPunchSet", 303, &stRelatedZRPunchSet},
    {"ZRPunchHoles", 304, &stRelatedZRPunchHoles},
    {"ZRFoldType", 305, &stRelatedZRFoldType},
    {"OutputBin", 306, &stRelatedOutputBin},
    {"OutputFaceup", 307, &stRelatedOutputFaceup},
    {"", 0, nullptr},
};
constexpr SInt32 kFinishingKeyTableRows = 7;

// Rows of the layout table (end row included) and entries of the control table.
constexpr size_t kFinishingLayoutRows = 15;
constexpr SInt16 kFinishingControlEntries = 14;

}  // namespace

class FinishingPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53 final : public WQPaneTemplate {
 public:
  static const WQPaneParameters kParameters;

  FinishingPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53() : WQPaneTemplate(kParameters) {}

  // Builds the layout table and the control table from the outlets as they are now.
  void ControlTable() override {
    const LayoutTableRow rows[] = {
        {jogPopUp, kLayoutRowPopup, "Jog", CFSTR("Jog"), nullptr, 0},
        {zrStapleLocationPopUp, kLayoutRowPopup, "ZRStapleLocation", CFSTR("ZRStapleLocation"),
         nullptr, 0},
        {zrPunchSetPopUp, kLayoutRowPopup, "ZRPunchSet", CFSTR("ZRPunchSet"), nullptr, 0},
        {zrPunchHolesPopUp, kLayoutRowPopup, "ZRPunchHoles", CFSTR("ZRPunchHoles"), nullptr, 0},
        {zrFoldTypePopUp, kLayoutRowPopup, "ZRFoldType", CFSTR("ZRFoldType"), nullptr, 0},
        {outputBinPopUp, kLayoutRowPopup, "OutputBin", CFSTR("OutputBin"), nullptr, 0},
        {outputFaceupPopUp, kLayoutRowPopup, "OutputFaceup", CFSTR("OutputFaceup"), nullptr, 0},
        {jogStaticText, kLayoutRowStaticText, nullptr, CFSTR("Jog"), nullptr, 1},
        {zrStapleLocationStaticText, kLayoutRowStaticText, nullptr, CFSTR("ZRStapleLocation"),
         nullptr, 1},
        {zrPunchSetStaticText, kLayoutRowStaticText, nullptr, CFSTR("ZRPunchSet"), nullptr, 1},
        {zrPunchHolesStaticText, kLayoutRowStaticText, nullptr, CFSTR("ZRPunchHoles"), nullptr, 1},
        {zrFoldTypeStaticText, kLayoutRowStaticText, nullptr, CFSTR("ZRFoldType"), nullptr, 1},
        {outputBinStaticText, kLayoutRowStaticText, nullptr, CFSTR("OutputBin"), nullptr, 1},
        {outputFaceupStaticText, kLayoutRowStaticText, nullptr, CFSTR("OutputFaceup"), nullptr, 1},
        {nullptr, kLayoutRowEnd, nullptr, nullptr, nullptr, 0},
    };
    static_assert(std::size(rows) == kFinishingLayoutRows);
    const PDEControlTableEntry entries[] = {
        {301, jogPopUp, kPDEControlPopupButton, CFSTR("Jog")},
        {302, zrStapleLocationPopUp, kPDEControlPopupButton, CFSTR("ZRStapleLocation")},
        {303, zrPunchSetPopUp, kPDEControlPopupButton, CFSTR("ZRPunchSet")},
        {304, zrPunchHolesPopUp, kPDEControlPopupButton, CFSTR("ZRPunchHoles")},
        {305, zrFoldTypePopUp, kPDEControlPopupButton, CFSTR("ZRFoldType")},
        {306, outputBinPopUp, kPDEControlPopupButton, CFSTR("OutputBin")},
        {307, outputFaceupPopUp, kPDEControlPopupButton, CFSTR("OutputFaceup")},
        {351, jogStaticText, kPDEControlStaticText, CFSTR("Jog")},
        {352, zrStapleLocationStaticText, kPDEControlStaticText, CFSTR("ZRStapleLocation")},
        {353, zrPunchSetStaticText, kPDEControlStaticText, CFSTR("ZRPunchSet")},
        {354, zrPunchHolesStaticText, kPDEControlStaticText, CFSTR("ZRPunchHoles")},
        {355, zrFoldTypeStaticText, kPDEControlStaticText, CFSTR("ZRFoldType")},
        {356, outputBinStaticText, kPDEControlStaticText, CFSTR("OutputBin")},
        {357, outputFaceupStaticText, kPDEControlStaticText, CFSTR("OutputFaceup")},
        {0, nullptr, 0, nullptr},
    };
    static_assert(std::size(entries) == kFinishingControlEntries + 1);
    installTables(rows, std::size(rows), entries, kFinishingControlEntries);
  }

  bool setOutlet(std::string_view name, NSObject* value) override {
    using Self = FinishingPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53;
    static constexpr wq::OutletEntry<Self> kOutlets[] = {
        WQ_OUTLET(Self, jogPopUp),
        WQ_OUTLET(Self, zrStapleLocationPopUp),
        WQ_OUTLET(Self, zrPunchSetPopUp),
        WQ_OUTLET(Self, zrPunchHolesPopUp),
        WQ_OUTLET(Self, zrFoldTypePopUp),
        WQ_OUTLET(Self, outputBinPopUp),
        WQ_OUTLET(Self, outputFaceupPopUp),
        WQ_OUTLET(Self, jogStaticText),
        WQ_OUTLET(Self, zrStapleLocationStaticText),
        WQ_OUTLET(Self, zrPunchSetStaticText),
        WQ_OUTLET(Self, zrPunchHolesStaticText),
        WQ_OUTLET(Self, zrFoldTypeStaticText),
        WQ_OUTLET(Self, outputBinStaticText),
        WQ_OUTLET(Self, outputFaceupStaticText),
    };
    const int connected = wq::connectFromTable<Self>(kOutlets, *this, name, value);
    if (connected >= 0) return connected == 1;
    return WQPaneTemplate::setOutlet(name, value);
  }

 protected:
  ~FinishingPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53() override = default;

 private:
  [[maybe_unused]] LayoutTableRow*& FinishingTable = layoutTable_;
  NSPopUpButton* jogPopUp = nullptr;
  NSPopUpButton* zrStapleLocationPopUp = nullptr;
  NSPopUpButton* zrPunchSetPopUp = nullptr;
  NSPopUpButton* zrPunchHolesPopUp = nullptr;
  NSPopUpButton* zrFoldTypePopUp = nullptr;
  NSPopUpButton* outputBinPopUp = nullptr;
  NSPopUpButton* outputFaceupPopUp = nullptr;
  NSTextField* jogStaticText = nullptr;
  NSTextField* zrStapleLocationStaticText = nullptr;
  NSTextField* zrPunchSetStaticText = nullptr;
  NSTextField* zrPunchHolesStaticText = nullptr;
  NSTextField* zrFoldTypeStaticText = nullptr;
  NSTextField* outputBinStaticText = nullptr;
  NSTextField* outputFaceupStaticText = nullptr;
};

const WQPaneParameters FinishingPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53::kParameters = {
    "FinishingPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53",
    "FinishingPanePlugIn_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53",
    "FinishingPane",
    WQ_FINISHING_PANE_KIND,
    "FinishingAction:",
    "[Finishing]updateUI",
    "[Finishing]restoreValuesAndReturnError",
    "[Finishing]summaryInfo",
    SetupPPDKeyTableFinishing,
    kFinishingKeyTableRows,
};

// The bundle's principal class.
class FinishingPanePlugIn_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53 final
    : public WQPanePlugIn<FinishingPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53> {
 protected:
  ~FinishingPanePlugIn_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53() override = default;
};

WQ_REGISTER_CLASS(FinishingPanePlugIn_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53)
// The pane class is known by name too, as every class of the bundle is.
WQ_REGISTER_CLASS(FinishingPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53)
