// The dialog's own sheet choices in the print settings, and the constraints on the duplex mode
// and the paper.
#include "sheet_choices.h"

#include <cstring>

#include "platform/owned_ref.h"
#include "user_actions.h"

namespace wqdialog {

namespace {

// Reads and stores the dialog's sheet choices, reads the duplex mode and the paper, and works out
// which current choices conflict with a wanted one. A fixed table of options drives the first
// part: reading and storing both look the key up there, check the value against its choices and
// take the first choice as the default. The conflict search walks the PPD's constraints and takes
// each current choice from where it is held, the print settings for duplex and paper, otherwise
// the PPD's marks.
constexpr const char* kDuplexKeyword = "Duplex";
constexpr const char* kPageSizeKeyword = "PageSize";
constexpr const char* kPageRegionKeyword = "PageRegion";
// A constraint without a choice names every choice of its option but these.
constexpr const char* kOffChoices[] = {"None", "Off", "False"};

bool isOffChoice(const char* choice) {
  for (const char* off : kOffChoices)
    if (std::strcmp(choice, off) == 0) return true;
  return false;
}

// Whether a constraint's choice (`wanted`, empty: any but off) names `choice`.
bool namesChoice(const char* wanted, const std::string& choice) {
  // With `wanted` empty, "Corner" matches but "None" does not, nor does an empty choice, which
  // means that nothing is selected. With `wanted` "Film" only "Film" matches, in that exact case.
  return wanted[0] == '\0' ? !choice.empty() && !isOffChoice(choice.c_str()) : choice == wanted;
}

// The two keywords stand for one paper: both read the destination paper as their current choice,
// and neither counts as a cause against the other.
bool isPaperKeyword(const std::string& key) {
  return key == kPageSizeKeyword || key == kPageRegionKeyword;
}

// The current choice of `key`: the print settings' for the duplex mode and the paper, else the
// PPD's mark; empty when there is none.
std::string currentChoice(const DialogSession& session, const std::string& key) {
  if (key == kDuplexKeyword) return duplexChoiceFor(duplexModeOf(session.settings()));
  if (isPaperKeyword(key)) return destinationPaper(session);
  ppd_choice_t* marked = ppdFindMarkedChoice(session.ppd(), key.c_str());
  return marked != nullptr ? marked->choice : "";
}

}  // namespace

// Built on first use and constant from then on, so the pointers findSheetOption gives out stay
// valid. Moving another choice to the front of a row changes the default, and with it the meaning
// of an absent entry.
const std::vector<SheetOption>& sheetOptions() {
  static const std::vector<SheetOption> options = {
      {"number-up",
       "Pages per Sheet",
       {{"1", "1"}, {"2", "2"}, {"4", "4"}, {"6", "6"}, {"9", "9"}, {"16", "16"}}},
      {"number-up-layout",
       "Layout Direction",
       {{"lrtb", "Left to Right, Top to Bottom"},
        {"lrbt", "Left to Right, Bottom to Top"},
        {"rltb", "Right to Left, Top to Bottom"},
        {"rlbt", "Right to Left, Bottom to Top"},
        {"tblr", "Top to Bottom, Left to Right"},
        {"tbrl", "Top to Bottom, Right to Left"},
        {"btlr", "Bottom to Top, Left to Right"},
        {"btrl", "Bottom to Top, Right to Left"}}},
      {"page-border",
       "Border",
       {{"none", "None"},
        {"single", "Single Line"},
        {"single-thick", "Single Thick Line"},
        {"double", "Double Line"},
        {"double-thick", "Double Thick Line"}}},
      {"orientation-requested",
       "Orientation",
       {{"3", "Portrait"},
        {"4", "Landscape"},
        {"5", "Reverse Landscape"},
        {"6", "Reverse Portrait"}}},
      {"fit-to-page", "Scale to Fit", {{"false", "Off"}, {"true", "On"}}},
      {"page-set",
       "Pages to Print",
       {{"all", "All Pages"}, {"odd", "Odd Pages Only"}, {"even", "Even Pages Only"}}},
  };
  return options;
}

const SheetOption* findSheetOption(const std::string& key) {
  for (const SheetOption& option : sheetOptions())
    if (key == option.key) return &option;
  return nullptr;
}

// A stored value counts only when it is a string from the option's row. A number, or "most" for
// page-set, falls through to the first choice as a missing entry does; an unknown key gives an
// empty string.
std::string sheetChoice(PMPrintSettings settings, const std::string& key) {
  const SheetOption* option = findSheetOption(key);
  if (option == nullptr) return {};
  wq::OwnedRef<CFStringRef> name(WQStringCreateWithUTF8(key));
  CFTypeRef value = nullptr;
  if (PMPrintSettingsGetValue(settings, name, &value) == kPMNoError && value != nullptr &&
      CFGetTypeID(value) == CFStringGetTypeID()) {
    const std::string stored = WQStringToUTF8(static_cast<CFStringRef>(value));
    for (const SheetChoice& choice : option->choices)
      if (stored == choice.value) return stored;
  }
  return option->choices.front().value;
}

bool setSheetChoice(PMPrintSettings settings, const std::string& key, const std::string& value,
                    std::string* error) {
  const SheetOption* option = findSheetOption(key);
  if (option == nullptr) {
    *error = "\"" + key + "\" is not a choice of the dialog";
    return false;
  }
  const SheetChoice* found = nullptr;
  for (const SheetChoice& choice : option->choices)
    if (value == choice.value) found = &choice;
  if (found == nullptr) {
    std::string values;
    for (const SheetChoice& choice : option->choices)
      values += (values.empty() ? "" : ", ") + std::string(choice.value);
    *error = key + " takes " + values + ", not \"" + value + "\"";
    return false;
  }
  wq::OwnedRef<CFStringRef> name(WQStringCreateWithUTF8(key));
  // The default is kept as absence: storing "4" and then "1" leaves no number-up entry behind.
  if (found == &option->choices.front()) {
    CFDictionaryRemoveValue(WQPrintSettingsGetDictionary(settings), name);
    return true;
  }
  wq::OwnedRef<CFStringRef> text(WQStringCreateWithUTF8(value));
  PMPrintSettingsSetValue(settings, name, text, false);
  return true;
}

// The mode starts at 1 and changes only if a number is stored; a number outside 1 to 3, such as 7,
// reads as 1 again.
int duplexModeOf(PMPrintSettings settings) {
  CFTypeRef value = nullptr;
  SInt32 mode = 1;
  if (PMPrintSettingsGetValue(settings, CFSTR(kPMDuplexingKey), &value) == kPMNoError &&
      value != nullptr && CFGetTypeID(value) == CFNumberGetTypeID())
    CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt32Type, &mode);
  return mode >= 1 && mode <= 3 ? mode : 1;
}

std::string duplexChoiceFor(int mode) {
  switch (mode) {
    case 2:
      return "DuplexNoTumble";
    case 3:
      return "DuplexTumble";
    default:
      return "None";
  }
}

// Looks in three places in turn: the paper name in the settings, returned as stored, then the
// PPD's marked PageSize, then the option's default choice.
std::string destinationPaper(const DialogSession& session) {
  CFTypeRef value = nullptr;
  if (PMPrintSettingsGetValue(session.settings(), CFSTR(kPMDestinationPaperNameKey), &value) ==
          kPMNoError &&
      value != nullptr && CFGetTypeID(value) == CFStringGetTypeID())
    return WQStringToUTF8(static_cast<CFStringRef>(value));
  ppd_file_t* ppd = session.ppd();
  if (ppd == nullptr) return {};
  if (ppd_choice_t* marked = ppdFindMarkedChoice(ppd, kPageSizeKeyword)) return marked->choice;
  if (ppd_option_t* option = ppdFindOption(ppd, kPageSizeKeyword)) return option->defchoice;
  return {};
}

// Tries each constraint from both sides: when one side names `key` and `choice`, add() records the
// other side's option if its current choice matches. For "*MediaType Film *Duplex DuplexNoTumble",
// asking about DuplexNoTumble gives a MediaType cause while Film is marked, and none while Plain
// is.
std::vector<Cause> constraintCausesAgainst(DialogSession& session, const std::string& key,
                                           const std::string& choice) {
  std::vector<Cause> causes;
  ppd_file_t* ppd = session.ppd();
  if (ppd == nullptr) return causes;
  std::vector<NSView*> views;
  for (const LoadedPane& pane : session.panes()) views.push_back(pane.view);
  const auto add = [&](const char* otherKey, const char* otherChoice) {
    // An option is no cause against itself, since picking the new choice replaces its current one;
    // the paper's two keywords count as one option here.
    if (key == otherKey || (isPaperKeyword(key) && isPaperKeyword(otherKey))) return;
    const std::string current = currentChoice(session, otherKey);
    if (!namesChoice(otherChoice, current)) return;
    Cause cause{otherKey, current, choiceText(session, otherKey, current), std::nullopt};
    const BoundControl shown = findBoundControl(views, otherKey);
    if (shown.control != nullptr) cause.pane = session.panes()[shown.root].title;
    // A constraint written both ways round would add its cause twice. Comparing keys is enough, as
    // an option has one current choice.
    for (const Cause& known : causes)
      if (known.key == cause.key) return;
    causes.push_back(std::move(cause));
  };
  // A PPD says most constraints both ways round; one said once holds both ways all the same.
  for (int i = 0; i < ppd->num_consts; ++i) {
    const ppd_const_t& rule = ppd->consts[i];
    if (key == rule.option1 && namesChoice(rule.choice1, choice)) add(rule.option2, rule.choice2);
    if (key == rule.option2 && namesChoice(rule.choice2, choice)) add(rule.option1, rule.choice1);
  }
  return causes;
}

}  // namespace wqdialog
