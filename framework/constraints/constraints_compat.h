// Constraint-engine functions that nothing in the driver calls, kept working and tested for code
// written against the whole interface.
#pragma once

#include "constraints/constraint_engine.h"

// Applies one constraint in force to the control it rules on, as a constraint run does.
void UIConstraintsPPDDisableSingleControlOrItemArgument(PDEControlData* record, ppd_file_t* ppd,
                                                        const UIConstraintRecord* constraint,
                                                        PDESessionRecord* session);
