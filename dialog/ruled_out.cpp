// The causes of a ruled-out control or item, asked of the pane that shows it.
#include "ruled_out.h"

#include <algorithm>
#include <cstring>

#include "control_labels.h"
#include "platform/owned_ref.h"
#include "user_actions.h"

namespace wqdialog {

namespace {

// The options whose current choice comes from the print settings or the page format rather
// than from a pane.
constexpr const char* kDuplexKeyword = "Duplex";
// Both keywords select the page size in a PPD, so a cause on either one reads as the paper.
constexpr const char* kPaperKeywords[] = {"PageSize", "PageRegion"};
constexpr const char* kInstallableGroup = "InstallableOptions";

// The pane whose shown control is bound to `key`; none when no pane shows it.
std::optional<size_t> paneShowing(const DialogSession& session, const std::string& key) {
  // The views go in pane order, so the root index that findBoundControl gives back also indexes
  // session.panes().
  std::vector<NSView*> views;
  for (const LoadedPane& pane : session.panes()) views.push_back(pane.view);
  const BoundControl found = findBoundControl(views, key);
  if (found.control == nullptr) return std::nullopt;
  return found.root;
}

// The caller owns the returned string, which is why causesOf holds it in an OwnedRef.
CFStringRef copyString(const std::string& text) {
  return WQStringCreateWithUTF8(text);
}

// The "key"/"choice" pairs of the pane's answer.
std::vector<std::pair<std::string, std::string>> answerOf(CFDictionaryRef question) {
  std::vector<std::pair<std::string, std::string>> pairs;
  CFTypeRef result = CFDictionaryGetValue(question, CFSTR(kWQCausesResult));
  // The pane writes its answer into the question dictionary itself; a missing value or one that is
  // no array counts as no causes.
  if (result == nullptr || CFGetTypeID(result) != CFArrayGetTypeID()) return pairs;
  auto causes = static_cast<CFArrayRef>(result);
  for (CFIndex i = 0; i < CFArrayGetCount(causes); ++i) {
    CFTypeRef entry = CFArrayGetValueAtIndex(causes, i);
    // A malformed entry is skipped alone, and the entries after it still count.
    if (entry == nullptr || CFGetTypeID(entry) != CFDictionaryGetTypeID()) continue;
    auto cause = static_cast<CFDictionaryRef>(entry);
    CFTypeRef key = CFDictionaryGetValue(cause, CFSTR(kWQCausesKey));
    CFTypeRef choice = CFDictionaryGetValue(cause, CFSTR(kWQCausesChoice));
    if (key == nullptr || choice == nullptr || CFGetTypeID(key) != CFStringGetTypeID() ||
        CFGetTypeID(choice) != CFStringGetTypeID())
      continue;
    pairs.emplace_back(WQStringToUTF8(static_cast<CFStringRef>(key)),
                       WQStringToUTF8(static_cast<CFStringRef>(choice)));
  }
  return pairs;
}

}  // namespace

// Builds a dictionary with the key, and the choice when there is one, hands it to the pane through
// the selector and reads the causes back from that same dictionary. Each cause then gets the title
// of the pane that shows its option, which may be another pane than the one asked.
std::vector<Cause> causesOf(DialogSession& session, const std::string& key,
                            const std::string* choice) {
  std::vector<Cause> causes;
  const std::optional<size_t> pane = paneShowing(session, key);
  if (!pane) return causes;
  PDEPanel* panel = session.panes()[*pane].panel.get();
  // Answering is optional: a pane without the selector yields no causes.
  if (!panel->respondsToSelector(kWQConstraintCausesSelector)) return causes;
  wq::OwnedRef<CFMutableDictionaryRef> question(CFDictionaryCreateMutable(
      kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  wq::OwnedRef<CFStringRef> keyString(copyString(key));
  if (!question || !keyString) return causes;
  CFDictionarySetValue(question.get(), CFSTR(kWQCausesKey), keyString.get());
  // Leaving the choice out is what asks about the whole control instead of one item.
  if (choice != nullptr) {
    wq::OwnedRef<CFStringRef> choiceString(copyString(*choice));
    if (!choiceString) return causes;
    CFDictionarySetValue(question.get(), CFSTR(kWQCausesChoice), choiceString.get());
  }
  panel->performSelector(kWQConstraintCausesSelector, question.get());
  for (auto& [causeKey, causeChoice] : answerOf(question.get())) {
    Cause cause;
    cause.text = choiceText(session, causeKey, causeChoice);
    if (const std::optional<size_t> shownOn = paneShowing(session, causeKey))
      cause.pane = session.panes()[*shownOn].title;
    // The strings are moved only now, since choiceText and paneShowing above still read them.
    cause.key = std::move(causeKey);
    cause.choice = std::move(causeChoice);
    causes.push_back(std::move(cause));
  }
  return causes;
}

// Asks the pane twice, first about the control and then about the item, and drops an item's cause
// when one equal in key, choice, text and pane is already listed.
std::vector<Cause> causesAgainst(DialogSession& session, const std::string& key,
                                 const std::string& choice) {
  std::vector<Cause> causes = causesOf(session, key, nullptr);
  for (Cause& cause : causesOf(session, key, &choice)) {
    if (std::find(causes.begin(), causes.end(), cause) == causes.end())
      causes.push_back(std::move(cause));
  }
  return causes;
}

// With a PPD that titles Film "Transparency", "Film" gives "Transparency", while "film" comes back
// as it is. An unknown option or choice and an empty text give the keyword too.
std::string choiceTitle(ppd_file_t* ppd, const std::string& key, const std::string& choice) {
  ppd_option_t* option = ppd != nullptr ? ppdFindOption(ppd, key.c_str()) : nullptr;
  ppd_choice_t* found = option != nullptr ? ppdFindChoice(option, choice.c_str()) : nullptr;
  // libcups matches choices ignoring case; the panes do not.
  if (found == nullptr || choice != found->choice || found->text[0] == '\0') return choice;
  return found->text;
}

std::string choiceText(ppd_file_t* ppd, const std::string& key, const std::string& choice) {
  ppd_option_t* option = ppd != nullptr ? ppdFindOption(ppd, key.c_str()) : nullptr;
  const std::string optionText =
      option != nullptr && option->text[0] != '\0' ? std::string(option->text) : key;
  return optionText + ": " + choiceTitle(ppd, key, choice);
}

std::string choiceText(const DialogSession& session, const std::string& key,
                       const std::string& choice) {
  // The pane's label comes before the PPD's text: where the PPD says "Paper Type" and the pane
  // "Media Type", the result starts with "Media Type: ".
  const std::string name = controlName(session, key);
  if (name.empty()) return choiceText(session.ppd(), key, choice);
  return name + ": " + choiceTitle(session.ppd(), key, choice);
}

// Matches the keyword with its exact case, and looks at the group's own options without going into
// subgroups.
bool isInstallableOption(ppd_file_t* ppd, const std::string& key) {
  if (ppd == nullptr) return false;
  for (int g = 0; g < ppd->num_groups; ++g) {
    const ppd_group_t& group = ppd->groups[g];
    if (std::strcmp(group.name, kInstallableGroup) != 0) continue;
    for (int o = 0; o < group.num_options; ++o)
      if (key == group.options[o].keyword) return true;
  }
  return false;
}

// The order matters: a pane title set by causesOf wins, so the fixed phrases serve only causes
// without a pane.
std::string causePlace(ppd_file_t* ppd, const Cause& cause) {
  if (cause.pane) return *cause.pane;
  if (cause.key == kDuplexKeyword) return "duplex setting";
  for (const char* paper : kPaperKeywords)
    if (cause.key == paper) return "paper size";
  if (isInstallableOption(ppd, cause.key)) return "installed option";
  return "on no pane";
}

std::string describeCauses(ppd_file_t* ppd, const std::vector<Cause>& causes, bool places) {
  std::string text;
  for (const Cause& cause : causes) {
    // The separator goes before each text but the first, so an empty list gives an empty string.
    if (!text.empty()) text += ", ";
    text += cause.text;
    if (places) text += " (" + causePlace(ppd, cause) + ")";
  }
  return text;
}

}  // namespace wqdialog
