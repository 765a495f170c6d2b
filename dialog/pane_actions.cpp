// Dialog-level user actions.
#include "pane_actions.h"

#include "ruled_out.h"
#include "user_actions.h"

namespace wqdialog {

namespace {

std::vector<NSView*> paneViews(DialogSession& session) {
  std::vector<NSView*> views;
  for (const LoadedPane& pane : session.panes()) views.push_back(pane.view);
  return views;
}

// Whether the PPD offers `choice` for `key`, compared exactly as the panes compare it; a
// custom value ("Custom.100x200mm") counts when the option has a custom choice. False with the
// reason in *error.
bool offersChoice(ppd_file_t* ppd, const std::string& key, const std::string& choice,
                  std::string* error) {
  ppd_option_t* option = ppd != nullptr ? ppdFindOption(ppd, key.c_str()) : nullptr;
  if (option == nullptr || key != option->keyword) {
    *error = "the PPD has no option " + key;
    return false;
  }
  const bool custom = choice.rfind("Custom.", 0) == 0;
  std::string offered;
  for (int i = 0; i < option->num_choices; ++i) {
    const std::string name = option->choices[i].choice;
    if (name == choice || (custom && name == "Custom")) return true;
    offered += (offered.empty() ? "" : ", ") + name;
  }
  *error = key + " has no choice \"" + choice + "\" (offered: " + offered + ")";
  return false;
}

}  // namespace

bool setOption(DialogSession& session, const std::string& key, const std::string& choice,
               std::string* error) {
  BoundControl found = findBoundControl(paneViews(session), key);
  if (found.control == nullptr) {
    *error = found.hiddenOnly ? key + " is not shown for this printer (its control is hidden)"
                              : "no pane shows the option " + key;
    return false;
  }
  // The pane comes up before the user can click in it; showing it refreshes its controls, so
  // the control is looked up again in their new state.
  session.bringUp(found.root);
  std::vector<NSView*> only = {session.panes()[found.root].view};
  BoundControl current = findBoundControl(only, key);
  if (current.control == nullptr) {
    *error = key + " is no longer shown once its pane is up";
    return false;
  }
  if (ruledOut(current.control, choice)) {
    // Name what rules the pick out, as the panes' own rules find it.
    const auto* box = dynamic_cast<const NSButton*>(current.control);
    const std::vector<Cause> causes =
        box != nullptr ? causesOf(session, key, nullptr) : causesAgainst(session, key, choice);
    if (!causes.empty()) {
      *error = key + "=" + choice + " conflicts with " + describeCauses(session.ppd(), causes);
      return false;
    }
  }
  return pickChoice(current.control, key, choice, error);
}

bool ruledOut(const NSControl* control, const std::string& choice) {
  if (!control->isEnabled()) return true;
  const auto* popUp = dynamic_cast<const NSPopUpButton*>(control);
  if (popUp == nullptr) return false;
  wq::OwnedRef<CFStringRef> wanted(WQStringCreateWithUTF8(choice));
  const NSInteger index = wanted ? popUp->indexOfItemWithRepresentedObject(wanted.get()) : -1;
  return index >= 0 && !popUp->itemAtIndex(index)->isEnabled();
}

ChangeOutcome changeOption(DialogSession& session, const std::string& key,
                           const std::string& choice, std::string* message) {
  if (!offersChoice(session.ppd(), key, choice, message)) return ChangeOutcome::kRefused;
  if (session.reportChanged(key, choice) > 0) return ChangeOutcome::kReported;
  *message = "no pane lists " + key + ", so none was told; " + key + "=" + choice +
             " is marked in the PPD, and the panes' constraints follow the mark";
  return ChangeOutcome::kMarkedOnly;
}

}  // namespace wqdialog
