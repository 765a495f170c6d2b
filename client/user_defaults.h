// The user's lpoptions defaults of a queue made from the dialog's choices (--make-default):
// only what differs from what the queue prints without them is written, and an entry that no
// longer differs is removed (storeUserDefaults), so that lpoptions keeps the user's own changes
// and nothing more.
#pragma once

#include <string>
#include <vector>

#include "job_options.h"

namespace wqclient {

struct DefaultsChange {
  std::vector<JobOption> stored;     // choices that differ from the queue's own defaults
  std::vector<std::string> removed;  // entries dropped because they no longer differ
};

// Which of `choices` (PPD options) differ from `queueDefaults` (the PPD's own defaults, what the
// queue prints for a user without lpoptions), and which of the destination's lpoptions entries
// for those options no longer do.
DefaultsChange defaultsChange(const std::vector<JobOption>& choices,
                              const std::vector<JobOption>& queueDefaults,
                              const std::vector<JobOption>& lpoptions);

}  // namespace wqclient
