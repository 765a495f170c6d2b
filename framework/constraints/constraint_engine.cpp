// The constraint run: evaluates a pane's local constraint list in order against the current
// choices, then disables lone-choice controls and the related controls of disabled ones.
#include "constraints/constraint_engine.h"

#include "constraints/constraint_engine_apply_private.h"
#include "constraints/constraint_engine_state_private.h"
#include "controls/control_data.h"
#include "foundation/trace.h"

using constraint_engine::fieldText;

/*
 * UpdateUIConstraintsPPDArgument: one constraint run over a pane's controls.
 *   list     - the pane's local constraint list
 *   count    - its number of records
 *   keyTable - the pane's key table (with the related controls of each keyed control)
 *   keyRows  - number of key-table rows to consult
 *   table    - the pane's control table
 *   session  - the pane's session record
 * Returns the result of the evaluation (0).
 */
SInt32 UpdateUIConstraintsPPDArgument(const UIConstraintRecord* list, SInt32 count,
                                      const PPDKeyTableRow* keyTable, SInt32 keyRows,
                                      PDEControlTableRef table, PDESessionRecord* session) {
  QVDebugScope* scope = QVDebugScope::Start(nullptr, CFSTR("UpdateUIConstraintsPPDArgument()"));
  QVStoredValuePair* cache = nullptr;
  SInt32 cacheCount = 0;
  const SInt32 result = UpdateUIConstraintsPPDImplementArgument(
      list, count, keyTable, keyRows, table, &cache, &cacheCount, session);
  // Runs even when nothing could be evaluated: a one-item pop-up is disabled all the same, and
  // a control disabled here takes its label along in the same step.
  const SInt16 records = PDEControlDataTblGetCount(table);
  for (SInt16 i = 0; i < records; ++i) {
    PDEControlData* record = PDEControlDataGetByIndex(table, i);
    if (record == nullptr || record->kind == kPDEControlStaticText) continue;
    vDisableBody(record);
    UIConstraintsPPDDisableRelatedControl(table, record, keyTable, keyRows);
  }
  QVStoredValueCacheRelease(&cache, &cacheCount);
  _LogEnd(scope);
  return result;
}

/*
 * UpdateUIConstraintsPPDImplementArgument: evaluates the constraints in list order; what one
 * record does (disabled items and controls, stored values) is seen by the next, except that a
 * keyword's stored value is read once per run and then taken from the cache.
 *   list, count        - the local constraint list
 *   keyTable, keyRows  - not used
 *   table              - the pane's control table
 *   cache, cacheCount  - the stored-value cache (newest first) and its number of pairs
 *   session            - the pane's session record
 * Returns 0.
 */
SInt32 UpdateUIConstraintsPPDImplementArgument(const UIConstraintRecord* list, SInt32 count,
                                               const PPDKeyTableRow* /*keyTable*/,
                                               SInt32 /*keyRows*/, PDEControlTableRef table,
                                               QVStoredValuePair** cache, SInt32* cacheCount,
                                               PDESessionRecord* session) {
  QVDebugScope* scope =
      QVDebugScope::Start(nullptr, CFSTR("UpdateUIConstraintsPPDImplementArgument()"));
  ppd_file_t* ppd = nullptr;
  if (GetPPDReference(session, &ppd) != noErr || ppd == nullptr) {
    _LogEnd(scope);
    return 0;
  }
  _DebugLog(scope, CFSTR("iCstCount =%d "), count);
  // Made once: it is reported for every constraint in force.
  static const CFStringRef kInForceFormat = CFSTR("Constraints [%s]:[%s] vs [%s]:[%s]");

  // A caller without a cache of its own gets one for this call only.
  QVStoredValuePair* localCache = nullptr;
  SInt32 localCount = 0;
  const bool ownCache = cache == nullptr || cacheCount == nullptr;
  if (ownCache) {
    cache = &localCache;
    cacheCount = &localCount;
  }
  {
    // The corrections' marks are made once per option when the evaluation ends.
    job_ticket::HeldMarks held(ppd);
    constraint_engine::EvaluationState state(cache, cacheCount, table, session, ppd, &held);
    for (SInt32 i = 0; list != nullptr && i < count; ++i) {
      const UIConstraintRecord& constraint = list[i];
      std::string_view current;
      if (!state.currentChoice(fieldText(constraint.option1), &current)) continue;
      // An empty choice1 names no choice, so it never matches.
      const std::string_view choice1 = fieldText(constraint.choice1);
      if (choice1.empty() || current != choice1) continue;
      _DebugLog(scope, kInForceFormat, constraint.option1, constraint.choice1, constraint.option2,
                constraint.choice2);
      // The constrained option may belong to another pane or to the print dialog itself.
      PDEControlData* record = state.constrainedControl(fieldText(constraint.option2));
      if (record == nullptr) continue;
      const constraint_engine::KnownChoice known =
          state.constrainedChoice(fieldText(constraint.option2), fieldText(constraint.choice2));
      state.willStore();
      if (constraint_engine::applyConstraint(record, ppd, &constraint, session, &known))
        state.noteStored(record);
    }
  }
  if (ownCache) QVStoredValueCacheRelease(&localCache, &localCount);
  FreePPDReference(ppd);
  _LogEnd(scope);
  return 0;
}

/*
 * QVStoredValueCacheRelease: releases the cache's pairs and their strings, and empties it.
 */
void QVStoredValueCacheRelease(QVStoredValuePair** cache, SInt32* cacheCount) {
  if (cache != nullptr) {
    QVStoredValuePair* pair = *cache;
    while (pair != nullptr) {
      QVStoredValuePair* next = pair->next;
      CFRelease(pair->keyword);
      CFRelease(pair->value);
      delete pair;
      pair = next;
    }
    *cache = nullptr;
  }
  if (cacheCount != nullptr) *cacheCount = 0;
}
