// Constraint records: the PPD's UIConstraints as the framework keeps them, the per-pane lists
// that hold them (inside the core context), and the key-table and related-control rows by which
// a pane names its keyed controls. Declared here, below the control table and the constraint
// functions, because the session context, the controls and the constraints all use them.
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
