// What follows the constraints in a run: a control left with one enabled item is disabled,
// and a disabled control takes its related controls (its label) along.
#include "constraints/constraint_engine.h"
#include "constraints/constraint_engine_cascade_private.h"
#include "controls/control_data.h"
#include "foundation/trace.h"

namespace {

// Related controls beyond this many are ignored.
constexpr SInt32 kMaxRelatedControls = 16;

// A pop-up left with exactly one enabled item is disabled.
void disableLonePopup(NSPopUpButton* popup) {
  if (popup == nullptr) return;
  const NSInteger items = popup->numberOfItems();
  NSInteger enabled = 0;
  for (NSInteger i = 0; i < items && enabled < 2; ++i) {
    const NSMenuItem* item = popup->itemAtIndex(i);
    if (item != nullptr && item->isEnabled()) ++enabled;
  }
  if (enabled == 1) popup->setEnabled(false);
}

// The texts the cascade reports, made once.
struct CascadeReports {
  CFStringRef enabled = CFSTR("Base control is enable.");
  CFStringRef noRelated = CFSTR("no related controls.");
  CFStringRef countFormat = CFSTR("related control table count=%d");
  CFStringRef relatedFormat = CFSTR("related control cid=%d");
};
const CascadeReports& reports() {
  static const CascadeReports kReports;
  return kReports;
}

// UIConstraintsPPDDisableRelatedControl for an enabled record: it only reports.
void reportEnabled(const CascadeReports& texts) {
  _DebugLog(nullptr, texts.enabled);
  _LogEnd(nullptr);
}

// UIConstraintsPPDDisableRelatedControl for a disabled record.
void disableRelatedOf(PDEControlTableRef table, const PDEControlData* record,
                      const PPDKeyTableRow* keyTable, SInt32 keyRows, const CascadeReports& texts) {
  const PPDKeyTableRow* row = nullptr;
  for (SInt32 i = 0; keyTable != nullptr && i < keyRows && keyTable[i].szKey[0] != '\0'; ++i) {
    if (keyTable[i].iCid == record->id) {
      row = &keyTable[i];
      break;
    }
  }
  if (row == nullptr || row->pRelated == nullptr) {
    _DebugLog(nullptr, texts.noRelated);
    _LogEnd(nullptr);
    return;
  }
  const RelatedControlTable* related = row->pRelated;
  _DebugLog(nullptr, texts.countFormat, related->iNumOfCid);
  const SInt32 count =
      related->iNumOfCid < kMaxRelatedControls ? related->iNumOfCid : kMaxRelatedControls;
  for (SInt32 i = 0; related->pCid != nullptr && i < count; ++i) {
    _DebugLog(nullptr, texts.relatedFormat, related->pCid[i]);
    PDEControlDataSetEnabled(PDEControlDataGetByID(table, related->pCid[i]), false);
  }
  _LogEnd(nullptr);
}

}  // namespace

namespace constraint_engine {

void disableLoneAndRelated(PDEControlTableRef table, const PPDKeyTableRow* keyTable, SInt32 keyRows,
                           ListIndex* index) {
  index->mapControls(table);
  const TablePlan& plan = index->tablePlan;
  const std::vector<TablePlan::Entry>& entries = plan.entries();
  const CascadeReports& texts = reports();
  for (size_t i : plan.controls()) {
    const TablePlan::Entry& entry = entries[i];
    PDEControlData* record = plan.record(i);
    // The plan's casts are those the control operations make. vDisableBody leaves kinds
    // without items alone.
    if (entry.kind == kPDEControlPopupButton) {
      disableLonePopup(entry.asPopup);
    } else if (entry.kind == kPDEControlRadioGroup) {
      vDisableBody(record);
    }
    if (entry.asControl != nullptr && entry.asControl->isEnabled()) {
      reportEnabled(texts);
    } else {
      disableRelatedOf(table, record, keyTable, keyRows, texts);
    }
  }
}

}  // namespace constraint_engine

/*
 * vDisableBody: disables a pop-up or radio group that has exactly one enabled item; kinds
 * without items are left alone.
 */
void vDisableBody(PDEControlData* record) {
  if (record != nullptr && record->kind == kPDEControlPopupButton) {
    // A pop-up's items are its menu's: read through one look at the control.
    disableLonePopup(record->control != nullptr ? record->control->asPopUpButton() : nullptr);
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
  if (PDEControlDataIsEnabled(record)) {
    reportEnabled(reports());
  } else {
    disableRelatedOf(table, record, keyTable, keyRows, reports());
  }
}
