// Derives a pane's tables from its declaration, in the order the framework has always used.
#include "pane/pane_tables.h"

#include <cstring>

namespace {

using Accepts = WQPaneOutlet::Accepts;

// A label's identifier is its control's plus 50.
constexpr SInt16 WQPaneLabelID(SInt16 controlID) {
  // Adding to a SInt16 promotes to int, hence the cast back. Control 1 gets label 51, so a
  // declaration must keep its control identifiers clear of those its labels land on.
  return static_cast<SInt16>(controlID + 50);
}

// Label slots follow all the control slots: with three controls, the label of control 1 sits in
// slot 4. A control without a label still has its slot, which stays null.
size_t labelSlot(const WQPaneParameters& pane, size_t control) {
  return pane.controls.size() + control;
}

SInt16 rowKind(WQPaneControlKind kind) {
  return kind == WQPaneControlKind::kCheckBox ? kLayoutRowCheckBox : kLayoutRowPopup;
}

PDEControlKind controlKind(WQPaneControlKind kind) {
  return kind == WQPaneControlKind::kCheckBox ? kPDEControlCheckBox : kPDEControlPopupButton;
}

// The suffix after "stRelated" / "si32Related": the declared name's, else the keyword.
std::string relatedSuffix(const WQPaneControl& control) {
  // A declared "stRelatedTray" gives "Tray"; a declared name without the prefix is used whole.
  constexpr std::string_view kPrefix = "stRelated";
  if (control.relatedName == nullptr) return control.keyword;
  std::string_view name = control.relatedName;
  if (name.starts_with(kPrefix)) name.remove_prefix(kPrefix.size());
  return std::string(name);
}

}  // namespace

WQPaneNames WQPaneNamesOf(const WQPaneParameters& pane) {
  const std::string name = pane.name;
  // The tag reaches only the restore and summary messages; the updateUI message is always made
  // from the name.
  const std::string tag = pane.messageTag != nullptr ? pane.messageTag : name;
  return {
      .paneClass = name + "Pane" + pane.classSuffix,
      .plugInClass = name + "PanePlugIn" + pane.classSuffix,
      .nib = name + "Pane",
      .action = name + "Action:",
      .updateUIMessage = "[" + name + "]updateUI",
      .restoreMessage = "[" + tag + "]restoreValuesAndReturnError",
      .summaryMessage = "[" + tag + "]summaryInfo",
      .layoutTable = name + "Table",
      .keyTable = "SetupPPDKeyTable" + name,
  };
}

std::vector<WQPaneOutlet> WQPaneOutlets(const WQPaneParameters& pane) {
  std::vector<WQPaneOutlet> outlets;
  // The slot is the control's index in the declaration, not its position in the outlet list, so
  // outletOrder changes the order of names without affecting the tables.
  auto addControl = [&](size_t i) {
    const WQPaneControl& control = pane.controls[i];
    const Accepts accepts =
        control.kind == WQPaneControlKind::kCheckBox ? Accepts::kButton : Accepts::kPopUpButton;
    outlets.push_back({control.outlet, i, accepts});
  };
  if (pane.outletOrder.empty()) {
    for (size_t i = 0; i < pane.controls.size(); ++i) addControl(i);
  } else {
    // Entries must be valid indexes into the controls; a control not listed here gets no outlet
    // and its slot stays null.
    for (SInt16 i : pane.outletOrder) addControl(static_cast<size_t>(i));
  }
  for (size_t i = 0; i < pane.controls.size(); ++i) {
    if (pane.controls[i].labelOutlet != nullptr)
      outlets.push_back({pane.controls[i].labelOutlet, labelSlot(pane, i), Accepts::kTextField});
  }
  return outlets;
}

bool WQPaneConnectOutlet(const WQPaneOutlet& outlet, NSObject* value, WQPaneOutletSlots& slots) {
  // Returns before any class test, so the slot keeps what it held.
  if (value == nullptr) return true;
  NSControl* control = nullptr;
  switch (outlet.accepts) {
    case Accepts::kPopUpButton:
      control = dynamic_cast<NSPopUpButton*>(value);
      break;
    case Accepts::kButton:
      control = dynamic_cast<NSButton*>(value);
      break;
    case Accepts::kTextField:
      control = dynamic_cast<NSTextField*>(value);
      break;
  }
  if (control == nullptr) return false;
  // The slots must already be sized to two per control; at() throws on a shorter vector.
  slots.at(outlet.slot) = control;
  return true;
}

WQPaneControlTables WQPaneControlTablesOf(const WQPaneParameters& pane,
                                          const WQPaneOutletSlots& slots) {
  WQPaneControlTables tables;
  for (size_t i = 0; i < pane.controls.size(); ++i) {
    const WQPaneControl& control = pane.controls[i];
    CFStringRef key = WQMakeConstantString(control.keyword);
    tables.layout.push_back({slots.at(i), rowKind(control.kind), control.keyword, key, nullptr, 0});
    tables.entries.push_back({control.id, slots.at(i), controlKind(control.kind), key});
  }
  // A second pass, so that every label row comes after the last control row. A label shares its
  // control's key, and the static text kind lets summaryInfo skip it.
  for (size_t i = 0; i < pane.controls.size(); ++i) {
    const WQPaneControl& control = pane.controls[i];
    if (control.labelOutlet == nullptr) continue;
    CFStringRef key = WQMakeConstantString(control.keyword);
    NSControl* label = slots.at(labelSlot(pane, i));
    tables.layout.push_back({label, kLayoutRowStaticText, nullptr, key, nullptr, 1});
    tables.entries.push_back({WQPaneLabelID(control.id), label, kPDEControlStaticText, key});
  }
  // Walks over the layout table stop at this kind, so it must stay last.
  tables.layout.push_back({nullptr, kLayoutRowEnd, nullptr, nullptr, nullptr, 0});
  tables.entries.push_back({0, nullptr, 0, nullptr});
  return tables;
}

WQPaneKeyTable::WQPaneKeyTable(const WQPaneParameters& pane) {
  // Sized before any row points into them, so that no pointer moves.
  relatedIDs_.reserve(pane.controls.size());
  related_.reserve(pane.controls.size());
  // One more than the controls, for the end row.
  rows_.reserve(pane.controls.size() + 1);
  for (const WQPaneControl& control : pane.controls) {
    // Zeroed first: the copy below stops one byte short of the array, so szKey stays terminated
    // even when the keyword is cut, and pRelated stays null for a control without a label.
    PPDKeyTableRow row{};
    std::strncpy(row.szKey, control.keyword, sizeof(row.szKey) - 1);
    row.iCid = control.id;
    if (control.labelOutlet != nullptr) {
      relatedIDs_.push_back(WQPaneLabelID(control.id));
      // A list of one identifier, pointing at the element just added. For control 1 the row leads
      // through related_ to 51 in relatedIDs_.
      related_.push_back({1, &relatedIDs_.back()});
      row.pRelated = &related_.back();
    }
    rows_.push_back(row);
  }
  rows_.push_back(PPDKeyTableRow{});
}

std::string WQPaneRelatedTableName(const WQPaneControl& control) {
  return "stRelated" + relatedSuffix(control);
}

// Takes its suffix from the same helper as the table name, so the two names always pair up.
std::string WQPaneRelatedIDsName(const WQPaneControl& control) {
  return "si32Related" + relatedSuffix(control);
}
