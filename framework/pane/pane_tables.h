// The names and tables a pane's declaration stands for, derived in the declaration's order:
// the per-pane names, the outlets and their slots, the layout table rows, the control table
// entries, and the key table with its related-control tables.
#pragma once

#include <string>
#include <vector>

#include "binding/layout_table.h"
#include "controls/control_table.h"
#include "pane/pane_parameters.h"
#include "platform/toolkit.h"
#include "ppd/constraint_records.h"

// The per-pane names, each made from the pane's name ("Setup") by one rule.
struct WQPaneNames {
  std::string paneClass;        // "SetupPane" + class suffix
  std::string plugInClass;      // "SetupPanePlugIn" + class suffix, the bundle's principal class
  std::string nib;              // "SetupPane"
  std::string action;           // "SetupAction:", sent by every pop-up and check box
  std::string updateUIMessage;  // "[Setup]updateUI": a refresh found no layout table
  std::string restoreMessage;   // "[Setup]restoreValuesAndReturnError", tagged by messageTag
  std::string summaryMessage;   // "[Setup]summaryInfo", tagged by messageTag
  std::string layoutTable;      // "SetupTable"
  std::string keyTable;         // "SetupPPDKeyTableSetup"
};
WQPaneNames WQPaneNamesOf(const WQPaneParameters& pane);

// The controls a nib connects, one slot per outlet: slot i holds control i of the declaration,
// slot count + i its label. Null until the nib connects it.
using WQPaneOutletSlots = std::vector<NSControl*>;

struct WQPaneOutlet {
  const char* name;
  size_t slot;
  enum class Accepts : UInt8 { kPopUpButton, kButton, kTextField } accepts;
};

// Every outlet of the pane's controls and labels, in field order.
std::vector<WQPaneOutlet> WQPaneOutlets(const WQPaneParameters& pane);
// Connects `value` to the outlet's slot. False, and nothing connected, when its class does not
// fit the outlet; a null value only asks whether it would.
bool WQPaneConnectOutlet(const WQPaneOutlet& outlet, NSObject* value, WQPaneOutletSlots& slots);

// The layout table and the control table entries, each the controls in layout order, then the
// labels of the labelled ones, with the controls the outlets hold now.
struct WQPaneControlTables {
  std::vector<LayoutTableRow> layout;         // ended by the end row; values null
  std::vector<PDEControlTableEntry> entries;  // ended by the all-zero entry, which is not counted
};
WQPaneControlTables WQPaneControlTablesOf(const WQPaneParameters& pane,
                                          const WQPaneOutletSlots& slots);

// The key table, one row per control in layout order and the empty end row, with the
// related-control tables its rows point to (each labelled control's names its label). It owns
// that storage, so it is neither copied nor moved.
class WQPaneKeyTable {
 public:
  explicit WQPaneKeyTable(const WQPaneParameters& pane);
  WQPaneKeyTable(const WQPaneKeyTable&) = delete;
  WQPaneKeyTable& operator=(const WQPaneKeyTable&) = delete;

  const PPDKeyTableRow* rows() const { return rows_.data(); }
  // Rows before the end row.
  SInt32 count() const { return static_cast<SInt32>(rows_.size()) - 1; }

 private:
  std::vector<SInt32> relatedIDs_;
  std::vector<RelatedControlTable> related_;
  std::vector<PPDKeyTableRow> rows_;
};

// The names the key table's related-control tables go by: "stRelatedMediaType" and its
// identifier array "si32RelatedMediaType", unless the control names its own.
std::string WQPaneRelatedTableName(const WQPaneControl& control);
std::string WQPaneRelatedIDsName(const WQPaneControl& control);
