// The Setup pane: its outlets, layout table, control table entries, key table and
// related-control tables; everything else comes from the pane template.
#include <iterator>

#include "pane/plugin_template.h"
#include "platform/bundle.h"
#include "platform/dispatch.h"

// The pane kind, which is also the bundle identifier: the vendor prefix (a build setting)
// and the pane's own suffix.
#define WQ_SETUP_PANE_KIND WQ_VENDOR_PREFIX ".print.pde.WQSeries.Setup"

namespace {

// Related controls: the label of each keyed pop-up goes disabled with it.
constexpr SInt32 si32RelatedMediaType[] = {151};
constexpr SInt32 si32RelatedZRWaitMode[] = {152};
constexpr SInt32 si32RelatedZRFrontCover[] = {153};
constexpr SInt32 si32RelatedZRBackCover[] = {154};
constexpr SInt32 si32RelatedZRFrontTray[] = {155};
constexpr SInt32 si32RelatedZRBackTray[] = {156};
constexpr SInt32 si32RelatedZRPIFrontTray[] = {157};
constexpr SInt32 si32RelatedZRPIBackTray[] = {158};
constexpr SInt32 si32RelatedZRTandem[] = {159};
constexpr RelatedControlTable stRelatedMediaType = {1, si32RelatedMediaType};
constexpr RelatedControlTable stRelatedZRWaitMode = {1, si32RelatedZRWaitMode};
constexpr RelatedControlTable stRelatedZRFrontCover = {1, si32RelatedZRFrontCover};
constexpr RelatedControlTable stRelatedZRBackCover = {1, si32RelatedZRBackCover};
constexpr RelatedControlTable stRelatedZRFrontTray = {1, si32RelatedZRFrontTray};
constexpr RelatedControlTable stRelatedZRBackTray = {1, si32RelatedZRBackTray};
constexpr RelatedControlTable stRelatedZRPIFrontTray = {1, si32RelatedZRPIFrontTray};
constexpr RelatedControlTable stRelatedZRPIBackTray = {1, si32RelatedZRPIBackTray};
constexpr RelatedControlTable stRelatedZRTandem = {1, si32RelatedZRTandem};

// The keyed controls the constraint lists and the constraint pass work from.
constexpr PPDKeyTableRow SetupPPDKeyTableSetup[] = {
    {"QVCollate", 100, nullptr},
    {"MediaType", 101, &stRelatedMediaType},
    {"ZRWaitMode", 102, &stRelatedZRWaitMode},
    {"ZRFrontCover", 103, &stRelatedZRFrontCover},
    {"ZRBackCover", 104, &stRelatedZRBackCover},
    {"ZRFrontTray", 105, &stRelatedZRFrontTray},
    {"ZRBackTray", 106, &stRelatedZRBackTray},
    {"ZRPIFrontTray", 107, &stRelatedZRPIFrontTray},
    {"ZRPIBackTray", 108, &stRelatedZRPIBackTray},
    {"ZRTandem", 109, &stRelatedZRTandem},
    {"", 0, nullptr},
};
constexpr SInt32 kSetupKeyTableRows = 10;

// Rows of the layout table (end row included) and entries of the control table.
constexpr size_t kSetupLayoutRows = 20;
constexpr SInt16 kSetupControlEntries = 19;

}  // namespace

class SetupPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53 final : public WQPaneTemplate {
 public:
  static const WQPaneParameters kParameters;

  SetupPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53() : WQPaneTemplate(kParameters) {}

  // Builds the layout table and the control table from the outlets as they are now.
  void ControlTable() override {
    const LayoutTableRow rows[] = {
        {qvCollateCheckBox, kLayoutRowCheckBox, "QVCollate", CFSTR("QVCollate"), nullptr, 0},
        {mediaTypePopUp, kLayoutRowPopup, "MediaType", CFSTR("MediaType"), nullptr, 0},
        {zrWaitModePopUp, kLayoutRowPopup, "ZRWaitMode", CFSTR("ZRWaitMode"), nullptr, 0},
        {zrFrontCoverPopUp, kLayoutRowPopup, "ZRFrontCover", CFSTR("ZRFrontCover"), nullptr, 0},
        {zrBackCoverPopUp, kLayoutRowPopup, "ZRBackCover", CFSTR("ZRBackCover"), nullptr, 0},
        {zrFrontTrayPopUp, kLayoutRowPopup, "ZRFrontTray", CFSTR("ZRFrontTray"), nullptr, 0},
        {zrBackTrayPopUp, kLayoutRowPopup, "ZRBackTray", CFSTR("ZRBackTray"), nullptr, 0},
        {zrPIFrontTrayPopUp, kLayoutRowPopup, "ZRPIFrontTray", CFSTR("ZRPIFrontTray"), nullptr, 0},
        {zrPIBackTrayPopUp, kLayoutRowPopup, "ZRPIBackTray", CFSTR("ZRPIBackTray"), nullptr, 0},
        {zrTandemPopUp, kLayoutRowPopup, "ZRTandem", CFSTR("ZRTandem"), nullptr, 0},
        {mediaTypeStaticText, kLayoutRowStaticText, nullptr, CFSTR("MediaType"), nullptr, 1},
        {zrWaitModeStaticText, kLayoutRowStaticText, nullptr, CFSTR("ZRWaitMode"), nullptr, 1},
        {zrFrontCoverStaticText, kLayoutRowStaticText, nullptr, CFSTR("ZRFrontCover"), nullptr, 1},
        {zrBackCoverStaticText, kLayoutRowStaticText, nullptr, CFSTR("ZRBackCover"), nullptr, 1},
        {zrFrontTrayStaticText, kLayoutRowStaticText, nullptr, CFSTR("ZRFrontTray"), nullptr, 1},
        {zrBackTrayStaticText, kLayoutRowStaticText, nullptr, CFSTR("ZRBackTray"), nullptr, 1},
        {zrPIFrontTrayStaticText, kLayoutRowStaticText, nullptr, CFSTR("ZRPIFrontTray"), nullptr,
         1},
        {zrPIBackTrayStaticText, kLayoutRowStaticText, nullptr, CFSTR("ZRPIBackTray"), nullptr, 1},
        {zrTandemStaticText, kLayoutRowStaticText, nullptr, CFSTR("ZRTandem"), nullptr, 1},
        {nullptr, kLayoutRowEnd, nullptr, nullptr, nullptr, 0},
    };
    static_assert(std::size(rows) == kSetupLayoutRows);
    const PDEControlTableEntry entries[] = {
        {100, qvCollateCheckBox, kPDEControlCheckBox, CFSTR("QVCollate")},
        {101, mediaTypePopUp, kPDEControlPopupButton, CFSTR("MediaType")},
        {102, zrWaitModePopUp, kPDEControlPopupButton, CFSTR("ZRWaitMode")},
        {103, zrFrontCoverPopUp, kPDEControlPopupButton, CFSTR("ZRFrontCover")},
        {104, zrBackCoverPopUp, kPDEControlPopupButton, CFSTR("ZRBackCover")},
        {105, zrFrontTrayPopUp, kPDEControlPopupButton, CFSTR("ZRFrontTray")},
        {106, zrBackTrayPopUp, kPDEControlPopupButton, CFSTR("ZRBackTray")},
        {107, zrPIFrontTrayPopUp, kPDEControlPopupButton, CFSTR("ZRPIFrontTray")},
        {108, zrPIBackTrayPopUp, kPDEControlPopupButton, CFSTR("ZRPIBackTray")},
        {109, zrTandemPopUp, kPDEControlPopupButton, CFSTR("ZRTandem")},
        {151, mediaTypeStaticText, kPDEControlStaticText, CFSTR("MediaType")},
        {152, zrWaitModeStaticText, kPDEControlStaticText, CFSTR("ZRWaitMode")},
        {153, zrFrontCoverStaticText, kPDEControlStaticText, CFSTR("ZRFrontCover")},
        {154, zrBackCoverStaticText, kPDEControlStaticText, CFSTR("ZRBackCover")},
        {155, zrFrontTrayStaticText, kPDEControlStaticText, CFSTR("ZRFrontTray")},
        {156, zrBackTrayStaticText, kPDEControlStaticText, CFSTR("ZRBackTray")},
        {157, zrPIFrontTrayStaticText, kPDEControlStaticText, CFSTR("ZRPIFrontTray")},
        {158, zrPIBackTrayStaticText, kPDEControlStaticText, CFSTR("ZRPIBackTray")},
        {159, zrTandemStaticText, kPDEControlStaticText, CFSTR("ZRTandem")},
        {0, nullptr, 0, nullptr},
    };
    static_assert(std::size(entries) == kSetupControlEntries + 1);
    installTables(rows, std::size(rows), entries, kSetupControlEntries);
  }

  bool setOutlet(std::string_view name, NSObject* value) override {
    using Self = SetupPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53;
    static constexpr wq::OutletEntry<Self> kOutlets[] = {
        WQ_OUTLET(Self, qvCollateCheckBox),       WQ_OUTLET(Self, mediaTypePopUp),
        WQ_OUTLET(Self, zrWaitModePopUp),         WQ_OUTLET(Self, zrFrontCoverPopUp),
        WQ_OUTLET(Self, zrBackCoverPopUp),        WQ_OUTLET(Self, zrFrontTrayPopUp),
        WQ_OUTLET(Self, zrBackTrayPopUp),         WQ_OUTLET(Self, zrPIFrontTrayPopUp),
        WQ_OUTLET(Self, zrPIBackTrayPopUp),       WQ_OUTLET(Self, zrTandemPopUp),
        WQ_OUTLET(Self, mediaTypeStaticText),     WQ_OUTLET(Self, zrWaitModeStaticText),
        WQ_OUTLET(Self, zrFrontCoverStaticText),  WQ_OUTLET(Self, zrBackCoverStaticText),
        WQ_OUTLET(Self, zrFrontTrayStaticText),   WQ_OUTLET(Self, zrBackTrayStaticText),
        WQ_OUTLET(Self, zrPIFrontTrayStaticText), WQ_OUTLET(Self, zrPIBackTrayStaticText),
        WQ_OUTLET(Self, zrTandemStaticText),
    };
    const int connected = wq::connectFromTable<Self>(kOutlets, *this, name, value);
    if (connected >= 0) return connected == 1;
    return WQPaneTemplate::setOutlet(name, value);
  }

 protected:
  ~SetupPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53() override = default;

 private:
  [[maybe_unused]] LayoutTableRow*& SetupTable = layoutTable_;
  NSButton* qvCollateCheckBox = nullptr;
  NSPopUpButton* mediaTypePopUp = nullptr;
  NSPopUpButton* zrWaitModePopUp = nullptr;
  NSPopUpButton* zrFrontCoverPopUp = nullptr;
  NSPopUpButton* zrBackCoverPopUp = nullptr;
  NSPopUpButton* zrFrontTrayPopUp = nullptr;
  NSPopUpButton* zrBackTrayPopUp = nullptr;
  NSPopUpButton* zrPIFrontTrayPopUp = nullptr;
  NSPopUpButton* zrPIBackTrayPopUp = nullptr;
  NSPopUpButton* zrTandemPopUp = nullptr;
  NSTextField* mediaTypeStaticText = nullptr;
  NSTextField* zrWaitModeStaticText = nullptr;
  NSTextField* zrFrontCoverStaticText = nullptr;
  NSTextField* zrBackCoverStaticText = nullptr;
  NSTextField* zrFrontTrayStaticText = nullptr;
  NSTextField* zrBackTrayStaticText = nullptr;
  NSTextField* zrPIFrontTrayStaticText = nullptr;
  NSTextField* zrPIBackTrayStaticText = nullptr;
  NSTextField* zrTandemStaticText = nullptr;
};

const WQPaneParameters SetupPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53::kParameters = {
    "SetupPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53",
    "SetupPanePlugIn_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53",
    "SetupPane",
    WQ_SETUP_PANE_KIND,
    "SetupAction:",
    "[Setup]updateUI",
    "[Setup]restoreValuesAndReturnError",
    "[Setup]summaryInfo",
    SetupPPDKeyTableSetup,
    kSetupKeyTableRows,
};

// The bundle's principal class.
class SetupPanePlugIn_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53 final
    : public WQPanePlugIn<SetupPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53> {
 protected:
  ~SetupPanePlugIn_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53() override = default;
};

WQ_REGISTER_CLASS(SetupPanePlugIn_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53)
// The pane class is known by name too, as every class of the bundle is.
WQ_REGISTER_CLASS(SetupPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53)
