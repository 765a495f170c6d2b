// The PPD's options as IPP attributes, and a job's IPP values as PPD marks.
#include "ipp_printer_model.h"

#include <cups/cups.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "ipp_choices.h"

namespace wqclient {

namespace {

// Options IPP has a standard attribute for; each is mapped on its own below.
constexpr const char* kStandardKeys[] = {"PageSize",     "PageRegion", "InputSlot",
                                         "MediaType",    "Duplex",     "OutputBin",
                                         "OutputFaceup", "Resolution", "QVCollate"};

// The family's options with no IPP attribute, by the name they are published under. The names
// are stable once published: a new option is added here, an old one is never renamed. An option
// not listed is published under ippKeyword of its keyword, its family prefix dropped.
struct VendorName {
  // Compared whole, family prefix included, and before any prefix is dropped.
  const char* key;
  const char* attribute;
};
constexpr VendorName kVendorNames[] = {
    {"ZRWaitMode", "wait-mode"},
    {"ZRTonerSave", "toner-save"},
    {"ZRSmoothing", "smoothing"},
    {"ZRImageShift", "image-shift"},
    {"ZRPrintPosition", "print-position"},
    {"ZRTandem", "tandem-printing"},
    {"Jog", "offset-output"},
    {"ZRPIFrontTray", "inserter-front-cover-tray"},
    {"ZRPIBackTray", "inserter-back-cover-tray"},
    {"ZRStapleLocation", "staple-location"},
    {"ZRPunchSet", "punch-edge"},
    {"ZRPunchHoles", "punch-holes"},
    {"ZRFoldType", "fold-type"},
    {"ZRBooklet", "booklet"},
    {"OptFinisher", "finisher-installed"},
    {"OptPunchUnit", "punch-unit-installed"},
    {"OptInserter", "cover-inserter-installed"},
    {"OptTray3", "tray-3-installed"},
};

// One entry of a name table: an IPP keyword and the PPD choice it stands for.
struct NameEntry {
  // Lookups go from choice to keyword, so a keyword may stand in two rows ("manual" for Manual and
  // for ManualFeed). For a choice, the first matching row wins.
  const char* keyword;
  const char* choice;
};

// PWG media-source keywords for the PPD's usual tray names.
constexpr NameEntry kSourceNames[] = {
    {"auto", "Auto"},           {"manual", "Manual"},
    {"manual", "ManualFeed"},   {"by-pass-tray", "Bypass"},
    {"by-pass-tray", "MPTray"}, {"top", "Upper"},
    {"middle", "Middle"},       {"bottom", "Lower"},
    {"envelope", "Envelope"},   {"large-capacity", "LargeCapacity"},
};

// PWG output-bin keywords for the PPD's output trays.
constexpr NameEntry kBinNames[] = {
    {"auto", "Auto"},     {"top", "Upper"},          {"bottom", "Lower"},
    {"middle", "Middle"}, {"stacker-1", "Finisher"}, {"large-capacity", "LargeCapacity"},
};

// IPP sides for the PPD's duplex choices.
constexpr NameEntry kSidesNames[] = {
    {"one-sided", "None"},
    {"two-sided-long-edge", "DuplexNoTumble"},
    {"two-sided-short-edge", "DuplexTumble"},
};

// cover-type keywords for the cover choices.
constexpr NameEntry kCoverTypes[] = {
    {"no-cover", "None"}, {"print-none", "Blank"}, {"print-front", "Printed"}};

// One IPP cover attribute is spread over two PPD options: what is printed on the cover, and the
// tray it is fed from.
struct CoverKeys {
  const char* attribute;
  const char* typeKey;
  const char* sourceKey;
};
constexpr CoverKeys kCoverKeys[] = {{"cover-front", "ZRFrontCover", "ZRFrontTray"},
                                    {"cover-back", "ZRBackCover", "ZRBackTray"}};

// PAPPL keeps at most this many vendor attributes (PAPPL_MAX_VENDOR); the job's layout options
// (job_options.h) take some of them.
constexpr size_t kMaxVendorOptions = 24;

constexpr double kPointsPerInch = 72.0;
constexpr double kHundredthsMmPerInch = 2540.0;

// Rounds up, so a margin does not come out narrower than the PPD's. 18 points are 635 exactly; 12
// points are 423.3 and become 424.
int toHundredthsMm(double points) {
  return static_cast<int>(std::ceil(points * kHundredthsMmPerInch / kPointsPerInch));
}

// The match is exact, case included. Callers pass ippKeyword of the choice as the fallback, so a
// tray or bin missing from the table still gets a usable name.
template <size_t N>
std::string nameFrom(const NameEntry (&table)[N], const std::string& choice,
                     const std::string& fallback) {
  for (const NameEntry& entry : table)
    if (entry.choice == choice) return entry.keyword;
  return fallback;
}

// A bare "Tray" or a name such as "TrayA" fails the digit test and goes through the table and then
// ippKeyword. "Tray12" gives "tray-12", "Upper" gives "top".
std::string sourceKeyword(const std::string& choice) {
  // "Tray1" is "tray-1", as IPP numbers its trays.
  if (choice.size() > 4 && choice.compare(0, 4, "Tray") == 0 &&
      std::all_of(choice.begin() + 4, choice.end(),
                  [](unsigned char c) { return std::isdigit(c); }))
    return "tray-" + choice.substr(4);
  return nameFrom(kSourceNames, choice, ippKeyword(choice));
}

bool isStandardKey(const std::string& key) {
  for (const char* standard : kStandardKeys)
    if (key == standard) return true;
  return false;
}

// Both the type and the tray option count, which keeps mapVendor from publishing either a second
// time beside the cover attributes.
bool isCoverKey(const std::string& key) {
  for (const CoverKeys& cover : kCoverKeys)
    if (key == cover.typeKey || key == cover.sourceKey) return true;
  return false;
}

// Takes null for an option the PPD does not have and gives an empty string, so callers can ask
// without checking first.
std::string defaultChoice(ppd_option_t* option) {
  return option != nullptr ? option->defchoice : "";
}

// The declared type is not enough: both choices must also read True or False, in any case, because
// mapVendor turns them into "true" and "false".
bool isBooleanOption(ppd_option_t* option) {
  if (option->ui != PPD_UI_BOOLEAN || option->num_choices != 2) return false;
  for (int i = 0; i < option->num_choices; ++i) {
    const char* choice = option->choices[i].choice;
    if (strcasecmp(choice, "True") != 0 && strcasecmp(choice, "False") != 0) return false;
  }
  return true;
}

// The table is asked first, since its published names can differ from what the keyword would give:
// ZRPunchSet is "punch-edge", not "punch-set".
std::string vendorName(const std::string& key) {
  for (const VendorName& name : kVendorNames)
    if (key == name.key) return name.attribute;
  // A family prefix is two capitals before the option's own capitalised word ("ZRWaitMode").
  std::string own = key;
  // Three capitals in a row are taken as a two-letter prefix and the first letter of the next
  // word. A key "ZRNewMode" becomes "NewMode" and then "new-mode", while "Jog" or "OptTray3" has a
  // lowercase second letter and keeps its full name.
  if (own.size() > 3 && std::isupper(static_cast<unsigned char>(own[0])) &&
      std::isupper(static_cast<unsigned char>(own[1])) &&
      std::isupper(static_cast<unsigned char>(own[2])))
    own = own.substr(2);
  return ippKeyword(own);
}

// Keeps the PPD's order of choices and stores the PPD's own spelling beside the IPP name, so a
// job's keyword can be turned back into a mark. The naming function is a plain pointer, so a
// lambda passed here must capture nothing.
std::vector<KeywordChoice> choicesOf(ppd_option_t* option,
                                     std::string (*name)(const std::string&)) {
  std::vector<KeywordChoice> values;
  for (int i = 0; i < option->num_choices; ++i)
    values.push_back({name(option->choices[i].choice), option->choices[i].choice});
  return values;
}

// Gives an empty string when the choice is not in the list, which leaves the model's default empty
// if the PPD's default names a choice it does not offer.
std::string keywordOf(const std::vector<KeywordChoice>& values, const std::string& choice) {
  for (const KeywordChoice& value : values)
    if (value.choice == choice) return value.keyword;
  return "";
}

// If two choices share a keyword, the first in PPD order is found. The pointer leads into the
// given vector and is good only while that vector is alive and unchanged.
const KeywordChoice* findKeyword(const std::vector<KeywordChoice>& values,
                                 const std::string& keyword) {
  for (const KeywordChoice& value : values)
    if (value.keyword == keyword) return &value;
  return nullptr;
}

// Sizes without a positive width and length, or with no PWG name, are left out of the model. The
// model has one margin for left and right and one for bottom and top, so each grows to the largest
// that a mapped size needs.
void mapMedia(ppd_file_t* ppd, PrinterModel* model) {
  ppd_option_t* sizes = ppdFindOption(ppd, "PageSize");
  if (sizes == nullptr) return;
  for (int i = 0; i < sizes->num_choices; ++i) {
    const char* choice = sizes->choices[i].choice;
    ppd_size_t* size = ppdPageSize(ppd, choice);
    if (size == nullptr || size->width <= 0 || size->length <= 0) continue;
    // The PPD's name for the size is tried first; the dimensions decide only when that name is
    // unknown.
    pwg_media_t* pwg = pwgMediaForPPD(choice);
    if (pwg == nullptr)
      pwg = pwgMediaForSize(toHundredthsMm(size->width), toHundredthsMm(size->length));
    if (pwg == nullptr) continue;
    model->media.push_back({choice, pwg->pwg, pwg->width, pwg->length});
    if (choice == defaultChoice(sizes)) model->mediaDefault = pwg->pwg;
    // The PPD gives the printable area as positions measured from the left and bottom edges, so
    // the right margin is the width less the right position: 612 - 594 is 18 points, or 635.
    model->marginLeftRight = std::max({model->marginLeftRight, toHundredthsMm(size->left),
                                       toHundredthsMm(size->width - size->right)});
    model->marginBottomTop = std::max({model->marginBottomTop, toHundredthsMm(size->bottom),
                                       toHundredthsMm(size->length - size->top)});
  }
  // The PPD's default size may have been skipped above; the first mapped size then takes its
  // place.
  if (model->mediaDefault.empty() && !model->media.empty())
    model->mediaDefault = model->media.front().pwg;
}

// An IPP output bin combines two PPD options, the tray and the side the sheet lands on, so a bin
// value carries a list of marks rather than one choice.
void mapBins(ppd_file_t* ppd, PrinterModel* model) {
  ppd_option_t* bins = ppdFindOption(ppd, "OutputBin");
  ppd_option_t* faceUp = ppdFindOption(ppd, "OutputFaceup");
  // Ordinary bins also mark face down explicitly, so choosing one overrides a face-up default.
  // Without a "False" choice to mark, that mark is left out.
  const std::string faceDown = faceUp != nullptr && ppdFindChoice(faceUp, "False") ? "False" : "";
  if (bins != nullptr) {
    for (int i = 0; i < bins->num_choices; ++i) {
      const std::string choice = bins->choices[i].choice;
      OutputBinValue value{nameFrom(kBinNames, choice, ippKeyword(choice)),
                           {{"OutputBin", choice}}};
      if (!faceDown.empty()) value.marks.emplace_back("OutputFaceup", faceDown);
      model->bins.push_back(value);
    }
  }
  // Face up is the automatic tray turned over: IPP's face-up output bin.
  if (faceUp != nullptr && ppdFindChoice(faceUp, "True") != nullptr) {
    // The default tray is marked along with face up, so the value sets both options.
    OutputBinValue value{"face-up", {}};
    if (bins != nullptr) value.marks.emplace_back("OutputBin", defaultChoice(bins));
    value.marks.emplace_back("OutputFaceup", "True");
    model->bins.push_back(value);
  }
  // The default must agree with both PPD defaults. With OutputBin at Upper and OutputFaceup at
  // False, the search skips "face-up" and stops at the value marking Upper, which is "top"; with
  // OutputFaceup at True it stops at "face-up" whatever the tray.
  const std::string binChoice = defaultChoice(bins);
  const bool upDefault = faceUp != nullptr && defaultChoice(faceUp) == "True";
  for (const OutputBinValue& value : model->bins) {
    const bool isFaceUp = value.keyword == "face-up";
    if (isFaceUp == upDefault &&
        (isFaceUp || std::find(value.marks.begin(), value.marks.end(),
                               Mark("OutputBin", binChoice)) != value.marks.end())) {
      model->binDefault = value.keyword;
      break;
    }
  }
}

void mapResolutions(ppd_file_t* ppd, PrinterModel* model) {
  ppd_option_t* option = ppdFindOption(ppd, "Resolution");
  if (option == nullptr) return;
  for (int i = 0; i < option->num_choices; ++i) {
    int x = 0, y = 0;
    // "1200x600dpi" yields two numbers. "600dpi" stops at the missing "x" after one, and the
    // single number then serves for both directions. A choice that doesn't start with a number
    // yields none and is skipped.
    const int found = sscanf(option->choices[i].choice, "%dx%ddpi", &x, &y);
    if (found < 1 || x <= 0) continue;
    if (found == 1) y = x;
    model->resolutions.push_back({option->choices[i].choice, x, y});
  }
  std::sort(model->resolutions.begin(), model->resolutions.end(),
            [](const Resolution& a, const Resolution& b) { return a.x < b.x; });
  // Holds the PPD choice itself, unlike the defaults of the keyword attributes, which hold the IPP
  // name.
  model->resolutionDefault = defaultChoice(option);
}

// A cover needs its type option to be published. The tray option is optional: without it sourceKey
// stays empty, and marksForJob tests for that before it looks at a requested tray.
void mapCovers(ppd_file_t* ppd, PrinterModel* model) {
  for (const CoverKeys& keys : kCoverKeys) {
    ppd_option_t* type = ppdFindOption(ppd, keys.typeKey);
    if (type == nullptr) continue;
    CoverMapping cover{keys.attribute, keys.typeKey, {}, "", {}};
    for (int i = 0; i < type->num_choices; ++i)
      cover.types.push_back(
          {nameFrom(kCoverTypes, type->choices[i].choice, ippKeyword(type->choices[i].choice)),
           type->choices[i].choice});
    if (ppd_option_t* source = ppdFindOption(ppd, keys.sourceKey); source != nullptr) {
      cover.sourceKey = keys.sourceKey;
      cover.sources = choicesOf(source, sourceKeyword);
    }
    model->covers.push_back(std::move(cover));
  }
}

// Publishes what the other mappings leave over. It reads model->finishings to find the options
// that finishings already set, so it must run after readFinishings, or those options would be
// published twice.
void mapVendor(ppd_file_t* ppd, PrinterModel* model, std::vector<std::string>* warnings) {
  const std::vector<std::string> finishing = finishingOptions(model->finishings);
  for (int g = 0; g < ppd->num_groups; ++g) {
    const ppd_group_t& group = ppd->groups[g];
    // Options of this group describe the hardware fitted to the printer, not a job. They are
    // published too, but marksForJob ignores them and installedMarks reads them.
    const bool installable = strcmp(group.name, "InstallableOptions") == 0;
    for (int o = 0; o < group.num_options; ++o) {
      ppd_option_t* option = &group.options[o];
      const std::string key = option->keyword;
      if (isStandardKey(key) || isCoverKey(key) ||
          std::find(finishing.begin(), finishing.end(), key) != finishing.end())
        continue;
      // The loop goes on past the limit so that each further option gets its own warning. The
      // PPD's order therefore decides which options are kept.
      if (model->vendor.size() == kMaxVendorOptions) {
        if (warnings != nullptr)
          warnings->push_back(key + ": more options than an IPP printer may publish; left out");
        continue;
      }
      VendorOption vendor;
      vendor.attribute = vendorName(key);
      vendor.key = key;
      vendor.installable = installable;
      vendor.boolean = isBooleanOption(option);
      if (vendor.boolean) {
        // The IPP side is lower case whatever the PPD writes, while the PPD's own spelling is kept
        // for marking.
        for (int i = 0; i < option->num_choices; ++i) {
          const char* choice = option->choices[i].choice;
          vendor.values.push_back({strcasecmp(choice, "True") == 0 ? "true" : "false", choice});
        }
      } else {
        vendor.values = choicesOf(option, ippKeyword);
      }
      vendor.defaultValue = keywordOf(vendor.values, option->defchoice);
      model->vendor.push_back(std::move(vendor));
    }
  }
}

// Plain "staple" and "punch" (all PAPPL publishes of them) stand for the first of their kind in
// the table; null for any other value.
const Finishing* plainFinishing(const PrinterModel& model, int value) {
  if (value != IPP_FINISHINGS_STAPLE && value != IPP_FINISHINGS_PUNCH) return nullptr;
  const std::string kind = value == IPP_FINISHINGS_STAPLE ? "staple" : "punch";
  // The kind is matched as a prefix, so with "staple-top-left" first among the staples in the
  // table, plain staple gives that one.
  for (const Finishing& entry : model.finishings)
    if (entry.keyword.compare(0, kind.size(), kind) == 0) return &entry;
  return nullptr;
}

// Appends the marks `value` of `values` stands for; false when it has none.
bool markKeyword(const std::vector<KeywordChoice>& values, const std::string& key,
                 const std::string& value, std::vector<Mark>* marks) {
  // Nothing is appended on failure, so the caller can refuse the value and go on with the marks it
  // has.
  const KeywordChoice* found = findKeyword(values, value);
  if (found == nullptr) return false;
  marks->emplace_back(key, found->choice);
  return true;
}

// The marks in the PPD's order of options, each option once (the last value given wins).
std::vector<Mark> inPPDOrder(const std::vector<Mark>& marks,
                             const std::vector<std::string>& order) {
  // A mark whose option is not in the order is dropped. With the order Duplex, PageSize, the marks
  // PageSize=A4, Duplex=None, Duplex=DuplexTumble become Duplex=DuplexTumble, PageSize=A4.
  std::vector<Mark> sorted;
  for (const std::string& key : order) {
    // Walking from the back meets the last value given first.
    for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
      if (it->first == key) {
        sorted.push_back(*it);
        break;
      }
    }
  }
  return sorted;
}

}  // namespace

// The result holds lowercase letters, digits and single dashes, with none at either end; it is
// empty if the input has no letter or digit. Besides the word starts listed below, a digit after a
// letter starts a word, so "A4Plain" becomes "a-4-plain". Text already in this form comes back
// unchanged, which lets callers pass either a PPD name or a keyword.
std::string ippKeyword(const std::string& ppdKeyword) {
  std::string keyword;
  for (size_t i = 0; i < ppdKeyword.size(); ++i) {
    const unsigned char c = ppdKeyword[i];
    // Zero stands for no neighbour: it is neither letter nor digit, so the first and last
    // characters need no extra checks. The unsigned type keeps bytes above 127 valid for the
    // character tests.
    const unsigned char previous = i > 0 ? ppdKeyword[i - 1] : 0;
    const unsigned char next = i + 1 < ppdKeyword.size() ? ppdKeyword[i + 1] : 0;
    // A word starts at a capital after a lowercase letter or digit ("TopLeft"), at the last
    // capital of a run followed by lowercase ("PIFront"), and at a letter after a digit ("2Holes").
    const bool wordStart =
        i > 0 && ((std::isupper(c) && (std::islower(previous) || std::isdigit(previous))) ||
                  (std::isupper(c) && std::isupper(previous) && std::islower(next)) ||
                  (std::isalpha(c) && std::isdigit(previous)) ||
                  (std::isdigit(c) && std::isalpha(previous)));
    // Any other character, such as a space or underscore, ends a word. A run of them adds one
    // dash, and those at the start add none.
    if (std::isalnum(c)) {
      if (wordStart && !keyword.empty() && keyword.back() != '-') keyword += '-';
      keyword += static_cast<char>(std::tolower(c));
    } else if (!keyword.empty() && keyword.back() != '-') {
      keyword += '-';
    }
  }
  while (!keyword.empty() && keyword.back() == '-') keyword.pop_back();
  return keyword;
}

// The order of the steps matters in one place: finishings are read before the vendor options,
// which leave out whatever the finishings use. The other mappings each fill their own fields, and
// an option the PPD lacks leaves its fields empty.
PrinterModel mapPrinterModel(ppd_file_t* ppd, const std::string& path,
                             std::vector<std::string>* warnings) {
  PrinterModel model;
  model.ppdPath = path;
  model.nickname = ppd->nickname != nullptr ? ppd->nickname : "";
  model.manufacturer = ppd->manufacturer != nullptr ? ppd->manufacturer : "";
  model.modelName = ppd->modelname != nullptr ? ppd->modelname : model.nickname;
  model.color = ppd->color_device != 0;
  ppd_attr_t* throughput = ppdFindAttr(ppd, "Throughput", nullptr);
  // atoi reads the leading digits; a missing or non-numeric value gives 0.
  model.pagesPerMinute =
      throughput != nullptr && throughput->value != nullptr ? atoi(throughput->value) : 0;

  // Records the options of all groups, published or not, because marksForJob sorts by this list
  // and drops marks for options that are not in it.
  for (int g = 0; g < ppd->num_groups; ++g)
    for (int o = 0; o < ppd->groups[g].num_options; ++o)
      model.optionOrder.push_back(ppd->groups[g].options[o].keyword);
  mapMedia(ppd, &model);
  if (ppd_option_t* option = ppdFindOption(ppd, "InputSlot"); option != nullptr) {
    model.sources = choicesOf(option, sourceKeyword);
    model.sourceDefault = keywordOf(model.sources, option->defchoice);
  }
  if (ppd_option_t* option = ppdFindOption(ppd, "MediaType"); option != nullptr) {
    // The names the scheduler gives them, as the client library has them.
    model.types = choicesOf(option, ippMediaTypeName);
    model.typeDefault = keywordOf(model.types, option->defchoice);
  }
  if (ppd_option_t* option = ppdFindOption(ppd, "Duplex"); option != nullptr) {
    model.sides = choicesOf(option, [](const std::string& choice) {
      return nameFrom(kSidesNames, choice, ippKeyword(choice));
    });
    model.sidesDefault = keywordOf(model.sides, option->defchoice);
  }
  if (ppd_option_t* option = ppdFindOption(ppd, "QVCollate"); option != nullptr) {
    // Whatever is not True, in any case, counts as uncollated.
    for (int i = 0; i < option->num_choices; ++i) {
      const std::string choice = option->choices[i].choice;
      model.collate.push_back(
          {strcasecmp(choice.c_str(), "True") == 0 ? "collated" : "uncollated", choice});
    }
  }
  mapBins(ppd, &model);
  mapResolutions(ppd, &model);
  model.finishings = readFinishings(ppd, warnings);
  mapCovers(ppd, &model);
  mapVendor(ppd, &model, warnings);
  // A constraint may name an option without a choice. The empty choice is kept as it is, and
  // matches gives it its meaning later.
  for (int i = 0; i < ppd->num_consts; ++i) {
    const ppd_const_t& constraint = ppd->consts[i];
    model.constraints.push_back(
        {{constraint.option1, constraint.choice1}, {constraint.option2, constraint.choice2}});
  }
  return model;
}

namespace {

// The choices an empty constraint choice stands for: all but the off ones, as libcups reads it.
bool isOffChoice(const std::string& choice) {
  return strcasecmp(choice.c_str(), "None") == 0 || strcasecmp(choice.c_str(), "Off") == 0 ||
         strcasecmp(choice.c_str(), "False") == 0;
}

// With an empty choice the constraint covers the option whenever it is on: {Duplex, ""} matches
// DuplexTumble but not None. A named choice must be equal, case included.
bool matches(const Mark& constraint, const std::string& key, const std::string& choice) {
  if (constraint.first != key) return false;
  return constraint.second.empty() ? !isOffChoice(choice) : constraint.second == choice;
}

// The list belongs to one option, so the mark's own key is passed and the choice alone decides.
void keywordsFor(const std::vector<KeywordChoice>& values, const Mark& mark, IppValues* out) {
  for (const KeywordChoice& value : values)
    if (matches(mark, mark.first, value.choice)) out->keywords.push_back(value.keyword);
}

}  // namespace

// The reverse of marksForJob: one side of a PPD constraint becomes the IPP attribute and the
// values it rules on. Where the mark has an empty choice, several values can result.
IppValues ippValuesOf(const PrinterModel& model, const Mark& mark) {
  IppValues out;
  const std::string& key = mark.first;
  if (key == "PageSize" || key == "PageRegion") {
    out.attribute = "media";
    for (const MediaSize& size : model.media)
      if (matches(mark, key, size.choice)) out.keywords.push_back(size.pwg);
  } else if (key == "InputSlot") {
    out.attribute = "media-source";
    keywordsFor(model.sources, mark, &out);
  } else if (key == "MediaType") {
    out.attribute = "media-type";
    keywordsFor(model.types, mark, &out);
  } else if (key == "Duplex") {
    out.attribute = "sides";
    keywordsFor(model.sides, mark, &out);
  } else if (key == "QVCollate") {
    out.attribute = "sheet-collate";
    keywordsFor(model.collate, mark, &out);
  } else if (key == "OutputBin" || key == "OutputFaceup") {
    out.attribute = "output-bin";
    // "face-up" also carries the default tray's mark, so it would match a constraint on that tray.
    // It is skipped for OutputBin and reported for OutputFaceup alone.
    for (const OutputBinValue& bin : model.bins)
      for (const Mark& binMark : bin.marks)
        if (matches(mark, binMark.first, binMark.second) &&
            (key == "OutputFaceup" || bin.keyword != "face-up"))
          out.keywords.push_back(bin.keyword);
  } else if (std::find(model.optionOrder.begin(), model.optionOrder.end(), key) !=
                 model.optionOrder.end() &&
             !model.finishings.empty() && [&] {
               const std::vector<std::string> keys = finishingOptions(model.finishings);
               return std::find(keys.begin(), keys.end(), key) != keys.end();
             }()) {
    out.attribute = "finishings";
    for (const Finishing& finishing : model.finishings)
      for (const Mark& finishingMark : finishing.marks)
        if (matches(mark, finishingMark.first, finishingMark.second)) {
          // One matching mark is enough, and the break keeps a finishing that sets several options
          // from being listed twice.
          out.enums.push_back(finishing.value);
          break;
        }
    // A job may ask for plain staple or punch, which marksForJob turns into the first finishing of
    // that kind, so the plain value falls under the same constraint. If 20 is the first staple and
    // is listed, plain staple is added beside it.
    for (int plain : {IPP_FINISHINGS_STAPLE, IPP_FINISHINGS_PUNCH}) {
      const Finishing* first = plainFinishing(model, plain);
      if (first != nullptr &&
          std::find(out.enums.begin(), out.enums.end(), first->value) != out.enums.end())
        out.enums.push_back(plain);
    }
  } else if (const VendorOption* vendor = [&]() -> const VendorOption* {
               // Searched by PPD key here, while findVendor searches by the published attribute.
               // An installable option is turned down by the condition below and ends with no
               // values.
               for (const VendorOption& v : model.vendor)
                 if (v.key == key) return &v;
               return nullptr;
             }();
             vendor != nullptr && !vendor->installable) {
    out.attribute = vendor->attribute;
    keywordsFor(vendor->values, mark, &out);
  } else {
    // Cover types alone are reported; a mark on a cover's tray option finds nothing here.
    for (const CoverMapping& cover : model.covers) {
      if (cover.typeKey != key) continue;
      out.attribute = cover.attribute;
      keywordsFor(cover.types, mark, &out);
    }
  }
  // An empty attribute tells the caller that the mark has no IPP counterpart.
  if (out.keywords.empty() && out.enums.empty()) out.attribute.clear();
  return out;
}

const VendorOption* findVendor(const PrinterModel& model, const std::string& attribute) {
  for (const VendorOption& vendor : model.vendor)
    if (vendor.attribute == attribute) return &vendor;
  return nullptr;
}

// Collects marks field by field, then sorts them once at the end. An empty field, or a resolution
// of 0, means the job did not ask. A value that can't be met is refused but does not stop the
// rest, so the result may hold marks and an error together; callers must look at the error.
JobMarks marksForJob(const PrinterModel& model, const JobRequest& request) {
  JobMarks result;
  std::vector<Mark> marks;
  // Keeps the first refusal; later ones are dropped.
  auto refuse = [&result](const std::string& attribute, const std::string& value) {
    if (result.error.empty()) result.error = attribute + " " + value + " is not supported";
  };

  if (!request.media.empty()) {
    auto size = std::find_if(model.media.begin(), model.media.end(),
                             [&request](const MediaSize& m) { return m.pwg == request.media; });
    if (size == model.media.end())
      refuse("media", request.media);
    else
      marks.emplace_back("PageSize", size->choice);
  }
  if (!request.mediaSource.empty() &&
      !markKeyword(model.sources, "InputSlot", request.mediaSource, &marks))
    refuse("media-source", request.mediaSource);
  if (!request.mediaType.empty() &&
      !markKeyword(model.types, "MediaType", request.mediaType, &marks))
    refuse("media-type", request.mediaType);
  if (!request.sides.empty() && !markKeyword(model.sides, "Duplex", request.sides, &marks))
    refuse("sides", request.sides);
  if (!request.sheetCollate.empty() &&
      !markKeyword(model.collate, "QVCollate", request.sheetCollate, &marks))
    refuse("sheet-collate", request.sheetCollate);
  if (!request.outputBin.empty()) {
    auto bin = std::find_if(
        model.bins.begin(), model.bins.end(),
        [&request](const OutputBinValue& b) { return b.keyword == request.outputBin; });
    if (bin == model.bins.end())
      refuse("output-bin", request.outputBin);
    else
      marks.insert(marks.end(), bin->marks.begin(), bin->marks.end());
  }
  if (request.resolutionX > 0) {
    // Only the horizontal resolution is compared, and the first match in the sorted list is taken.
    auto resolution =
        std::find_if(model.resolutions.begin(), model.resolutions.end(),
                     [&request](const Resolution& r) { return r.x == request.resolutionX; });
    if (resolution == model.resolutions.end())
      refuse("printer-resolution", std::to_string(request.resolutionX) + "dpi");
    else
      marks.emplace_back("Resolution", resolution->choice);
  }
  for (int value : request.finishings) {
    if (value == IPP_FINISHINGS_NONE) continue;
    const Finishing* finishing = findFinishing(model.finishings, value);
    if (finishing == nullptr) finishing = plainFinishing(model, value);
    if (finishing == nullptr) {
      const char* name = ippEnumString("finishings", value);
      refuse("finishings", name != nullptr ? name : std::to_string(value));
      continue;
    }
    marks.insert(marks.end(), finishing->marks.begin(), finishing->marks.end());
  }
  for (const std::string& name : request.finishingTemplates) {
    if (ippKeyword(name) == "none") continue;
    // A driverless CUPS queue sends its PPD's choice name ("StapleTopLeft") as the template.
    const Finishing* finishing = findFinishing(model.finishings, name);
    // The name is tried as sent and then as a keyword, so "StapleTopLeft" finds "staple-top-left".
    if (finishing == nullptr) finishing = findFinishing(model.finishings, ippKeyword(name));
    if (finishing == nullptr) {
      refuse("finishing-template", name);
      continue;
    }
    marks.insert(marks.end(), finishing->marks.begin(), finishing->marks.end());
  }
  // Type and tray are handled separately, so a job may give either alone. A tray for a cover whose
  // PPD has no tray option is ignored, not refused.
  for (const CoverMapping& cover : model.covers) {
    if (auto type = request.covers.find(cover.attribute);
        type != request.covers.end() &&
        !markKeyword(cover.types, cover.typeKey, type->second, &marks))
      refuse(cover.attribute + " cover-type", type->second);
    if (auto source = request.coverSources.find(cover.attribute);
        source != request.coverSources.end() && !cover.sourceKey.empty() &&
        !markKeyword(cover.sources, cover.sourceKey, source->second, &marks))
      refuse(cover.attribute + " media-source", source->second);
  }
  for (const auto& [attribute, value] : request.vendor) {
    const VendorOption* vendor = findVendor(model, attribute);
    // Unknown names and installable options are passed over without an error, so a job cannot
    // change what the printer is said to have fitted.
    if (vendor == nullptr || vendor->installable) continue;  // not an option of the PPD's
    if (!markKeyword(vendor->values, vendor->key, value, &marks)) refuse(attribute, value);
  }
  // Finishings were added before templates, so where both set the same option the template's
  // choice is kept.
  result.marks = inPPDOrder(marks, model.optionOrder);
  return result;
}

// Gives the marks for the fitted hardware, with values keyed by published attribute such as
// "finisher-installed". An option missing from the map takes its PPD default.
std::vector<Mark> installedMarks(const PrinterModel& model,
                                 const std::map<std::string, std::string>& values) {
  std::vector<Mark> marks;
  for (const VendorOption& vendor : model.vendor) {
    if (!vendor.installable) continue;
    auto given = values.find(vendor.attribute);
    const std::string value = given != values.end() ? given->second : vendor.defaultValue;
    const KeywordChoice* found = findKeyword(vendor.values, value);
    // A value the option does not offer falls back to the default. If the default is not found
    // either, the option gets no mark.
    if (found == nullptr) found = findKeyword(vendor.values, vendor.defaultValue);
    if (found != nullptr) marks.emplace_back(vendor.key, found->choice);
  }
  return marks;
}

}  // namespace wqclient
