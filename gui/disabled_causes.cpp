// Disabled controls and items explained from the PPD's UIConstraints and the shown choices.
#include "disabled_causes.h"

#include <cups/ppd.h>
#include <strings.h>

#include <algorithm>
#include <vector>

#include "control_labels.h"
#include "user_actions.h"
#include "view_walk.h"

namespace wqgui {

namespace {

constexpr const char* kNoNamedCause = "Not available with the current choices";

// A choice libcups treats as "not chosen" when a constraint names only the option.
bool isOffChoice(const std::string& choice) {
  for (const char* off : {"None", "False", "Off"})
    if (strcasecmp(choice.c_str(), off) == 0) return true;
  return choice.empty();
}

// What the panes show for `key` now: its control, choice keyword and shown title.
struct ShownChoice {
  NSControl* control = nullptr;
  size_t pane = 0;
  std::string choice;
  std::string title;
};

ShownChoice shownChoice(wqdialog::DialogSession& session, const std::string& key) {
  std::vector<NSView*> roots;
  for (const wqdialog::LoadedPane& pane : session.panes()) roots.push_back(pane.view);
  const wqdialog::BoundControl bound = wqdialog::findBoundControl(roots, key);
  ShownChoice shown;
  if (bound.control == nullptr) return shown;
  shown.control = bound.control;
  shown.pane = bound.root;
  if (auto* popUp = dynamic_cast<NSPopUpButton*>(bound.control)) {
    shown.choice = wqdialog::representedText(popUp->selectedItem());
    if (CFStringRef title = popUp->titleOfSelectedItem()) shown.title = WQStringToUTF8(title);
  } else if (auto* box = dynamic_cast<NSButton*>(bound.control)) {
    shown.choice = box->state() == 1 ? "True" : "False";
    shown.title = box->state() == 1 ? "On" : "Off";
  }
  return shown;
}

// "Media Type: Transparency (Setup)" for the control that shows `key`.
std::string causeText(wqdialog::DialogSession& session, const std::string& key,
                      const ShownChoice& shown) {
  const wqdialog::LoadedPane& pane = session.panes()[shown.pane];
  std::string name;
  if (dynamic_cast<NSButton*>(shown.control) != nullptr)
    name = WQStringToUTF8(static_cast<NSButton*>(shown.control)->title());
  else
    name = labelName(labelOf(pane.view, shown.control));
  if (name.empty()) name = key;
  return name + ": " + shown.title + " (" + pane.title + ")";
}

}  // namespace

std::string disabledCause(wqdialog::DialogSession& session, const NSControl* control,
                          const NSMenuItem* item) {
  ppd_file_t* ppd = session.ppd();
  const std::string key = wqdialog::ppdKeyOf(control);
  if (ppd == nullptr || key.empty()) return kNoNamedCause;
  const std::string choice = wqdialog::representedText(item);
  std::vector<std::string> causes;
  for (int i = 0; i < ppd->num_consts; ++i) {
    const ppd_const_t& rule = ppd->consts[i];
    // Either side of a constraint may be ours; the other side is the candidate cause.
    for (int side = 0; side < 2; ++side) {
      const char* ownOption = side == 0 ? rule.option1 : rule.option2;
      const char* ownChoice = side == 0 ? rule.choice1 : rule.choice2;
      const char* otherOption = side == 0 ? rule.option2 : rule.option1;
      const char* otherChoice = side == 0 ? rule.choice2 : rule.choice1;
      if (key != ownOption || key == otherOption) continue;
      if (item != nullptr && ownChoice[0] != '\0' && choice != ownChoice) continue;
      const ShownChoice shown = shownChoice(session, otherOption);
      if (shown.control == nullptr) continue;
      const bool active =
          otherChoice[0] != '\0' ? shown.choice == otherChoice : !isOffChoice(shown.choice);
      if (!active) continue;
      const std::string text = causeText(session, otherOption, shown);
      if (std::find(causes.begin(), causes.end(), text) == causes.end()) causes.push_back(text);
    }
  }
  if (causes.empty()) return kNoNamedCause;
  std::string out = "Ruled out by ";
  for (size_t i = 0; i < causes.size(); ++i) out += (i > 0 ? "; " : "") + causes[i];
  return out;
}

}  // namespace wqgui
