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

// Whether the record's control is hidden.
Boolean PDEControlDataIsHidden(const PDEControlData* record);
