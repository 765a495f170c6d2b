// The constraint run: evaluates a pane's local constraint list in order against the current
// choices, then disables lone-choice controls and the related controls of disabled ones.
#include "constraints/constraint_engine.h"

#include "constraints/conflict_flags.h"
#include "constraints/constraint_engine_apply_private.h"
#include "constraints/constraint_engine_cascade_private.h"
#include "constraints/constraint_engine_state_private.h"
#include "controls/control_data.h"
#include "foundation/trace.h"

using constraint_engine::fieldText;

namespace {

// The evaluation of UpdateUIConstraintsPPDImplementArgument. Without a cache (null) the stored
// values read during the call are kept by the evaluation alone, as nothing can look at them.
// `index` is the list's.
void EvaluateConstraints(const UIConstraintRecord* list, SInt32 count, PDEControlTableRef table,
                         QVStoredValuePair** cache, SInt32* cacheCount, PDESessionRecord* session,
                         constraint_engine::ListIndex* index) {
  // The texts of every run are made once.
  static const CFStringRef kTitle = CFSTR("UpdateUIConstraintsPPDImplementArgument()");
  static const CFStringRef kCountFormat = CFSTR("iCstCount =%d ");
  static const CFStringRef kInForceFormat = CFSTR("Constraints [%s]:[%s] vs [%s]:[%s]");
  QVDebugScope* scope = QVDebugScope::Start(nullptr, kTitle);
  ppd_file_t* ppd = nullptr;
  if (GetPPDReference(session, &ppd) != noErr || ppd == nullptr) {
    _LogEnd(scope);
    return;
  }
  _DebugLog(scope, kCountFormat, count);
  {
    // The corrections' marks are made once per option when the evaluation ends, and the
    // conflict flags set from the engine's own index of the PPD's constraints.
    job_ticket::HeldMarks held(ppd, &constraint_engine::checkConflicts);
    constraint_engine::EvaluationState state(cache, cacheCount, table, session, ppd, &held, index);
    const std::vector<constraint_engine::IndexedRecord>& records = index->records();
    for (size_t i = 0; i < records.size(); ++i) {
      const constraint_engine::IndexedRecord& indexed = records[i];
      int current = -1;
      if (!state.currentChoiceAt(indexed.option1, &current)) continue;
      // An empty choice1 names no choice, so it never matches.
      if (indexed.choice1 < 0 || current != indexed.choice1) continue;
      const UIConstraintRecord& constraint = list[i];
      _DebugLog(scope, kInForceFormat, constraint.option1, constraint.choice1, constraint.option2,
                constraint.choice2);
      // The constrained option may belong to another pane or to the print dialog itself.
      PDEControlData* record = state.constrainedControlAt(indexed.option2);
      if (record == nullptr) continue;
      constraint_engine::KnownChoice known =
          state.constrainedChoiceAt(indexed.option2, fieldText(constraint.choice2));
      known.model = state.modelDictionary();
      known.sourceKnown = true;
      known.source = index->ppdOption(indexed.option2);
      const constraint_engine::IndexedChoice2& choice2 = index->choice2Of(i);
      known.choice2Made = choice2.made;
      known.choice2 = choice2.string;
      if (constraint_engine::applyConstraint(record, ppd, &constraint, session, &known))
        state.noteStored(indexed.option2);
    }
  }
  FreePPDReference(ppd);
  _LogEnd(scope);
}

}  // namespace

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
  static const CFStringRef kTitle = CFSTR("UpdateUIConstraintsPPDArgument()");  // made once
  QVDebugScope* scope = QVDebugScope::Start(nullptr, kTitle);
  {
    constraint_engine::ListIndexLease index(list, count);
    // The run's stored-value cache lives and dies inside the evaluation.
    EvaluateConstraints(list, count, table, nullptr, nullptr, session, index.get());
    // Runs even when nothing could be evaluated: a one-item pop-up is disabled all the same,
    // and a control disabled here takes its label along in the same step.
    constraint_engine::disableLoneAndRelated(table, keyTable, keyRows, index.get());
  }
  _LogEnd(scope);
  return 0;
}

/*
 * UpdateUIConstraintsPPDImplementArgument: evaluates the constraints in list order; what one
 * record does (disabled items and controls, stored values) is seen by the next, except that a
 * keyword's stored value is read once per run and then taken from the cache.
 *   list, count        - the local constraint list
 *   keyTable, keyRows  - not used
 *   table              - the pane's control table
 *   cache, cacheCount  - the stored-value cache (newest first) and its number of pairs; with
 *                        either null the call keeps a cache of its own
 *   session            - the pane's session record
 * Returns 0.
 */
SInt32 UpdateUIConstraintsPPDImplementArgument(const UIConstraintRecord* list, SInt32 count,
                                               const PPDKeyTableRow* /*keyTable*/,
                                               SInt32 /*keyRows*/, PDEControlTableRef table,
                                               QVStoredValuePair** cache, SInt32* cacheCount,
                                               PDESessionRecord* session) {
  const bool ownCache = cache == nullptr || cacheCount == nullptr;
  constraint_engine::ListIndexLease index(list, count);
  EvaluateConstraints(list, count, table, ownCache ? nullptr : cache,
                      ownCache ? nullptr : cacheCount, session, index.get());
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
