// Why a control or one of its menu items is ruled out: the constraints of a pane's local list
// that are in force against it now, asked read-only after a refresh and answered by the
// constraint run's own matching (record direction, exact comparison, stored values before the
// PPD's marks, duplex from the print settings).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "constraints/constraint_list.h"
#include "controls/control_table.h"
#include "ppd/session_context.h"

// One constraint in force: its constraining option and that option's current choice (UTF-8).
struct UIConstraintCause {
  std::string option;
  std::string choice;
  bool operator==(const UIConstraintCause&) const = default;
};

/*
 * UIConstraintsPPDCollectCauses: what rules out `choice` of `key` (its menu item), or, when
 * `choice` is null, the control of `key` as a whole: for a pop-up or radio group the
 * constraints that rule out the whole option and, when the control is left with at most one
 * enabled item (the lone-item rule), the causes of each disabled item; for a check box every
 * constraint in force on its option. In list order, each cause once. Nothing is enabled,
 * disabled, stored or marked.
 *   list, count - the pane's local constraint list
 *   table       - the pane's control table (the constrained control is looked up there)
 *   session     - the pane's session record
 *   causes      - receives the causes; empty when nothing rules the key out
 * Returns whether the pane has a control of `key` (only that pane's run rules on it); false
 * also when the session has no PPD.
 */
bool UIConstraintsPPDCollectCauses(const UIConstraintRecord* list, SInt32 count,
                                   PDEControlTableRef table, PDESessionRecord* session,
                                   std::string_view key, const std::string_view* choice,
                                   std::vector<UIConstraintCause>* causes);
