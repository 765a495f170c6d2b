// The language of a page or a job.
#include "page_language.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

namespace wqapp {

namespace {

constexpr const char* kLanguages[] = {"en", "de", "fr"};

// The languages of an Accept-Language value in the order of their weights ("de-DE;q=0.8").
std::vector<std::string> acceptedLanguages(const char* header) {
  struct Entry {
    std::string tag;
    double weight;
    size_t index;
  };
  std::vector<Entry> entries;
  std::stringstream items(header != nullptr ? header : "");
  std::string item;
  while (std::getline(items, item, ',')) {
    std::string tag = item.substr(0, item.find(';'));
    double weight = 1;
    // An item without ";q=" keeps weight 1, so "de-DE,de;q=0.9,en;q=0.8" gives 1, 0.9 and 0.8.
    if (size_t q = item.find(";q="); q != std::string::npos) weight = atof(item.c_str() + q + 3);
    tag.erase(0, tag.find_first_not_of(" \t"));
    // For an item of blanks the erase above has already emptied the tag; here npos + 1 wraps to 0,
    // which is harmless, and the empty tag is dropped below.
    tag.erase(tag.find_last_not_of(" \t") + 1);
    if (!tag.empty() && weight > 0) entries.push_back({tag, weight, entries.size()});
  }
  // Stable, so that languages of equal weight keep the header's order: "ja,fr;q=0.5,de;q=0.7"
  // becomes ja, de, fr.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.weight > b.weight; });
  std::vector<std::string> tags;
  for (const Entry& entry : entries) tags.push_back(entry.tag);
  return tags;
}

}  // namespace

std::string pageLanguage(const char* acceptLanguage) {
  for (const std::string& tag : acceptedLanguages(acceptLanguage)) {
    // The part before the first "-" or "_" decides: "fr_CA" gives "fr", while "xx-de" gives "xx"
    // and matches nothing.
    const std::string primary = tag.substr(0, tag.find_first_of("-_"));
    for (const char* language : kLanguages)
      if (strcasecmp(primary.c_str(), language) == 0) return language;
  }
  return "en";
}

}  // namespace wqapp
