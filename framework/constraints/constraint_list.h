// Constraint lists: a pane's copy of all the PPD's UIConstraints and its own share of them,
// picked out by its key table when the pane is created.
#pragma once

#include <cups/ppd.h>

#include "platform/types.h"

// One UIConstraints entry: while option1 is choice1, option2 may not be choice2 (an empty
// choice2 rules out the whole option). The record is libcups's ppd_const_t, copied whole.
using UIConstraintRecord = ppd_const_t;
inline constexpr int kUIConstraintNameSize = PPD_MAX_NAME;  // 40 characters and the terminator

// Labels and other controls that go disabled together with a keyed control.
struct RelatedControlTable {
  SInt32 iNumOfCid;
  const SInt32* pCid;
};

// One row per PPD keyword a pane shows; the table ends with a row whose keyword is empty.
struct PPDKeyTableRow {
  char szKey[kUIConstraintNameSize];
  SInt32 iCid;
  const RelatedControlTable* pRelated;
};

struct UIConstraintsListLocalCtrl {
  UIConstraintsListLocalCtrl* pSelf;
  UIConstraintsListLocalCtrl* pPrev;
  UIConstraintsListLocalCtrl* pNext;
  UIConstraintRecord* pLocalConstT;  // owned
};

struct UIConstraintsList {
  SInt32 iNumOfUIConstraints;
  UIConstraintRecord* ppdConstT;  // owned copy of the PPD's constraints, PPD order
  SInt32 iNumOfLocalAlloc;
  UIConstraintsListLocalCtrl* pTopOfLocalCtrl;  // owned chain of local lists
};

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
