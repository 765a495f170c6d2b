// The control table: a pane's controls addressed by identifier, each with its kind, its PPD
// keyword and the option model of that keyword.
#pragma once

#include <cups/ppd.h>

#include "controls/control_kind.h"
#include "platform/toolkit.h"
#include "ppd/constraint_records.h"
#include "ppd/ppd_option.h"

// One entry of a pane's list (input to CTblCreate).
struct PDEControlTableEntry {
  SInt16 id;
  NSObject* control;
  UInt64 kind;      // a PDEControlKind, zero-extended
  CFStringRef key;  // PPD main keyword; a label carries its control's keyword
};

struct PDEControlData {
  SInt32 id;
  NSObject* control;  // not owned
  PDEControlKind kind;
  CFStringRef key;             // not owned
  CFStringRef editTextString;  // owned
  PPDUIOption* ppdInfo;        // owned; may be null
  Boolean initEnable;
  SInt32 minValue;
  SInt32 maxValue;
  SInt32 defValue;
  CFStringRef defString;  // owned
  SInt32 value;
  CFMutableStringRef string;  // owned
  void* data;
};

struct PDEControlTable {
  PDEControlData* records;  // owned, entry order
  SInt16 count;
};
using PDEControlTableRef = PDEControlTable*;

void CTblCreate(PDEControlTableRef* table, const PDEControlTableEntry* entries, SInt16 count,
                ppd_file_t* ppd);
void CTblRelease(PDEControlTableRef* table);
// The id of the first record whose control is `control`; -1 when none; 0 for a null table.
SInt32 CTblGetID(PDEControlTableRef table, const NSObject* control);
PDEControlData* PDEControlDataGetByID(PDEControlTableRef table, SInt32 id);
SInt16 PDEControlDataTblGetCount(PDEControlTableRef table);
PDEControlData* PDEControlDataGetByIndex(PDEControlTableRef table, SInt32 index);
PDEControlKind PDEControlDataKind(const PDEControlData* record);
// Columns and rows of a radio group; both 0 for a matrix that is neither one row nor one column.
void mGetRadioItemNum(NSMatrix* matrix, NSInteger* columns, NSInteger* rows);

// Fill one control from the PPD (the steps of CTblUISetByPPD).
SInt32 initPopupByPPD(ppd_file_t* ppd, NSPopUpButton* popup, const char* keyword);
void initTxtTitleByPPD(ppd_file_t* ppd, NSControl* control, const char* keyword, Boolean isLabel);
