// Control data operations: read and set a control's value, enable or disable it or one of its
// items, and count its items, whatever its kind.
#include "controls/control_data.h"

namespace {

NSControl* controlOf(const PDEControlData* record) {
  return record->control != nullptr ? record->control->asControl() : nullptr;
}
NSPopUpButton* popupOf(const PDEControlData* record) {
  return record->control != nullptr ? record->control->asPopUpButton() : nullptr;
}
NSMatrix* matrixOf(const PDEControlData* record) {
  return record->control != nullptr ? record->control->asMatrix() : nullptr;
}
NSTextField* labelOf(const PDEControlData* record) {
  return record->control != nullptr ? record->control->asTextField() : nullptr;
}

// Where one item of a radio group lies.
struct CellPosition {
  NSInteger row;
  NSInteger column;
};

// The geometry of a record's radio group; rows is 0 when it is no radio group.
void radioGeometry(const PDEControlData* record, NSInteger* columns, NSInteger* rows) {
  *columns = 0;
  *rows = 0;
  mGetRadioItemNum(matrixOf(record), columns, rows);
}

// A radio group's items lie along its only row (left to right) or its only column (top down).
CellPosition cellAt(NSInteger rows, NSInteger position) {
  return rows == 1 ? CellPosition{0, position} : CellPosition{position, 0};
}

// The 0-based position of a 1-based item number; item 0 is taken as item 1.
NSInteger itemPosition(SInt32 item) {
  return item == 0 ? 0 : static_cast<NSInteger>(item) - 1;
}

bool hasItems(PDEControlKind kind) {
  return kind == kPDEControlPopupButton || kind == kPDEControlRadioGroup;
}

}  // namespace

/*
 * PDEControlDataSetIntValue: sets a control's value.
 *   record    - the control's record
 *   value     - for pop-ups and radio groups an item position, else the integer value
 *   zeroBased - positions count from 0 when set, from 1 when clear; other kinds ignore it
 * A pop-up without an option model has no value and is left alone.
 */
void PDEControlDataSetIntValue(PDEControlData* record, SInt32 value, Boolean zeroBased) {
  if (record == nullptr) return;
  const NSInteger position = zeroBased ? value : static_cast<NSInteger>(value) - 1;
  switch (record->kind) {
    case kPDEControlPopupButton: {
      NSPopUpButton* popup = popupOf(record);
      if (record->ppdInfo == nullptr || popup == nullptr) return;
      popup->selectItemAtIndex(position);
      return;
    }
    case kPDEControlRadioGroup: {
      NSInteger columns, rows;
      radioGeometry(record, &columns, &rows);
      if (rows == 0) return;
      const CellPosition cell = cellAt(rows, position);
      matrixOf(record)->selectCellAtRow(cell.row, cell.column);
      return;
    }
    default:
      if (NSControl* control = controlOf(record)) control->setIntValue(value);
      return;
  }
}

/*
 * PDEControlDataGetIntValue: reads a control's value in the convention of SetIntValue; -1 when
 * the control has none (a pop-up without an option model, a matrix that is no radio group).
 */
SInt32 PDEControlDataGetIntValue(const PDEControlData* record, Boolean zeroBased) {
  if (record == nullptr) return -1;
  NSInteger position = -1;
  switch (record->kind) {
    case kPDEControlPopupButton: {
      NSPopUpButton* popup = popupOf(record);
      if (record->ppdInfo == nullptr || popup == nullptr) return -1;
      position = popup->indexOfSelectedItem();
      break;
    }
    case kPDEControlRadioGroup: {
      NSInteger columns, rows;
      radioGeometry(record, &columns, &rows);
      if (rows == 0) return -1;
      position = rows == 1 ? matrixOf(record)->selectedColumn() : matrixOf(record)->selectedRow();
      break;
    }
    default: {
      NSControl* control = controlOf(record);
      return control != nullptr ? control->intValue() : -1;
    }
  }
  return static_cast<SInt32>(zeroBased ? position : position + 1);
}

/*
 * PDEControlDataSetEnabled: enables or disables a whole control. A label is not disabled but
 * greyed (black when enabled); group boxes and data browsers are left alone.
 */
void PDEControlDataSetEnabled(PDEControlData* record, Boolean enabled) {
  if (record == nullptr) return;
  switch (record->kind) {
    case kPDEControlDataBrowser:
    case kPDEControlGroupBox:
      return;
    case kPDEControlStaticText:
      if (NSTextField* label = labelOf(record))
        label->setTextColor(enabled ? NSColor::blackColor() : NSColor::grayColor());
      return;
    default:
      if (NSControl* control = controlOf(record)) control->setEnabled(enabled);
      return;
  }
}

/*
 * PDEControlDataIsEnabled: the control's own enabled state (a label's never changes here).
 */
Boolean PDEControlDataIsEnabled(const PDEControlData* record) {
  if (record == nullptr) return false;
  NSControl* control = controlOf(record);
  return control != nullptr && control->isEnabled();
}

/*
 * PDEControlDataItemGetCount: the number of a pop-up's menu items or a radio group's cells;
 * -1 for other kinds and for a matrix that is no radio group.
 */
SInt32 PDEControlDataItemGetCount(const PDEControlData* record) {
  if (record == nullptr) return -1;
  if (record->kind == kPDEControlPopupButton) {
    NSPopUpButton* popup = popupOf(record);
    return popup != nullptr ? static_cast<SInt32>(popup->numberOfItems()) : -1;
  }
  if (record->kind == kPDEControlRadioGroup) {
    NSInteger columns, rows;
    radioGeometry(record, &columns, &rows);
    return rows == 0 ? -1 : static_cast<SInt32>(columns * rows);
  }
  return -1;
}

namespace {

// The menu item of a pop-up record, or the cell of a radio-group record, at
// a 1-based item number; both null when there is none.
struct ItemHandle {
  NSMenuItem* menuItem = nullptr;
  NSCell* cell = nullptr;
};

ItemHandle itemOf(const PDEControlData* record, SInt32 item) {
  ItemHandle handle;
  if (record == nullptr || !hasItems(record->kind)) return handle;
  const NSInteger position = itemPosition(item);
  if (record->kind == kPDEControlPopupButton) {
    if (NSPopUpButton* popup = popupOf(record)) handle.menuItem = popup->itemAtIndex(position);
    return handle;
  }
  NSInteger columns, rows;
  radioGeometry(record, &columns, &rows);
  if (rows == 0) return handle;
  const CellPosition cell = cellAt(rows, position);
  handle.cell = matrixOf(record)->cellAtRow(cell.row, cell.column);
  return handle;
}

}  // namespace

/*
 * PDEControlDataItemIsEnabled: whether the item with a 1-based number (0 taken as 1) is
 * enabled; false when it does not exist.
 */
Boolean PDEControlDataItemIsEnabled(const PDEControlData* record, SInt32 item) {
  const ItemHandle handle = itemOf(record, item);
  if (handle.menuItem != nullptr) return handle.menuItem->isEnabled();
  if (handle.cell != nullptr) return handle.cell->isEnabled();
  return false;
}

/*
 * PDEControlDataItemSetEnabled: enables or disables one item (1-based, 0 taken as 1); an item
 * that does not exist is left alone.
 */
void PDEControlDataItemSetEnabled(PDEControlData* record, SInt32 item, Boolean enabled) {
  const ItemHandle handle = itemOf(record, item);
  if (handle.menuItem != nullptr) handle.menuItem->setEnabled(enabled);
  if (handle.cell != nullptr) handle.cell->setEnabled(enabled);
}
