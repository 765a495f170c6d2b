// The PPD's constraints and installable options as property-list collections.
#pragma once

#include <cups/ppd.h>

#include "platform/collections.h"

// One dictionary per constraint ("option1", "choice1", "option2", "choice2"); caller releases.
// Null when the PPD has no constraints.
CFArrayRef CreatePPDConstraintsArray(ppd_file_t* ppd);
// Keyword -> marked (else default) choice of each option in the "InstallableOptions" group;
// caller releases. Null when there is no such group or it is empty.
CFDictionaryRef CreatePPDInstallableOptionDict(ppd_file_t* ppd);
