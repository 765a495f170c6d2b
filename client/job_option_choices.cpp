// lp's job options onto the PPD's choices.
#include "job_option_choices.h"

#include <strings.h>

#include <cctype>

namespace wqclient {

namespace {

// A name as IPP and PPDs both may spell it: letters and digits only, in lower case
// ("face-up" and "FaceUp" are one).
std::string folded(const std::string& name) {
  std::string out;
  for (char c : name)
    if (std::isalnum(static_cast<unsigned char>(c)))
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The PPD's spelling of `value` among the choices of `key` (exactly, then ignoring case, then
// folded), or "" when it has none.
std::string choiceNamed(ppd_file_t* ppd, const std::string& key, const std::string& value) {
  ppd_option_t* option = ppdFindOption(ppd, key.c_str());
  if (option == nullptr) return {};
  for (int i = 0; i < option->num_choices; ++i)
    if (value == option->choices[i].choice) return value;
  for (int i = 0; i < option->num_choices; ++i)
    if (strcasecmp(value.c_str(), option->choices[i].choice) == 0) return option->choices[i].choice;
  for (int i = 0; i < option->num_choices; ++i)
    if (!folded(value).empty() && folded(value) == folded(option->choices[i].choice))
      return option->choices[i].choice;
  return {};
}

}  // namespace

std::vector<JobOption> ppdChoicesOf(ppd_file_t* ppd, const JobOption& option) {
  std::vector<JobOption> choices;
  const auto add = [&](const std::string& key, const std::string& value) {
    const std::string choice = choiceNamed(ppd, key, value);
    if (!choice.empty()) choices.emplace_back(ppdFindOption(ppd, key.c_str())->keyword, choice);
    return !choice.empty();
  };
  const std::string& name = option.first;
  const std::string& value = option.second;
  if (ppd == nullptr) return choices;
  if (name == "sides") {
    if (value == "one-sided") add("Duplex", "None");
    if (value == "two-sided-long-edge") add("Duplex", "DuplexNoTumble");
    if (value == "two-sided-short-edge") add("Duplex", "DuplexTumble");
  } else if (name == "media") {
    // "A4,Transparency,Tray1": each part names a size, a type or a source.
    size_t start = 0;
    while (start <= value.size()) {
      const size_t comma = value.find(',', start);
      const std::string part = value.substr(start, comma - start);
      if (!part.empty()) add("PageSize", part) || add("MediaType", part) || add("InputSlot", part);
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  } else if (name == "output-bin") {
    add("OutputBin", value);
  } else if (ppd_option_t* own = ppdFindOption(ppd, name.c_str())) {
    // The PPD's own keyword: a value it does not offer is checked (and refused) as it stands.
    if (!add(name, value)) choices.emplace_back(own->keyword, value);
  }
  return choices;
}

bool ppdOffers(ppd_file_t* ppd, const std::string& key, const std::string& choice) {
  ppd_option_t* option = ppd != nullptr ? ppdFindOption(ppd, key.c_str()) : nullptr;
  for (int i = 0; option != nullptr && i < option->num_choices; ++i)
    if (choice == option->choices[i].choice) return true;
  return false;
}

}  // namespace wqclient
