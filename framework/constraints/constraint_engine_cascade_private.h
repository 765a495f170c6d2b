// What follows the constraints in a run, over the run's plan of the control table. Private to
// the constraint engine.
#pragma once

#include "constraints/constraint_engine.h"
#include "constraints/constraint_list_index.h"

namespace constraint_engine {

// For each record of `table` but labels, in table order: vDisableBody, then
// UIConstraintsPPDDisableRelatedControl; the controls are read through the index's plan of the
// table.
void disableLoneAndRelated(PDEControlTableRef table, const PPDKeyTableRow* keyTable, SInt32 keyRows,
                           ListIndex* index);

}  // namespace constraint_engine
