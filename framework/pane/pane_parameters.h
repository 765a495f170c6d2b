// What a pane declares, once: its name, kind and keyed controls. Every name and table the
// framework needs (class and nib names, action, messages, layout table, control table entries,
// key table, related-control tables, outlet wiring) is derived from this record by
// pane/pane_tables.h.
#pragma once

#include <span>

#include "platform/types.h"

enum class WQPaneControlKind : UInt8 { kPopUp, kCheckBox };

// One keyed control of a pane, in layout order (top to bottom on screen).
struct WQPaneControl {
  const char* keyword;      // PPD main keyword without its asterisk, e.g. "MediaType"
  WQPaneControlKind kind;   // what the outlet holds
  SInt16 id;                // control identifier; its label's is made from it
  const char* outlet;       // outlet of the control, e.g. "mediaTypePopUp"
  const char* labelOutlet;  // outlet of its label; null for a check box, whose title labels it
  // Name of the related-control table when it is not "stRelated" + keyword (its identifier
  // array is then "si32Related" + the same suffix); null otherwise. Only labelled controls
  // have a related-control table.
  const char* relatedName = nullptr;
};

struct WQPaneParameters {
  const char* name;         // "Setup": the pane's other names are made from it (WQPaneNamesOf)
  const char* kind;         // the pane kind, which is the bundle identifier; from the build
  const char* classSuffix;  // the suffix every class name of the panes ends in; from the build
  // Tag of the restore and summary messages where it is not the name; null otherwise.
  const char* messageTag = nullptr;
  std::span<const WQPaneControl> controls = {};
  // Positions in `controls` of the outlets in field order, when that differs from layout
  // order; empty otherwise. Labels follow the controls, in layout order.
  std::span<const SInt16> outletOrder = {};
};
