// The explanation of a control or choice.
#include "explain_text.h"

#include "pane_actions.h"
#include "ruled_out.h"
#include "user_actions.h"

namespace wqhost {

using wqdialog::BoundControl;
using wqdialog::Cause;

bool explainChoice(wqdialog::DialogSession& session, const std::string& key,
                   const std::string* choice, std::string* line, std::string* error) {
  std::vector<NSView*> views;
  for (const wqdialog::LoadedPane& pane : session.panes()) views.push_back(pane.view);
  BoundControl found = wqdialog::findBoundControl(views, key);
  if (found.control == nullptr) {
    *error = found.hiddenOnly ? key + " is not shown for this printer (its control is hidden)"
                              : "no pane shows the option " + key;
    return false;
  }
  // The user turns to the control's pane to look at it, which refreshes the pane.
  session.bringUp(found.root);
  found = wqdialog::findBoundControl({session.panes()[found.root].view}, key);
  if (found.control == nullptr) {
    *error = key + " is no longer shown once its pane is up";
    return false;
  }
  auto* popUp = dynamic_cast<NSPopUpButton*>(found.control);
  std::string subject = key;
  std::vector<Cause> causes;
  if (choice != nullptr) {
    subject += "=" + *choice;
    wq::OwnedRef<CFStringRef> wanted(WQStringCreateWithUTF8(*choice));
    if (popUp != nullptr && (!wanted || popUp->indexOfItemWithRepresentedObject(wanted) < 0)) {
      *error = key + " has no choice \"" + *choice + "\"";
      return false;
    }
    // A check box has no items of its own: it is ruled out as a whole.
    causes = popUp != nullptr ? wqdialog::causesAgainst(session, key, *choice)
                              : wqdialog::causesOf(session, key, nullptr);
  } else {
    causes = wqdialog::causesOf(session, key, nullptr);
  }
  if (!causes.empty()) {
    *line = subject + " is ruled out by " + wqdialog::describeCauses(session.ppd(), causes);
  } else if (popUp != nullptr && popUp->numberOfItems() == 1 && !popUp->isEnabled()) {
    *line =
        key + " offers only one choice (" + wqdialog::representedText(popUp->itemAtIndex(0)) + ")";
  } else if (wqdialog::ruledOut(found.control, choice != nullptr ? *choice : std::string())) {
    *line = subject + " is disabled, but no current choice rules it out";
  } else {
    *line = "nothing rules out " + subject;
  }
  return true;
}

}  // namespace wqhost
