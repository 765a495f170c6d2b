// What a pane declares, once: its per-pane parameters and its keyed controls. Every table the
// framework needs (layout table, control table entries, key table, related-control tables,
// outlet wiring) is derived from this record by pane/pane_tables.h.
#pragma once

#include <span>

#include "platform/types.h"

enum class WQPaneControlKind : UInt8 { kPopUp, kCheckBox };

// One keyed control of a pane, in layout order (top to bottom on screen).
struct WQPaneControl {
  const char* keyword;      // PPD main keyword without its asterisk, e.g. "MediaType"
  WQPaneControlKind kind;   // what the outlet holds
  SInt16 id;                // control identifier; its label's follows from it (WQPaneLabelID)
  const char* outlet;       // outlet of the control, e.g. "mediaTypePopUp"
  const char* labelOutlet;  // outlet of its label; null for a check box, whose title labels it
  // Name of the related-control table when it is not "stRelated" + keyword (its identifier
  // array is then "si32Related" + the same suffix); null otherwise. Only labelled controls
  // have a related-control table.
  const char* relatedName = nullptr;
};

struct WQPaneParameters {
  const char* paneClassName;    // e.g. "SetupPane_..."; what className() answers
  const char* plugInClassName;  // the bundle's principal class
  const char* nibName;          // "SetupPane"
  const char* paneKind;         // the bundle identifier, from the build (WQ_PANE_KIND)
  const char* actionSelector;   // "SetupAction:", sent by every pop-up and check box
  const char* updateUIMessage;  // logged when a refresh finds no layout table
  const char* restoreMessage;   // logged when a restore finds no layout table
  const char* summaryMessage;   // logged when a summary finds no layout table
  const char* keyTableName;     // "SetupPPDKeyTableSetup"
  std::span<const WQPaneControl> controls = {};
  // Positions in `controls` of the outlets in field order, when that differs from layout
  // order; empty otherwise. Labels follow the controls, in layout order.
  std::span<const SInt16> outletOrder = {};
};
