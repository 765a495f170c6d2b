// Layout-table functions that nothing in the driver calls, kept working and tested for code
// written against the whole interface.
#pragma once

#include "binding/layout_table.h"

// The index of the first row whose control is `control`; -1 when none or an argument is null.
SInt32 searchTableIndex(LayoutTableRow* table, const NSObject* control);
// Radio buttons need no set-up: does nothing.
void initializeRadioButton();
// The value a control holds (caller releases): "True"/"False", an edit text's text or a choice.
CFStringRef getPPDValueFromControl(LayoutTableRow* row);
// The PPD's model name needs no check: does nothing.
void checkPPDModelName();
