// The finishings table read from the PPD.
#include "finishings_table.h"

#include <cups/ipp.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace wqclient {

namespace {

// Turns the PPD's finishings lines into a table of values, keywords, texts and marks, and searches
// that table. readFinishings checks each line by itself and drops a faulty one with a warning, so
// that one bad line does not cost the others. Entries stay in PPD order, which the searches and
// the option list follow. The searches return pointers into the caller's vector, good only until
// it is changed or destroyed.
constexpr const char kFinishingsAttribute[] = "cupsIPPFinishings";
constexpr const char kTemplateAttribute[] = "cupsFinishingTemplate";

// ppdFindOption gives null for an unknown option and ppdFindChoice then gives null as well, so one
// test covers a missing option and a missing choice.
bool offers(ppd_file_t* ppd, const Mark& mark) {
  return ppdFindChoice(ppdFindOption(ppd, mark.first.c_str()), mark.second.c_str()) != nullptr;
}

// "*ZRStapleLocation TopLeft *ZRPunchSet Left" as marks; empty when it is not pairs of an
// asterisked option and a choice.
std::vector<Mark> parseMarks(const char* value) {
  std::vector<Mark> marks;
  std::istringstream words(value != nullptr ? value : "");
  std::string option, choice;
  while (words >> option) {
    // One broken pair discards the whole list: "*Staple TopLeft *Punch" yields no marks, not
    // Staple alone, so a finishing is never half applied.
    if (option.size() < 2 || option[0] != '*' || !(words >> choice)) return {};
    marks.emplace_back(option.substr(1), choice);
  }
  return marks;
}

std::string templateText(ppd_file_t* ppd, const std::string& keyword) {
  ppd_attr_t* attr = ppdFindAttr(ppd, kTemplateAttribute, keyword.c_str());
  return attr != nullptr && attr->text[0] != '\0' ? attr->text : keyword;
}

}  // namespace

std::vector<Finishing> readFinishings(ppd_file_t* ppd, std::vector<std::string>* warnings) {
  std::vector<Finishing> table;
  auto warn = [warnings](const std::string& message) {
    if (warnings != nullptr) warnings->push_back(message);
  };
  // Every line first: looking up another attribute would restart libcups's walk of these.
  std::vector<ppd_attr_t*> lines;
  for (ppd_attr_t* attr = ppdFindAttr(ppd, kFinishingsAttribute, nullptr); attr != nullptr;
       attr = ppdFindNextAttr(ppd, kFinishingsAttribute, nullptr))
    lines.push_back(attr);
  for (ppd_attr_t* attr : lines) {
    const std::string line = std::string("*") + kFinishingsAttribute + " " + attr->spec;
    char* end = nullptr;
    const long value = std::strtol(attr->spec, &end, 10);
    // A spec without leading digits leaves end at its start, and "20x" leaves it at the "x"; both
    // are dropped. The upper bound also keeps the cast to int below lossless.
    if (end == attr->spec || *end != '\0' || value < IPP_FINISHINGS_NONE || value > 0xffff) {
      warn(line + ": not a finishings value");
      continue;
    }
    Finishing entry;
    entry.value = static_cast<int>(value);
    entry.keyword = attr->text[0] != '\0' ? attr->text : finishingsKeyword(entry.value);
    entry.marks = parseMarks(attr->value);
    // Only the value for no finishing may come without marks.
    if (entry.value != IPP_FINISHINGS_NONE && entry.marks.empty()) {
      warn(line + ": its marks are not option and choice pairs");
      continue;
    }
    auto missing = std::find_if(entry.marks.begin(), entry.marks.end(),
                                [ppd](const Mark& mark) { return !offers(ppd, mark); });
    if (missing != entry.marks.end()) {
      warn(line + ": the PPD has no " + missing->first + " " + missing->second);
      continue;
    }
    // Only accepted entries count as the first: a line dropped above does not claim its value, so
    // a later valid line for it still gets in.
    if (findFinishing(table, entry.value) != nullptr) {
      warn(line + ": given twice; the first is kept");
      continue;
    }
    entry.text = templateText(ppd, entry.keyword);
    table.push_back(std::move(entry));
  }
  return table;
}

std::string finishingsKeyword(int value) {
  return ippEnumString("finishings", value);
}

const Finishing* findFinishing(const std::vector<Finishing>& table, int value) {
  for (const Finishing& entry : table)
    if (entry.value == value) return &entry;
  return nullptr;
}

const Finishing* findFinishing(const std::vector<Finishing>& table, const std::string& keyword) {
  for (const Finishing& entry : table)
    if (entry.keyword == keyword) return &entry;
  return nullptr;
}

std::vector<std::string> finishingOptions(const std::vector<Finishing>& table) {
  // Marks "*Punch Left" and then "*Punch Left *Holes 3" give Punch, Holes: the search before each
  // push keeps first-seen order.
  std::vector<std::string> keys;
  for (const Finishing& entry : table)
    for (const Mark& mark : entry.marks)
      if (std::find(keys.begin(), keys.end(), mark.first) == keys.end()) keys.push_back(mark.first);
  return keys;
}

}  // namespace wqclient
