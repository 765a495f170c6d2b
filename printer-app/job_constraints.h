// The PPD's constraints published as IPP's job-constraints-supported and job-resolvers-supported
// (PWG 5100.13), which libcups' cupsCopyDestConflicts reads, so that a client can know before it
// submits. Each constraint names its two sides as IPP attributes and values; its resolver sets
// the second side to its PPD default. Constraints on an installable option or a value IPP does
// not carry are left out: the installed options change what is supported instead.
#pragma once

#include <cups/ipp.h>

#include "ipp_mapping.h"

namespace wqapp {

// Adds job-constraints-supported and job-resolvers-supported to `attrs`; nothing when the PPD
// has no constraint IPP can carry.
void addJobConstraints(ipp_t* attrs, const PrinterModel& model);

}  // namespace wqapp
