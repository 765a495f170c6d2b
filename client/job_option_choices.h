// The PPD choices a job option stands for, as the scheduler maps lp's options onto a PPD, so
// that every way to a choice can be checked by the panes' rules: sides is Duplex, media is
// PageSize (and MediaType or InputSlot for a part that names one of their choices), output-bin
// is OutputBin, and a PPD keyword is itself.
#pragma once

#include <cups/ppd.h>

#include <vector>

#include "job_options.h"

namespace wqclient {

// The PPD's (key, choice) pairs `option` stands for, the choice as the PPD spells it (for a PPD
// keyword whose value the PPD does not offer, the value as given, to be refused); empty when it
// names no choice of a PPD option (a job attribute, an unknown value: the job takes it as
// given).
std::vector<JobOption> ppdChoicesOf(ppd_file_t* ppd, const JobOption& option);

// Whether the PPD offers exactly this choice of this option.
bool ppdOffers(ppd_file_t* ppd, const std::string& key, const std::string& choice);

}  // namespace wqclient
