// Printer defaults as marks and marks as defaults and job attributes.
#include "printer_defaults.h"

#include <algorithm>
#include <cstring>

namespace wqapp {

namespace {

// Returns a pointer into `values`, good only while that vector is unchanged, or null when the
// keyword is unknown.
const KeywordChoice* byKeyword(const std::vector<KeywordChoice>& values, const std::string& k) {
  for (const KeywordChoice& value : values)
    if (value.keyword == k) return &value;
  return nullptr;
}

// The opposite lookup, from a PPD choice to its entry. Matching is exact, case included, and the
// first match wins.
const KeywordChoice* byChoice(const std::vector<KeywordChoice>& values, const std::string& c) {
  for (const KeywordChoice& value : values)
    if (value.choice == c) return &value;
  return nullptr;
}

// An unknown keyword adds no mark, so the option is left to whatever the PPD itself has marked.
void markKeyword(const std::vector<KeywordChoice>& values, const std::string& key,
                 const std::string& keyword, std::vector<Mark>* marks) {
  if (const KeywordChoice* value = byKeyword(values, keyword))
    marks->emplace_back(key, value->choice);
}

// Booleans become the words "true" and "false" so that they can be looked up as keywords like
// other values. Only the first value of the attribute is read, and a missing attribute gives "".
std::string valueOf(ipp_attribute_t* attr) {
  if (attr == nullptr) return "";
  if (ippGetValueTag(attr) == IPP_TAG_BOOLEAN) return ippGetBoolean(attr, 0) ? "true" : "false";
  const char* text = ippGetString(attr, 0, nullptr);
  return text != nullptr ? text : "";
}

// Searches from the end, so the last mark for a key wins: with MediaType=Plain followed by
// MediaType=Transparency it returns the Transparency mark. The pointer is into `marks`.
const Mark* findMark(const std::vector<Mark>& marks, const std::string& key) {
  for (auto it = marks.rbegin(); it != marks.rend(); ++it)
    if (it->first == key) return &*it;
  return nullptr;
}

// Cuts the text to size - 1 bytes. strncpy writes no terminator when the text fills the space,
// hence the explicit one; `size` must be at least 1.
void copyText(char* to, size_t size, const std::string& text) {
  strncpy(to, text.c_str(), size - 1);
  to[size - 1] = '\0';
}

bool isOff(const std::string& choice) {
  return strcasecmp(choice.c_str(), "None") == 0 || strcasecmp(choice.c_str(), "Off") == 0 ||
         strcasecmp(choice.c_str(), "False") == 0;
}

// The output bin whose marks all are among `marks`, the one with the most marks.
const OutputBinValue* binFor(const PrinterModel& model, const std::vector<Mark>& marks) {
  // A bin can need several marks, so a smaller bin may match along with a larger one: if A needs
  // one mark and B needs that mark and another, marks holding both choose B. On a tie the earlier
  // bin stays. A bin without marks matches anything, but gives way to a match that has some. The
  // result is null when no bin matches.
  const OutputBinValue* best = nullptr;
  for (const OutputBinValue& bin : model.bins) {
    const bool all = std::all_of(bin.marks.begin(), bin.marks.end(), [&marks](const Mark& m) {
      const Mark* found = findMark(marks, m.first);
      return found != nullptr && found->second == m.second;
    });
    if (all && (best == nullptr || bin.marks.size() > best->marks.size())) best = &bin;
  }
  return best;
}

// The caller owns the returned collection and must ippDelete it. A type that is unmarked or not in
// the mapping becomes "no-cover", so cover-type is present in either case.
ipp_t* coverCollection(const CoverMapping& cover, const std::vector<Mark>& marks) {
  const Mark* type = findMark(marks, cover.typeKey);
  const KeywordChoice* typeValue = type != nullptr ? byChoice(cover.types, type->second) : nullptr;
  ipp_t* col = ippNew();
  ippAddString(col, IPP_TAG_ZERO, IPP_TAG_KEYWORD, "cover-type", nullptr,
               typeValue != nullptr ? typeValue->keyword.c_str() : "no-cover");
  // An empty source key means the cover has no source option; media-col is then left out, as it is
  // for a source the mapping does not know.
  const Mark* source = cover.sourceKey.empty() ? nullptr : findMark(marks, cover.sourceKey);
  if (const KeywordChoice* sourceValue =
          source != nullptr ? byChoice(cover.sources, source->second) : nullptr) {
    ipp_t* media = ippNew();
    ippAddString(media, IPP_TAG_ZERO, IPP_TAG_KEYWORD, "media-source", nullptr,
                 sourceValue->keyword.c_str());
    ippAddCollection(col, IPP_TAG_ZERO, "media-col", media);
    // ippAddCollection holds its own reference, so this drops only the local one and the
    // collection lives on in `col`.
    ippDelete(media);
  }
  return col;
}

void addTemplates(ipp_t* attrs, ipp_tag_t group, const char* name,
                  const std::vector<std::string>& templates) {
  ipp_attribute_t* attr = nullptr;
  // No templates are written as the single template "none", so the attribute is still created.
  std::vector<std::string> names = templates;
  if (names.empty()) names.push_back("none");
  for (const std::string& keyword : names) {
    ipp_t* col = ippNew();
    ippAddString(col, IPP_TAG_ZERO, IPP_TAG_KEYWORD, "finishing-template", nullptr,
                 keyword.c_str());
    // The first collection creates the attribute and later ones are appended: ippGetCount is 1
    // when the second arrives, so it goes to index 1. ippSetCollection gets the attribute's
    // address because it may move it.
    if (attr == nullptr)
      attr = ippAddCollection(attrs, group, name, col);
    else
      ippSetCollection(attrs, &attr, ippGetCount(attr), col);
    ippDelete(col);
  }
}

}  // namespace

// Covers both options named by the finishings table and the type and source options of the covers.
bool isCollectionOption(const PrinterModel& model, const std::string& key) {
  const std::vector<std::string> finishing = finishingOptions(model.finishings);
  if (std::find(finishing.begin(), finishing.end(), key) != finishing.end()) return true;
  return std::any_of(model.covers.begin(), model.covers.end(), [&key](const CoverMapping& c) {
    return c.typeKey == key || c.sourceKey == key;
  });
}

std::vector<Mark> defaultMarks(const PrinterModel& model, const pappl_pr_driver_data_t& data,
                               ipp_t* attrs, const std::vector<Mark>& collectionDefaults) {
  std::vector<Mark> marks;
  for (const MediaSize& size : model.media)
    if (size.pwg == data.media_default.size_name) marks.emplace_back("PageSize", size.choice);
  markKeyword(model.sources, "InputSlot", data.media_default.source, &marks);
  markKeyword(model.types, "MediaType", data.media_default.type, &marks);
  // A sides value other than the two duplex ones is taken as one-sided.
  const char* sides = data.sides_default == PAPPL_SIDES_TWO_SIDED_LONG_EDGE ? "two-sided-long-edge"
                      : data.sides_default == PAPPL_SIDES_TWO_SIDED_SHORT_EDGE
                          ? "two-sided-short-edge"
                          : "one-sided";
  markKeyword(model.sides, "Duplex", sides, &marks);
  // The default bin is an index into data.bin, so its range and the entry are checked before use.
  // The matching bin contributes its whole list of marks, which may be more than one.
  if (data.bin_default >= 0 && data.bin_default < data.num_bin && data.bin[data.bin_default])
    for (const OutputBinValue& bin : model.bins)
      if (bin.keyword == data.bin[data.bin_default])
        marks.insert(marks.end(), bin.marks.begin(), bin.marks.end());
  for (const Resolution& resolution : model.resolutions)
    if (resolution.x == data.x_default && resolution.y == data.y_default)
      marks.emplace_back("Resolution", resolution.choice);
  markKeyword(model.collate, "QVCollate",
              valueOf(ippFindAttribute(attrs, "sheet-collate-default", IPP_TAG_ZERO)), &marks);
  for (const VendorOption& vendor : model.vendor) {
    // Installable options describe the printer's equipment, not a default for jobs, so they yield
    // no mark.
    if (vendor.installable) continue;
    ipp_attribute_t* attr =
        ippFindAttribute(attrs, (vendor.attribute + "-default").c_str(), IPP_TAG_ZERO);
    // The stored attribute comes first; the model's default value is used only when the attribute
    // is absent, not when its value is unknown.
    markKeyword(vendor.values, vendor.key, attr != nullptr ? valueOf(attr) : vendor.defaultValue,
                &marks);
  }
  // Appended last so that these marks win in findMark, which takes the last one for a key.
  marks.insert(marks.end(), collectionDefaults.begin(), collectionDefaults.end());
  return marks;
}

// Fields of `data` change only where a mark is found and the model knows its choice; otherwise
// they keep the values they came with. The driver data is changed in place, while the vendor
// values and collection marks are returned for the caller to store.
StoredDefaults storeDefaults(const PrinterModel& model, const std::vector<Mark>& marks,
                             pappl_pr_driver_data_t* data) {
  StoredDefaults stored;
  if (const Mark* mark = findMark(marks, "PageSize"))
    for (const MediaSize& size : model.media)
      if (size.choice == mark->second) {
        // The name and both dimensions are set together so that they keep describing the same
        // size.
        copyText(data->media_default.size_name, sizeof data->media_default.size_name, size.pwg);
        data->media_default.size_width = size.width;
        data->media_default.size_length = size.length;
      }
  if (const Mark* mark = findMark(marks, "InputSlot"))
    if (const KeywordChoice* value = byChoice(model.sources, mark->second))
      copyText(data->media_default.source, sizeof data->media_default.source, value->keyword);
  if (const Mark* mark = findMark(marks, "MediaType"))
    if (const KeywordChoice* value = byChoice(model.types, mark->second))
      copyText(data->media_default.type, sizeof data->media_default.type, value->keyword);
  if (const Mark* mark = findMark(marks, "Duplex"))
    if (const KeywordChoice* value = byChoice(model.sides, mark->second))
      data->sides_default =
          value->keyword == "two-sided-long-edge"    ? PAPPL_SIDES_TWO_SIDED_LONG_EDGE
          : value->keyword == "two-sided-short-edge" ? PAPPL_SIDES_TWO_SIDED_SHORT_EDGE
                                                     : PAPPL_SIDES_ONE_SIDED;
  // Translates the bin back to its index in data->bin: a keyword found at data->bin[1] sets
  // bin_default to 1. If the driver data does not list it, the index stays as it was.
  if (const OutputBinValue* bin = binFor(model, marks))
    for (int i = 0; i < data->num_bin; ++i)
      if (data->bin[i] != nullptr && bin->keyword == data->bin[i]) data->bin_default = i;
  if (const Mark* mark = findMark(marks, "Resolution"))
    for (const Resolution& resolution : model.resolutions)
      if (resolution.choice == mark->second) {
        data->x_default = resolution.x;
        data->y_default = resolution.y;
      }
  if (const Mark* mark = findMark(marks, "QVCollate"))
    if (const KeywordChoice* value = byChoice(model.collate, mark->second))
      stored.vendor.emplace_back("sheet-collate", value->keyword);
  for (const VendorOption& vendor : model.vendor) {
    if (vendor.installable) continue;
    if (const Mark* mark = findMark(marks, vendor.key))
      if (const KeywordChoice* value = byChoice(vendor.values, mark->second))
        stored.vendor.emplace_back(vendor.attribute, value->keyword);
  }
  // Marks are copied as they stand, off choices and repeated keys included, without the
  // last-one-wins lookup used above.
  for (const Mark& mark : marks)
    if (isCollectionOption(model, mark.first)) stored.collections.push_back(mark);
  return stored;
}

// Works greedily: larger entries are tried first and consume the marks they use. If one entry
// needs marks A and B and another only A, then A and B together give just the first entry, since A
// is gone when the second is tried.
std::vector<std::string> finishingTemplates(const PrinterModel& model,
                                            const std::vector<Mark>& marks) {
  std::vector<const Finishing*> entries;
  // Entries without marks must stay out, because the all_of test below would be true for them
  // whatever is marked.
  for (const Finishing& finishing : model.finishings)
    if (finishing.value != IPP_FINISHINGS_NONE && !finishing.marks.empty())
      entries.push_back(&finishing);
  // The stable sort keeps entries with equally many marks in the model's order, which decides
  // between two that compete for the same mark.
  std::stable_sort(entries.begin(), entries.end(), [](const Finishing* a, const Finishing* b) {
    return a->marks.size() > b->marks.size();
  });
  // Off choices are dropped first, so an entry that lists one among its marks cannot match.
  std::vector<Mark> left;
  for (const Mark& mark : marks)
    if (!isOff(mark.second)) left.push_back(mark);
  std::vector<std::string> templates;
  for (const Finishing* entry : entries) {
    const bool all = std::all_of(entry->marks.begin(), entry->marks.end(), [&left](const Mark& m) {
      return std::find(left.begin(), left.end(), m) != left.end();
    });
    if (!all) continue;
    templates.push_back(entry->keyword);
    for (const Mark& mark : entry->marks) left.erase(std::find(left.begin(), left.end(), mark));
  }
  return templates;
}

// Marks the model cannot translate are skipped, and their attributes are left out of `col`.
void addJobAttributes(ipp_t* col, const PrinterModel& model, const std::vector<Mark>& marks) {
  auto keyword = [col](const char* name, const std::string& value) {
    ippAddString(col, IPP_TAG_ZERO, IPP_TAG_KEYWORD, name, nullptr, value.c_str());
  };
  if (const Mark* mark = findMark(marks, "PageSize"))
    for (const MediaSize& size : model.media)
      if (size.choice == mark->second) keyword("media", size.pwg);
  if (const Mark* mark = findMark(marks, "MediaType"))
    if (const KeywordChoice* value = byChoice(model.types, mark->second))
      keyword("media-type", value->keyword);
  if (const Mark* mark = findMark(marks, "Duplex"))
    if (const KeywordChoice* value = byChoice(model.sides, mark->second))
      keyword("sides", value->keyword);
  if (const OutputBinValue* bin = binFor(model, marks)) keyword("output-bin", bin->keyword);
  if (const Mark* mark = findMark(marks, "QVCollate"))
    if (const KeywordChoice* value = byChoice(model.collate, mark->second))
      keyword("sheet-collate", value->keyword);
  if (const Mark* mark = findMark(marks, "Resolution"))
    for (const Resolution& resolution : model.resolutions)
      if (resolution.choice == mark->second)
        ippAddResolution(col, IPP_TAG_ZERO, "printer-resolution", IPP_RES_PER_INCH, resolution.x,
                         resolution.y);
  // Each template keyword is looked up again for its enum value, so the numbers in "finishings"
  // follow the order of the templates. With no template the attribute is omitted, not sent as
  // none.
  const std::vector<std::string> templates = finishingTemplates(model, marks);
  if (!templates.empty()) {
    std::vector<int> values;
    for (const std::string& name : templates)
      if (const Finishing* finishing = findFinishing(model.finishings, name))
        values.push_back(finishing->value);
    ippAddIntegers(col, IPP_TAG_ZERO, IPP_TAG_ENUM, "finishings", static_cast<int>(values.size()),
                   values.data());
  }
  for (const CoverMapping& cover : model.covers) {
    const Mark* type = findMark(marks, cover.typeKey);
    // A job carries a cover only when its type is marked and not off, whereas
    // addCollectionDefaults writes "no-cover" for such a cover.
    if (type == nullptr || isOff(type->second)) continue;
    ipp_t* value = coverCollection(cover, marks);
    ippAddCollection(col, IPP_TAG_ZERO, cover.attribute.c_str(), value);
    ippDelete(value);
  }
  for (const VendorOption& vendor : model.vendor) {
    if (vendor.installable) continue;
    const Mark* mark = findMark(marks, vendor.key);
    const KeywordChoice* value = mark != nullptr ? byChoice(vendor.values, mark->second) : nullptr;
    if (value == nullptr) continue;
    // A boolean option goes out as an IPP boolean, true only for the keyword "true"; the others go
    // out as keywords.
    if (vendor.boolean)
      ippAddBoolean(col, IPP_TAG_ZERO, vendor.attribute.c_str(), value->keyword == "true");
    else
      keyword(vendor.attribute.c_str(), value->keyword);
  }
}

// Unlike the job attributes, these are written even when nothing is marked: finishings become the
// template "none" and each cover "no-cover". Only a model without finishings gets no
// finishings-col-default.
void addCollectionDefaults(ipp_t* attrs, const PrinterModel& model,
                           const std::vector<Mark>& collectionMarks) {
  if (!model.finishings.empty())
    addTemplates(attrs, IPP_TAG_PRINTER, "finishings-col-default",
                 finishingTemplates(model, collectionMarks));
  for (const CoverMapping& cover : model.covers) {
    ipp_t* col = coverCollection(cover, collectionMarks);
    ippAddCollection(attrs, IPP_TAG_PRINTER, (cover.attribute + "-default").c_str(), col);
    ippDelete(col);
  }
}

}  // namespace wqapp
