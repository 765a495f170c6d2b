// Control-table and control-data functions that nothing in the driver calls, kept working and
// tested for code written against the whole interface.
#pragma once

#include <cups/ppd.h>

#include "controls/control_table.h"

// The record's identifier; 0 for a null record.
SInt32 PDEControlDataID(const PDEControlData* record);
// The record's PPD keyword (lent); null for a null record.
CFStringRef PDEControlDataKey(const PDEControlData* record);
// The record's option model (lent); null for a null record.
PPDUIOption* PDEControlDataPPDInfo(const PDEControlData* record);
// The record's control (lent); null for a null record.
NSObject* PDEControlDataControl(const PDEControlData* record);
// Fills a record's default and current value from its option model (keeping the defaults if asked).
void mInitControlDetailInfo(PDEControlData* record, Boolean keepDefaults);
// Titles, fills and hides the table's controls from the PPD, hiding related controls with them.
void CTblUISetByPPD(PDEControlTableRef table, ppd_file_t* ppd, const PPDKeyTableRow* keyTable);

// The record's initEnable flag; false for a null record.
Boolean PDEControlDataInitEnable(const PDEControlData* record);
// The record's minValue; -1 for a null record.
SInt32 PDEControlDataMinValue(const PDEControlData* record);
// The record's maxValue; -1 for a null record.
SInt32 PDEControlDataMaxValue(const PDEControlData* record);
// The record's defValue; -1 for a null record.
SInt32 PDEControlDataDefValue(const PDEControlData* record);
// The record's value field; -1 for a null record.
SInt32 PDEControlDataValue(const PDEControlData* record);
// An edit text's default text (lent); null for other kinds.
CFStringRef PDEControlDataDefString(const PDEControlData* record);
// An edit text's string field (lent); null for other kinds.
CFStringRef PDEControlDataString(const PDEControlData* record);
// The record's data pointer; null for a null record.
void* PDEControlDataData(const PDEControlData* record);
// An edit text's current text (lent); null for other kinds.
CFStringRef PDEControlDataGetEditTextString(const PDEControlData* record);
// Sets an edit text's default text; the record retains the string.
void PDEControlDataDefSetString(PDEControlData* record, CFStringRef string);
// Sets an edit text's current text; the record keeps a copy.
void PDEControlDataSetEditTextString(PDEControlData* record, CFStringRef string);
// Sets a label's text; other kinds are left alone.
void PDEControlDataSetStringValue(PDEControlData* record, CFStringRef string);
// Hides or shows the record's control.
void PDEControlDataSetHidden(PDEControlData* record, Boolean hidden);
// The control's value as a PPD choice keyword (lent), "True"/"False" or an edit text's text.
CFStringRef PDEControlDataGetPPDValueString(const PDEControlData* record);
// Shows the choice of PPD keyword `choice` on the control (the default when it names none).
void PDEControlDataSetPPDValueString(PDEControlData* record, CFStringRef choice);
// Shows the option's default on the control.
void PDEControlDataSetDefaultSetting(PDEControlData* record);
// Shows the record's own default (defValue, or defString in an edit text).
void PDEControlDataSetDefault(PDEControlData* record);
// Loads an image file and shows it on the record's control.
void PDEControlDataSetIconByURL(PDEControlData* record, CFURLRef url);
// Refills a pop-up with one item per choice of the option model; the number of choices.
SInt32 CCRebuildPopupMenuWithPPDOption(NSPopUpButton* popup, const PPDUIOption* option);
// One enabled flag (1 or 0) per menu item into `states`; the item count, -1 for a null pop-up.
SInt32 CCGetPopupButtonItemState(NSPopUpButton* popup, void* ignored, UInt8* states);
// Loads an image file and shows it on the control.
void CCControlSetIconWithPath(NSControl* control, CFURLRef url);
// Hides or shows the control.
void CCControlSetHidden(NSControl* control, Boolean hidden);
// Sets the control's text; nothing for a null text.
void CCControlSetStaticText(NSControl* control, CFStringRef text);
