// IPP job attributes mapped to the PPD choices the scheduler gives the job for them.
#include "ipp_choices.h"

#include <cups/ipp.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "finishings_table.h"

namespace wqclient {

namespace {

using Choices = std::vector<JobOption>;

bool startsWith(const std::string& text, const char* prefix) {
  return strncasecmp(text.c_str(), prefix, strlen(prefix)) == 0;
}

bool same(const std::string& text, const char* other) {
  return strcasecmp(text.c_str(), other) == 0;
}

// One finishings value, as lp takes it: a number or the enum's keyword; -1 when neither.
int finishingsValue(const std::string& text) {
  if (text.empty()) return -1;
  if (std::isdigit(static_cast<unsigned char>(text[0])))
    return text.size() <= 9 && text.find_first_not_of("0123456789") == std::string::npos
               ? static_cast<int>(std::strtol(text.c_str(), nullptr, 10))
               : -1;
  return ippEnumValue("finishings", text.c_str());
}

bool finishingsChoices(ppd_file_t* ppd, const std::string& value, Choices* choices,
                       std::string* error) {
  if (value.empty()) {
    *error = "finishings has no value \"\"";
    return false;
  }
  // Without such lines the scheduler derives its own table from a few standard PPD keywords,
  // which the job is left to.
  if (ppdFindAttr(ppd, "cupsIPPFinishings", nullptr) == nullptr) return true;
  const std::vector<Finishing> table = readFinishings(ppd, nullptr);
  std::istringstream items(value);
  std::string item;
  while (std::getline(items, item, ',')) {
    const size_t first = item.find_first_not_of(' ');
    item = first == std::string::npos ? ""
                                      : item.substr(first, item.find_last_not_of(' ') - first + 1);
    const int number = finishingsValue(item);
    if (number < 3) {
      *error = "finishings has no value \"" + item + "\"";
      return false;
    }
    if (number == IPP_FINISHINGS_NONE) continue;
    // The first line for a value is the one the scheduler takes.
    const Finishing* finishing = findFinishing(table, number);
    if (finishing == nullptr) {
      *error = "this printer has no finishing " + std::to_string(number) + " (" +
               finishingsKeyword(number) + ")";
      return false;
    }
    choices->insert(choices->end(), finishing->marks.begin(), finishing->marks.end());
  }
  return true;
}

bool mediaTypeChoices(ppd_file_t* ppd, const std::string& value, Choices* choices,
                      std::string* error) {
  ppd_option_t* option = ppdFindOption(ppd, "MediaType");
  std::string offered;
  for (int i = 0; option != nullptr && i < option->num_choices; ++i) {
    const std::string name = ippMediaTypeName(option->choices[i].choice);
    if (name == value) {
      choices->emplace_back("MediaType", option->choices[i].choice);
      return true;
    }
    offered += (offered.empty() ? "" : ", ") + name;
  }
  *error = option == nullptr
               ? "this printer has no media types"
               : "this printer has no media type \"" + value + "\" (offered: " + offered + ")";
  return false;
}

}  // namespace

bool standsForPPDChoices(const std::string& name) {
  return name == "finishings" || name == "media-type";
}

std::string ippMediaTypeName(const std::string& keyword) {
  // The keywords CUPS gives a standard name.
  if (startsWith(keyword, "Auto") || same(keyword, "Any") || same(keyword, "Default"))
    return "auto";
  static const struct {
    const char* keyword;
    bool prefix;
    const char* name;
  } kStandard[] = {{"Card", true, "cardstock"},
                   {"Env", true, "envelope"},
                   {"Gloss", true, "photographic-glossy"},
                   {"HighGloss", false, "photographic-high-gloss"},
                   {"Matte", false, "photographic-matte"},
                   {"Plain", true, "stationery"},
                   {"Coated", true, "stationery-coated"},
                   {"Inkjet", false, "stationery-inkjet"},
                   {"Letterhead", false, "stationery-letterhead"},
                   {"Preprint", true, "stationery-preprinted"},
                   {"Recycled", false, "stationery-recycled"},
                   {"Transparen", true, "transparency"}};
  for (const auto& entry : kStandard)
    if (entry.prefix ? startsWith(keyword, entry.keyword) : same(keyword, entry.keyword))
      return entry.name;
  // Any other: as it is when it is in lower case already and has no '_', doubled or final '-';
  // else lower case, a dash where a lower-case letter or digit meets an upper-case
  // letter, where a letter meets a digit, and for each run of '-' or '_'; none at the end.
  if (!keyword.empty() && std::islower(static_cast<unsigned char>(keyword[0])) &&
      std::none_of(keyword.begin(), keyword.end(),
                   [](unsigned char c) { return std::isupper(c) || c == '_'; }) &&
      keyword.find("--") == std::string::npos && keyword.back() != '-')
    return keyword;
  std::string name;
  for (size_t i = 0; i < keyword.size(); ++i) {
    const unsigned char c = keyword[i];
    const unsigned char next = i + 1 < keyword.size() ? keyword[i + 1] : 0;
    if (c == '-' || c == '_') {
      if (!name.empty() && name.back() != '-') name += '-';
      continue;
    }
    name += static_cast<char>(std::tolower(c));
    if ((std::isalnum(c) && !std::isupper(c) && std::isupper(next)) ||
        (!std::isdigit(c) && std::isdigit(next)))
      name += '-';
  }
  while (!name.empty() && name.back() == '-') name.pop_back();
  return name;
}

bool ppdChoicesForIPP(ppd_file_t* ppd, const std::string& name, const std::string& value,
                      Choices* choices, std::string* error) {
  if (name == "finishings") return finishingsChoices(ppd, value, choices, error);
  return mediaTypeChoices(ppd, value, choices, error);
}

bool picksForJobOptions(ppd_file_t* ppd, const std::vector<JobOption>& options,
                        std::vector<JobOptionPick>* picks, std::string* error) {
  for (const auto& [name, value] : options) {
    const std::string refused = "-o " + name + "=" + value + " refused: ";
    if (!standsForPPDChoices(name)) {
      picks->push_back({name, value, refused});
      continue;
    }
    Choices choices;
    std::string reason;
    if (!ppdChoicesForIPP(ppd, name, value, &choices, &reason)) {
      *error = refused + reason;
      return false;
    }
    for (auto& [key, choice] : choices) picks->push_back({key, choice, refused});
  }
  return true;
}

}  // namespace wqclient
