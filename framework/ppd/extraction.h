// The PPD's constraints and installable options as property-list collections, and the pop-up
// helper that disables the items installed options rule out.
#pragma once

#include <cups/ppd.h>

#include "platform/toolkit.h"
#include "ppd/ppd_option.h"
#include "ppd/session_context.h"

// One dictionary per constraint ("option1", "choice1", "option2", "choice2"); caller releases.
// Null when the PPD has no constraints.
CFArrayRef CreatePPDConstraintsArray(ppd_file_t* ppd);
// Keyword -> marked (else default) choice of each option in the "InstallableOptions" group;
// caller releases. Null when there is no such group or it is empty.
CFDictionaryRef CreatePPDInstallableOptionDict(ppd_file_t* ppd);
void CCDisableMenuItemsWithInstallableOption(NSPopUpButton* popup, PPDUIOption* option,
                                             PDESessionRecord* session);
