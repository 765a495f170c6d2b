// What follows the constraints in a run: a control left with one enabled item is disabled,
// and a disabled control takes its related controls (its label) along.
#include "constraints/constraint_engine.h"
#include "controls/control_data.h"
#include "foundation/trace.h"

namespace {

// Related controls beyond this many are ignored.
constexpr SInt32 kMaxRelatedControls = 16;

}  // namespace

/*
 * vDisableBody: disables a pop-up or radio group that has exactly one enabled item; kinds
 * without items are left alone.
 */
void vDisableBody(PDEControlData* record) {
  if (record != nullptr && record->kind == kPDEControlPopupButton) {
    // A pop-up's items are its menu's: read through one look at the control.
    const auto* popup = dynamic_cast<const NSPopUpButton*>(record->control);
    if (popup == nullptr) return;
    const NSInteger items = popup->numberOfItems();
    NSInteger enabled = 0;
    for (NSInteger i = 0; i < items && enabled < 2; ++i) {
      const NSMenuItem* item = popup->itemAtIndex(i);
      if (item != nullptr && item->isEnabled()) ++enabled;
    }
    if (enabled == 1) PDEControlDataSetEnabled(record, false);
    return;
  }
  const SInt32 count = PDEControlDataItemGetCount(record);
  SInt32 enabled = 0;
  for (SInt32 item = 1; item <= count; ++item) {
    if (PDEControlDataItemIsEnabled(record, item)) ++enabled;
  }
  if (enabled == 1) PDEControlDataSetEnabled(record, false);
}

/*
 * UIConstraintsPPDDisableRelatedControl: when a control is disabled, disables the controls its
 * key-table row names as related (at most the first 16; labels turn grey).
 *   table    - the pane's control table
 *   record   - the control
 *   keyTable - the pane's key table
 *   keyRows  - number of rows to consult (the table's terminating row ends the search too)
 */
void UIConstraintsPPDDisableRelatedControl(PDEControlTableRef table, PDEControlData* record,
                                           const PPDKeyTableRow* keyTable, SInt32 keyRows) {
  if (record == nullptr) {
    _DebugLog(nullptr, CFSTR("control is NULL."));
    _LogEnd(nullptr);
    return;
  }
  // Made once: reported for the controls of every run.
  static const CFStringRef kEnabledReport = CFSTR("Base control is enable.");
  static const CFStringRef kNoRelatedReport = CFSTR("no related controls.");
  static const CFStringRef kCountFormat = CFSTR("related control table count=%d");
  static const CFStringRef kRelatedFormat = CFSTR("related control cid=%d");
  if (PDEControlDataIsEnabled(record)) {
    _DebugLog(nullptr, kEnabledReport);
    _LogEnd(nullptr);
    return;
  }
  const PPDKeyTableRow* row = nullptr;
  for (SInt32 i = 0; keyTable != nullptr && i < keyRows && keyTable[i].szKey[0] != '\0'; ++i) {
    if (keyTable[i].iCid == record->id) {
      row = &keyTable[i];
      break;
    }
  }
  if (row == nullptr || row->pRelated == nullptr) {
    _DebugLog(nullptr, kNoRelatedReport);
    _LogEnd(nullptr);
    return;
  }
  const RelatedControlTable* related = row->pRelated;
  _DebugLog(nullptr, kCountFormat, related->iNumOfCid);
  const SInt32 count =
      related->iNumOfCid < kMaxRelatedControls ? related->iNumOfCid : kMaxRelatedControls;
  for (SInt32 i = 0; related->pCid != nullptr && i < count; ++i) {
    _DebugLog(nullptr, kRelatedFormat, related->pCid[i]);
    PDEControlDataSetEnabled(PDEControlDataGetByID(table, related->pCid[i]), false);
  }
  _LogEnd(nullptr);
}
