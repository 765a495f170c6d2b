// The control table: builds and releases a pane's identifier-addressed index of its controls,
// looks records up by control, identifier and position, and reads a radio group's geometry.
#include "controls/control_table.h"

#include <cstdlib>

#include "controls/controls_compat.h"
#include "ppd/ppd_option.h"

namespace {

// Room for a PPD main keyword in UTF-8; anything longer names no PPD option.
constexpr CFIndex kKeywordBufferSize = 256;

// Builds the option model of `key` in `ppd`; null when the key does not convert or the PPD
// cannot give a usable model for it.
PPDUIOption* createOptionModel(ppd_file_t* ppd, CFStringRef key) {
  char keyword[kKeywordBufferSize];
  if (!CFStringGetCString(key, keyword, sizeof keyword, kCFStringEncodingUTF8)) return nullptr;
  return CreatePPDUIOption(ppd, keyword);
}

}  // namespace

/*
 * CTblCreate: builds the table of a pane's controls, one record per entry in entry order.
 *   table   - receives the new table (nothing happens without it)
 *   entries - the pane's entry list, only read during the call
 *   count   - number of entries; a terminating all-zero entry is not counted
 *   ppd     - the pane's PPD, or null (then no record gets an option model)
 */
void CTblCreate(PDEControlTableRef* table, const PDEControlTableEntry* entries, SInt16 count,
                ppd_file_t* ppd) {
  if (table == nullptr) return;
  *table = nullptr;
  auto* created = static_cast<PDEControlTable*>(calloc(1, sizeof(PDEControlTable)));
  if (created == nullptr) return;
  *table = created;
  if (count <= 0 || entries == nullptr) return;  // an empty table: no records to reach

  created->records = static_cast<PDEControlData*>(calloc(count, sizeof(PDEControlData)));
  // Without records the table must look empty to every lookup and walk.
  if (created->records == nullptr) return;
  created->count = count;

  for (SInt16 i = 0; i < count; ++i) {
    const PDEControlTableEntry& entry = entries[i];
    PDEControlData& record = created->records[i];
    record.id = entry.id;
    record.control = entry.control;
    record.kind = static_cast<PDEControlKind>(entry.kind & 0xFFFFFFFFu);
    record.key = entry.key;
    // Labels carry their control's keyword but stand for no choice of their own.
    if (ppd != nullptr && entry.key != nullptr && record.kind != kPDEControlStaticText)
      record.ppdInfo = createOptionModel(ppd, entry.key);
    // Menu items are enabled one by one by the framework and must keep the state they get.
    if (record.kind == kPDEControlPopupButton) {
      if (auto* popup = dynamic_cast<NSPopUpButton*>(record.control))
        popup->setAutoenablesItems(false);
    }
  }
}

/*
 * CTblRelease: releases a table and what its records own, and clears the handle.
 *   table - the handle; nothing happens without it
 */
void CTblRelease(PDEControlTableRef* table) {
  if (table == nullptr) return;
  PDEControlTable* released = *table;
  if (released != nullptr) {
    for (SInt16 i = 0; i < released->count; ++i) {
      PDEControlData& record = released->records[i];
      DeletePPDUIOption(record.ppdInfo);
      record.ppdInfo = nullptr;
      // The strings the record owns go too; controls and keys were only referenced.
      CFRelease(record.editTextString);
      CFRelease(record.defString);
      CFRelease(record.string);
      record.editTextString = nullptr;
      record.defString = nullptr;
      record.string = nullptr;
    }
    free(released->records);
    free(released);
  }
  *table = nullptr;
}

/*
 * CTblGetID: the identifier of the first record whose control is `control` (by identity).
 *   Returns -1 when no record has it and 0 for a null table.
 */
SInt32 CTblGetID(PDEControlTableRef table, const NSObject* control) {
  if (table == nullptr) return 0;
  for (SInt16 i = 0; i < table->count; ++i) {
    if (table->records[i].control == control) return table->records[i].id;
  }
  return -1;
}

/*
 * PDEControlDataGetByID: the first record with identifier `id`; null when none or no table.
 */
PDEControlData* PDEControlDataGetByID(PDEControlTableRef table, SInt32 id) {
  if (table == nullptr) return nullptr;
  for (SInt16 i = 0; i < table->count; ++i) {
    if (table->records[i].id == id) return &table->records[i];
  }
  return nullptr;
}

SInt16 PDEControlDataTblGetCount(PDEControlTableRef table) {
  return table != nullptr ? table->count : 0;
}

/*
 * PDEControlDataGetByIndex: the record at a 0-based position; null outside 0 ... count - 1.
 */
PDEControlData* PDEControlDataGetByIndex(PDEControlTableRef table, SInt32 index) {
  if (table == nullptr || index < 0 || index >= table->count) return nullptr;
  return &table->records[index];
}

SInt32 PDEControlDataID(const PDEControlData* record) {
  return record ? record->id : 0;
}

CFStringRef PDEControlDataKey(const PDEControlData* record) {
  return record ? record->key : nullptr;
}

PPDUIOption* PDEControlDataPPDInfo(const PDEControlData* record) {
  return record ? record->ppdInfo : nullptr;
}

PDEControlKind PDEControlDataKind(const PDEControlData* record) {
  return record ? record->kind : static_cast<PDEControlKind>(-1);
}

NSObject* PDEControlDataControl(const PDEControlData* record) {
  return record ? record->control : nullptr;
}

/*
 * mGetRadioItemNum: a radio group's geometry as columns and rows. A matrix of several rows and
 * several columns is no radio group and reports 0 and 0.
 *   matrix  - the radio group
 *   columns - receives the number of columns
 *   rows    - receives the number of rows
 * Writes nothing unless all three are given.
 */
void mGetRadioItemNum(NSMatrix* matrix, NSInteger* columns, NSInteger* rows) {
  if (matrix == nullptr || columns == nullptr || rows == nullptr) return;
  *columns = matrix->numberOfColumns();
  *rows = matrix->numberOfRows();
  if (*columns != 1 && *rows != 1) {
    *columns = 0;
    *rows = 0;
  }
}
