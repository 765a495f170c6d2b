// Conflict resolution for a pick: causes moved to allowed choices, then the pick.
#include "conflict_resolution.h"

#include <sstream>
#include <vector>

#include "host_events.h"
#include "outside_choice.h"
#include "pane_actions.h"
#include "platform/notifications.h"
#include "user_actions.h"

namespace wqdialog {

namespace {

// Rounds of moving causes before a pick is given up: each round may bring in new causes.
constexpr int kResolveRounds = 4;

// The option keywords a *cupsUIConstraints or *cupsUIResolver value names ("*Opt Choice ...").
std::vector<std::pair<std::string, std::string>> namedChoices(const char* value) {
  std::vector<std::pair<std::string, std::string>> pairs;
  std::istringstream words(value != nullptr ? value : "");
  std::string word;
  while (words >> word) {
    if (word.empty() || word[0] != '*') {
      if (!pairs.empty() && pairs.back().second.empty()) pairs.back().second = word;
      continue;
    }
    pairs.emplace_back(word.substr(1), std::string());
  }
  return pairs;
}

bool names(const std::vector<std::pair<std::string, std::string>>& pairs, const std::string& key) {
  for (const auto& [option, choice] : pairs)
    if (option == key) return true;
  return false;
}

// The choice a resolver of a constraint naming both `key` and `causeKey` gives `causeKey`.
std::string resolverChoice(ppd_file_t* ppd, const std::string& key, const std::string& causeKey) {
  // The constraints first: looking a resolver up restarts libcups's walk over the attributes.
  std::vector<std::string> constraintNames;
  for (ppd_attr_t* attr = ppdFindAttr(ppd, "cupsUIConstraints", nullptr); attr != nullptr;
       attr = ppdFindNextAttr(ppd, "cupsUIConstraints", nullptr)) {
    const auto constrained = namedChoices(attr->value);
    if (names(constrained, key) && names(constrained, causeKey))
      constraintNames.emplace_back(attr->spec);
  }
  for (const std::string& name : constraintNames) {
    ppd_attr_t* resolver = ppdFindAttr(ppd, "cupsUIResolver", name.c_str());
    if (resolver == nullptr) continue;
    for (const auto& [option, choice] : namedChoices(resolver->value))
      if (option == causeKey && !choice.empty()) return choice;
  }
  return {};
}

// The enabled choices of the cause's control, in item order; for a cause on no pane, every
// choice of its option.
std::vector<std::string> allowedChoices(DialogSession& session, const Cause& cause) {
  std::vector<std::string> choices;
  std::vector<NSView*> views;
  for (const LoadedPane& pane : session.panes()) views.push_back(pane.view);
  const BoundControl found = findBoundControl(views, cause.key);
  ppd_option_t* option = ppdFindOption(session.ppd(), cause.key.c_str());
  if (auto* popUp = dynamic_cast<NSPopUpButton*>(found.control)) {
    for (NSInteger i = 0; i < popUp->numberOfItems(); ++i)
      if (popUp->itemAtIndex(i)->isEnabled())
        choices.push_back(representedText(popUp->itemAtIndex(i)));
  } else if (option != nullptr) {
    for (int i = 0; i < option->num_choices; ++i) choices.push_back(option->choices[i].choice);
  }
  return choices;
}

}  // namespace

std::string resolvingChoice(DialogSession& session, const std::string& key, const Cause& cause) {
  ppd_file_t* ppd = session.ppd();
  if (ppd == nullptr) return {};
  const std::vector<std::string> allowed = allowedChoices(session, cause);
  const auto usable = [&](const std::string& candidate) {
    if (candidate.empty() || candidate == cause.choice) return false;
    for (const std::string& offered : allowed)
      if (offered == candidate) return true;
    return false;
  };
  if (std::string resolved = resolverChoice(ppd, key, cause.key); usable(resolved)) return resolved;
  if (ppd_option_t* option = ppdFindOption(ppd, cause.key.c_str());
      option != nullptr && usable(option->defchoice))
    return option->defchoice;
  for (const std::string& offered : allowed)
    if (usable(offered)) return offered;
  return {};
}

bool moveCause(DialogSession& session, const Cause& cause, const std::string& to,
               std::string* error) {
  if (cause.pane) {
    // A check box is picked as the user clicks it: on for its second choice.
    std::vector<NSView*> views;
    for (const LoadedPane& pane : session.panes()) views.push_back(pane.view);
    const BoundControl found = findBoundControl(views, cause.key);
    std::string pick = to;
    if (dynamic_cast<NSButton*>(found.control) != nullptr &&
        dynamic_cast<NSPopUpButton*>(found.control) == nullptr) {
      ppd_option_t* option = ppdFindOption(session.ppd(), cause.key.c_str());
      pick = option != nullptr && option->num_choices > 1 && to == option->choices[1].choice
                 ? "True"
                 : "False";
    }
    return setOption(session, cause.key, pick, error);
  }
  if (cause.key == "Duplex" && duplexModeOf(to) != 0) {
    setDuplexMode(session, duplexModeOf(to));
    return true;
  }
  if (cause.key == "PageSize" || cause.key == "PageRegion")
    return setDestinationPaper(session, to, error);
  ppdMarkOption(session.ppd(), cause.key.c_str(), to.c_str());
  session.post(kNSPrintInfoDidChangeNotification);
  return true;
}

bool setOptionResolving(DialogSession& session, const std::string& key, const std::string& choice,
                        std::vector<Move>* unshown, std::string* error) {
  for (int round = 0; round < kResolveRounds; ++round) {
    if (setOption(session, key, choice, error)) return true;
    // Only a pick that current choices rule out can be resolved.
    const std::vector<Cause> causes = answerPick(session, key, &choice).causes;
    if (causes.empty()) return false;
    for (const Cause& cause : causes) {
      if (isInstallableOption(session.ppd(), cause.key)) {
        *error += " (" + cause.text + " is what the printer has installed)";
        return false;
      }
      const std::string to = resolvingChoice(session, key, cause);
      std::string reason;
      if (to.empty()) {
        *error += " (nothing else can be chosen for " + cause.text + ")";
        return false;
      }
      if (!moveCause(session, cause, to, &reason)) {
        *error += " (moving " + cause.text + " was refused: " + reason + ")";
        return false;
      }
      if (!cause.pane) {
        const Cause pick{key, choice, choiceText(session, key, choice), std::nullopt};
        unshown->push_back(Move{cause.key, cause.choice, to, {pick}, true});
      }
    }
  }
  return setOption(session, key, choice, error);
}

}  // namespace wqdialog
