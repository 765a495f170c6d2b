// The constraint engine: on every refresh, disables the menu items and controls that the
// current choices rule out, moves impossible choices and stores them, disables lone-choice
// pop-ups and the labels of disabled controls.
#pragma once

#include "constraints/constraint_list.h"
#include "controls/control_table.h"
#include "ppd/session_context.h"

// A keyword's stored value as first read during one run; newest first.
struct QVStoredValuePair {
  CFStringRef keyword;
  CFStringRef value;
  QVStoredValuePair* next;
};

SInt32 UpdateUIConstraintsPPDArgument(const UIConstraintRecord* list, SInt32 count,
                                      const PPDKeyTableRow* keyTable, SInt32 keyRows,
                                      PDEControlTableRef table, PDESessionRecord* session);
SInt32 UpdateUIConstraintsPPDImplementArgument(const UIConstraintRecord* list, SInt32 count,
                                               const PPDKeyTableRow* keyTable, SInt32 keyRows,
                                               PDEControlTableRef table, QVStoredValuePair** cache,
                                               SInt32* cacheCount, PDESessionRecord* session);
void vModifySelectionArgument(PDEControlData* record, void* ignored, PDESessionRecord* session);
void vDisableBody(PDEControlData* record);
void UIConstraintsPPDDisableRelatedControl(PDEControlTableRef table, PDEControlData* record,
                                           const PPDKeyTableRow* keyTable, SInt32 keyRows);

// Releases every pair of a stored-value cache (strings and all) and empties it; for callers of
// UpdateUIConstraintsPPDImplementArgument that keep the cache themselves. Either may be null.
void QVStoredValueCacheRelease(QVStoredValuePair** cache, SInt32* cacheCount);
