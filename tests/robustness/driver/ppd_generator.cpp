// Deterministic generator of random, valid PPDs with the panes' keywords.
#include "driver/ppd_generator.h"

#include <algorithm>
#include <map>

#include "testing/ppd_fixture.h"

namespace wq::testing {

namespace {

// Longest PPD main keyword or choice keyword libcups keeps whole.
constexpr size_t kMaxPpdName = 40;
// Constraint counts drawn now and then to cross the framework's 4096-record selection limit.
constexpr int kLargeConstraintMin = 4097;
// Added to the minimum as below(900), so a large count runs from 4097 to 4996.
constexpr int kLargeConstraintSpan = 900;
// Largest number of choices a generated option gets.
constexpr uint64_t kMaxChoices = 9;

// Choice keywords that look like what printers use, mixed with made-up ones.
const char* const kChoicePool[] = {"None",  "Auto",   "Plain",  "Thick",   "Tray1", "Tray2",
                                   "Left",  "Right",  "Top",    "Off",     "On",    "Upper",
                                   "Lower", "300dpi", "600dpi", "1200dpi", "Z",     "Half"};

// One option as drawn, before any text is written. The choices hold no duplicates and at least one
// entry, which later indexed picks rely on; defaultChoice may name something that is not among
// them.
struct Option {
  std::string keyword;
  std::vector<std::string> choices;
  std::string defaultChoice;
  bool boolean = false;
};

// A choice keyword: mostly from the pool, sometimes numbered, now and then of the longest
// length a PPD allows.
std::string randomChoiceKeyword(SeededRandom& random, size_t position) {
  // Of ten equally likely values, 0 to 5 take a pool word, 6 to 8 a numbered name and 9 a name of
  // full length.
  uint64_t kind = random.below(10);
  if (kind < 6) return kChoicePool[random.below(std::size(kChoicePool))];
  if (kind < 9) return "Choice" + std::to_string(position);
  // The position goes in front of the padding, so long names of one option stay distinct: position
  // 3 gives "Long3" followed by 35 x characters.
  std::string longName = "Long" + std::to_string(position);
  longName.resize(kMaxPpdName, 'x');
  return longName;
}

// Translation text of a choice: plain, with Latin-1 accented letters, or empty.
std::string randomChoiceText(SeededRandom& random, const std::string& keyword) {
  uint64_t kind = random.below(8);
  if (kind == 0) return "";
  // Raw Latin-1 bytes, not UTF-8. Each hex escape ends where it should because "t" is no hex
  // digit.
  if (kind == 1) return keyword + " \xE9t\xE9";
  return keyword + " text";
}

Option makeOption(SeededRandom& random, const PaneKeyword& known) {
  Option option;
  option.keyword = known.keyword;
  option.boolean = known.boolean;
  if (known.boolean) {
    // The order matters: "False" comes first, as PaneKeyword describes a Boolean option.
    option.choices = {"False", "True"};
    // A default a check box cannot show, now and then.
    option.defaultChoice = random.chance(1, 20) ? "Maybe" : option.choices[random.below(2)];
    return option;
  }
  // One to nine attempts, not a promised number of choices: a keyword drawn twice is dropped
  // below, so nine draws may leave six. The first draw is always kept, so the list is never empty.
  uint64_t count = 1 + random.below(kMaxChoices);
  for (uint64_t i = 0; i < count; ++i) {
    std::string keyword = randomChoiceKeyword(random, i);
    if (std::find(option.choices.begin(), option.choices.end(), keyword) == option.choices.end())
      option.choices.push_back(keyword);
  }
  // About one option in ten gets a default that none of its choices carries.
  option.defaultChoice = random.chance(1, 10) ? std::string("NotAChoice")
                                              : option.choices[random.below(option.choices.size())];
  return option;
}

// Writes one complete option block. Labels are drawn here and not in makeOption, so writing the
// text also advances the random sequence that the constraints are drawn from afterwards.
void appendOption(std::string& text, SeededRandom& random, const Option& option) {
  const char* ui = option.boolean ? "Boolean" : "PickOne";
  text += "*OpenUI *" + option.keyword + "/" + option.keyword + " label: " + ui + "\n";
  text += "*OrderDependency: 20 AnySetup *" + option.keyword + "\n";
  text += "*Default" + option.keyword + ": " + option.defaultChoice + "\n";
  for (const std::string& choice : option.choices) {
    std::string label = randomChoiceText(random, choice);
    // An empty label drops the slash too, giving a line such as *Jog Left: "% Left". The value is
    // only a PostScript comment, so choosing it sends no device command.
    text += "*" + option.keyword + " " + choice + (label.empty() ? "" : "/" + label) + ": \"% " +
            choice + "\"\n";
  }
  text += "*CloseUI: *" + option.keyword + "\n";
}

// Fixed text that draws nothing from the random sequence. These options never enter the option
// list, so no generated constraint names them.
void appendPageSize(std::string& text) {
  text +=
      "*OpenUI *PageSize/Page Size: PickOne\n"
      "*OrderDependency: 10 AnySetup *PageSize\n"
      "*DefaultPageSize: A4\n"
      "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
      "*PageSize Letter/Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
      "*CloseUI: *PageSize\n"
      "*OpenUI *PageRegion: PickOne\n"
      "*OrderDependency: 10 AnySetup *PageRegion\n"
      "*DefaultPageRegion: A4\n"
      "*PageRegion A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
      "*PageRegion Letter/Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
      "*CloseUI: *PageRegion\n"
      "*DefaultImageableArea: A4\n"
      "*ImageableArea A4: \"12 12 583 830\"\n"
      "*ImageableArea Letter: \"12 12 600 780\"\n"
      "*DefaultPaperDimension: A4\n"
      "*PaperDimension A4: \"595 842\"\n"
      "*PaperDimension Letter: \"612 792\"\n";
}

// An option end of a constraint: keyword and choice (possibly empty, possibly not a choice).
struct ConstraintEnd {
  std::string option;
  std::string choice;
};

// Needs a non-empty options list, since it indexes into it even when below(0) answers 0;
// generatePpd checks this before calling.
ConstraintEnd randomConstraintEnd(SeededRandom& random, const std::vector<Option>& options,
                                  const std::vector<std::string>& absent) {
  ConstraintEnd end;
  // About one end in twelve names a keyword the PPD does not define. With no absent keywords the
  // test stops early and uses up no draw.
  if (!absent.empty() && random.chance(1, 12)) {
    end.option = absent[random.below(absent.size())];
    end.choice = random.chance(1, 2) ? "Any" : "";
    return end;
  }
  const Option& option = options[random.below(options.size())];
  end.option = option.keyword;
  // Out of twelve values, 0 and 1 leave the choice empty, 2 names a choice that does not exist,
  // and the other nine take a real one.
  uint64_t kind = random.below(12);
  if (kind < 2) {
    end.choice = "";
  } else if (kind < 3) {
    end.choice = "NotThere";
  } else {
    end.choice = option.choices[random.below(option.choices.size())];
  }
  return end;
}

// An empty choice leaves out its separating space as well: Jog without a choice against OutputBin
// Upper becomes "*UIConstraints: *Jog *OutputBin Upper".
std::string constraintLine(const ConstraintEnd& first, const ConstraintEnd& second) {
  std::string line = "*UIConstraints: *" + first.option;
  if (!first.choice.empty()) line += " " + first.choice;
  line += " *" + second.option;
  if (!second.choice.empty()) line += " " + second.choice;
  return line + "\n";
}

// One PPD in forty gets a large count; the others get 0 to 39, so a PPD without constraints is
// possible.
int randomConstraintCount(SeededRandom& random) {
  if (random.chance(1, 40)) {
    return kLargeConstraintMin + static_cast<int>(random.below(kLargeConstraintSpan));
  }
  return static_cast<int>(random.below(40));
}

}  // namespace

uint64_t SeededRandom::next() {
  // The state only moves by a fixed step with unsigned wraparound, and the mixing works on a copy,
  // so a seed of 0 works like any other.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// Built once, on the first call. generatePpd draws in this order, so adding, removing or moving an
// entry changes the PPD that a given seed produces.
const std::vector<PaneKeyword>& paneKeywords() {
  static const std::vector<PaneKeyword> keywords = {
      {"QVCollate", PaneId::kSetup, true},
      {"MediaType", PaneId::kSetup, false},
      {"ZRWaitMode", PaneId::kSetup, false},
      {"ZRFrontCover", PaneId::kSetup, false},
      {"ZRBackCover", PaneId::kSetup, false},
      {"ZRFrontTray", PaneId::kSetup, false},
      {"ZRBackTray", PaneId::kSetup, false},
      {"ZRPIFrontTray", PaneId::kSetup, false},
      {"ZRPIBackTray", PaneId::kSetup, false},
      {"ZRTandem", PaneId::kSetup, false},
      {"Jog", PaneId::kFinishing, false},
      {"ZRStapleLocation", PaneId::kFinishing, false},
      {"ZRPunchSet", PaneId::kFinishing, false},
      {"ZRPunchHoles", PaneId::kFinishing, false},
      {"ZRFoldType", PaneId::kFinishing, false},
      {"OutputBin", PaneId::kFinishing, false},
      {"OutputFaceup", PaneId::kFinishing, false},
      {"ZRBooklet", PaneId::kImageLayout, false},
      {"ZRImageShift", PaneId::kImageLayout, true},
      {"Resolution", PaneId::kImageLayout, false},
      {"ZRSmoothing", PaneId::kImageLayout, false},
      {"ZRTonerSave", PaneId::kImageLayout, false},
      {"ZRPrintPosition", PaneId::kImageLayout, false},
  };
  return keywords;
}

// Everything comes from one generator in a fixed order: options, Duplex, labels, then constraints.
// An extra draw anywhere changes all that follows for the same seed.
GeneratedPpd generatePpd(uint64_t seed, const PpdGeneratorParams& params) {
  SeededRandom random(seed);
  GeneratedPpd result;
  std::vector<Option> options;
  std::vector<std::string> absent;
  for (const PaneKeyword& known : paneKeywords()) {
    // With allKeywords set the chance is not drawn, so one seed gives unrelated options with and
    // without the flag.
    if (params.allKeywords || random.chance(2, 3)) {
      options.push_back(makeOption(random, known));
      result.presentKeywords.push_back(known.keyword);
    } else {
      absent.push_back(known.keyword);
    }
  }
  // Duplex can take part in constraints but is not a pane keyword, so it is listed neither as
  // present nor as absent.
  bool withDuplex = random.chance(1, 2);
  if (withDuplex) {
    Option duplex;
    duplex.keyword = "Duplex";
    duplex.choices = {"None", "DuplexNoTumble", "DuplexTumble"};
    duplex.defaultChoice = "None";
    options.push_back(duplex);
  }

  result.text = ppdHeader();
  appendPageSize(result.text);
  result.text += "*OpenGroup: General/General\n";
  for (const Option& option : options) appendOption(result.text, random, option);
  result.text += "*CloseGroup: General\n";

  // Without any option there is nothing for a constraint to name, so none is written and the
  // reported count stays 0.
  if (!options.empty()) {
    int count =
        params.constraintCount >= 0 ? params.constraintCount : randomConstraintCount(random);
    int written = 0;
    while (written < count) {
      ConstraintEnd first = randomConstraintEnd(random, options, absent);
      // One time in ten the second end is the first option again with no choice, as in "*Jog Left
      // *Jog".
      ConstraintEnd second = random.chance(1, 10) ? ConstraintEnd{first.option, ""}
                                                  : randomConstraintEnd(random, options, absent);
      // Only the option is replaced; the choice stays, so it may be a word this option does not
      // offer.
      if (random.chance(1, 10)) second.option = first.option;  // a self-constraint
      result.text += constraintLine(first, second);
      ++written;
      // The reversed line counts as well, so the limit is tested again first; otherwise a count of
      // 5 could end with 6 lines.
      if (written < count && random.chance(1, 5)) {  // the other direction too
        result.text += constraintLine(second, first);
        ++written;
      }
    }
    result.constraintCount = written;
  }
  return result;
}

}  // namespace wq::testing
