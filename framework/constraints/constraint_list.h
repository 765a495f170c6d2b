// Constraint lists: a pane's copy of all the PPD's UIConstraints and its own share of them,
// picked out by its key table when the pane is created.
#pragma once

#include <cups/ppd.h>

#include "ppd/constraint_records.h"

// Copies the PPD's constraints into `list`. 0, or -50 when an argument is null.
OSStatus UIConstraintsPPDInitializeArgument(ppd_file_t* ppd, UIConstraintsList* list);
// The pane's share: every constraint whose option1 or option2 equals (exactly) a key-table
// keyword, in PPD order. The count goes to *count. Owned by the list; null when the list is null.
UIConstraintRecord* CreateUIConstrainstPPDListForEveryUserPaneArgument(
    const PPDKeyTableRow* keyTable, SInt32* count, UIConstraintsList* list);
// Frees every local list made from `list`. Always 0.
OSStatus ReleaseUIConstrainstPPDListForEveryUserPaneArgument(UIConstraintsList* list);
// Frees the copy. 0, or -50 when the argument is null.
OSStatus UIConstraintsPPDFinalize(UIConstraintsList* list);
