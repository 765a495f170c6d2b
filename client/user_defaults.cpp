// lpoptions defaults that hold only the user's own changes.
#include "user_defaults.h"

#include <cups/cups.h>

#include <map>

namespace wqclient {

DefaultsChange defaultsChange(const std::vector<JobOption>& choices,
                              const std::vector<JobOption>& queueDefaults,
                              const std::vector<JobOption>& lpoptions) {
  const std::map<std::string, std::string> own(queueDefaults.begin(), queueDefaults.end());
  const std::map<std::string, std::string> kept(lpoptions.begin(), lpoptions.end());
  DefaultsChange change;
  for (const auto& [key, choice] : choices) {
    const auto found = own.find(key);
    if (found == own.end() || found->second != choice)
      change.stored.emplace_back(key, choice);
    else if (kept.count(key) != 0)
      change.removed.push_back(key);
  }
  return change;
}

bool storeDefaultsChange(const Destination& dest, const DefaultsChange& change,
                         std::string* error) {
  cups_dest_t* dests = nullptr;
  int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  const char* instance = dest.instance.empty() ? nullptr : dest.instance.c_str();
  if (cupsGetDest(dest.name.c_str(), instance, count, dests) == nullptr)
    count = cupsAddDest(dest.name.c_str(), instance, count, &dests);
  cups_dest_t* entry = cupsGetDest(dest.name.c_str(), instance, count, dests);
  for (const auto& [key, choice] : change.stored)
    entry->num_options =
        cupsAddOption(key.c_str(), choice.c_str(), entry->num_options, &entry->options);
  for (const std::string& key : change.removed)
    entry->num_options = cupsRemoveOption(key.c_str(), entry->num_options, &entry->options);
  const int stored = cupsSetDests2(CUPS_HTTP_DEFAULT, count, dests);
  cupsFreeDests(count, dests);
  if (stored != 0) {
    *error = "cannot store the lpoptions defaults of \"" + dest.identifier() +
             "\": " + cupsLastErrorString();
    return false;
  }
  return true;
}

}  // namespace wqclient
