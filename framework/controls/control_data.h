// Control data operations: read, set, enable and disable a control or one of its items through
// its record, whatever its kind. Item numbers count from 1 (0 is taken as 1).
#pragma once

#include "controls/control_table.h"

void PDEControlDataSetIntValue(PDEControlData* record, SInt32 value, Boolean zeroBased);
SInt32 PDEControlDataGetIntValue(const PDEControlData* record, Boolean zeroBased);
void PDEControlDataSetEnabled(PDEControlData* record, Boolean enabled);
Boolean PDEControlDataIsEnabled(const PDEControlData* record);
SInt32 PDEControlDataItemGetCount(const PDEControlData* record);
Boolean PDEControlDataItemIsEnabled(const PDEControlData* record, SInt32 item);
void PDEControlDataItemSetEnabled(PDEControlData* record, SInt32 item, Boolean enabled);

// Also offered.
Boolean PDEControlDataInitEnable(const PDEControlData* record);
SInt32 PDEControlDataMinValue(const PDEControlData* record);
SInt32 PDEControlDataMaxValue(const PDEControlData* record);
SInt32 PDEControlDataDefValue(const PDEControlData* record);
SInt32 PDEControlDataValue(const PDEControlData* record);
CFStringRef PDEControlDataDefString(const PDEControlData* record);
CFStringRef PDEControlDataString(const PDEControlData* record);
void* PDEControlDataData(const PDEControlData* record);
CFStringRef PDEControlDataGetEditTextString(const PDEControlData* record);
void PDEControlDataDefSetString(PDEControlData* record, CFStringRef string);
void PDEControlDataSetEditTextString(PDEControlData* record, CFStringRef string);
void PDEControlDataSetStringValue(PDEControlData* record, CFStringRef string);
void PDEControlDataSetHidden(PDEControlData* record, Boolean hidden);
Boolean PDEControlDataIsHidden(const PDEControlData* record);
// Lent (a choice keyword of the option model, the control's text, or a constant).
CFStringRef PDEControlDataGetPPDValueString(const PDEControlData* record);
void PDEControlDataSetPPDValueString(PDEControlData* record, CFStringRef choice);
void PDEControlDataSetDefaultSetting(PDEControlData* record);
void PDEControlDataSetDefault(PDEControlData* record);
void PDEControlDataSetIconByURL(PDEControlData* record, CFURLRef url);
SInt32 CCRebuildPopupMenuWithPPDOption(NSPopUpButton* popup, const PPDUIOption* option);
SInt32 CCGetPopupButtonItemState(NSPopUpButton* popup, void* ignored, UInt8* states);
void CCControlSetIconWithPath(NSControl* control, CFURLRef url);
void CCControlSetHidden(NSControl* control, Boolean hidden);
void CCControlSetStaticText(NSControl* control, CFStringRef text);
