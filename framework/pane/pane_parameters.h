// What differs between the three panes besides their outlets and tables: one constant record
// per pane, read by the pane template.
#pragma once

#include "constraints/constraint_list.h"
#include "platform/types.h"

struct WQPaneParameters {
  const char* paneClassName;       // e.g. "SetupPane_..."; what className() answers
  const char* plugInClassName;     // the bundle's principal class
  const char* nibName;             // "SetupPane"
  const char* paneKind;            // vendor prefix + ".print.pde.WQSeries.Setup"; bundle identifier
  const char* actionSelector;      // "SetupAction:", sent by every pop-up and check box
  const char* updateUIMessage;     // logged when a refresh finds no layout table
  const char* restoreMessage;      // logged when a restore finds no layout table
  const char* summaryMessage;      // logged when a summary finds no layout table
  const PPDKeyTableRow* keyTable;  // the pane's keyed controls, ended by an empty row
  SInt32 keyTableRows;             // rows the constraint pass consults
};
