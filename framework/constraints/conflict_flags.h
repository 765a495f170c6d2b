// The PPD's conflict flags from the constraint engine's own index of the PPD's constraints:
// every option's `conflicted` set exactly as ppdConflicts() sets it from the current marks,
// at a fraction of its cost. Used where a constraint run owes the PPD a conflict check.
#pragma once

#include <cups/ppd.h>

namespace constraint_engine {

// Clears every option's conflict flag and flags the options of every constraint in force
// (UIConstraints and NonUIConstraints; one written both ways on consecutive lines counts once), as
// ppdConflicts() does; *inForce (may be null) gets the number of constraints in force,
// ppdConflicts()'s result. False, with nothing changed, for a PPD the index does not cover (one
// with cupsUIConstraints attributes, or a null PPD): the caller then calls ppdConflicts().
bool setConflictFlags(ppd_file_t* ppd, int* inForce);

// setConflictFlags, else ppdConflicts(): the held marks' conflict check.
void checkConflicts(ppd_file_t* ppd);

}  // namespace constraint_engine
