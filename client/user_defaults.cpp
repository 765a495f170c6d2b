// lpoptions defaults that hold only the user's own changes.
#include "user_defaults.h"

#include <map>

namespace wqclient {

// Entries of `lpoptions` that no choice names, such as "copies", land in neither list.
DefaultsChange defaultsChange(const std::vector<JobOption>& choices,
                              const std::vector<JobOption>& queueDefaults,
                              const std::vector<JobOption>& lpoptions) {
  const std::map<std::string, std::string> own(queueDefaults.begin(), queueDefaults.end());
  const std::map<std::string, std::string> kept(lpoptions.begin(), lpoptions.end());
  DefaultsChange change;
  for (const auto& [key, choice] : choices) {
    const auto found = own.find(key);
    // A key without a queue default counts as differing. With default Jog=None, choosing None
    // drops a kept Jog=Set; had lpoptions no Jog, nothing would be recorded.
    if (found == own.end() || found->second != choice)
      change.stored.emplace_back(key, choice);
    else if (kept.count(key) != 0)
      change.removed.push_back(key);
  }
  return change;
}

}  // namespace wqclient
