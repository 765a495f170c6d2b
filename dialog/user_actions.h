// The user's actions on the panes' controls: finding the control bound to a PPD keyword and
// picking a choice in it as a click would, refusing what a user could not do on screen.
#pragma once

#include <string>
#include <vector>

#include "platform/toolkit.h"

namespace wqdialog {

// Where a keyword's control was looked for.
struct BoundControl {
  NSControl* control = nullptr;  // the shown pop-up or check box bound to the key, or null
  size_t root = 0;               // index of the view tree it lies in
  bool hiddenOnly = false;       // a control is bound to the key, but none is shown
};

// Looks in each view tree, in order, for a pop-up or check box whose "ppdKey" attribute is
// `key` and that is shown (neither it nor a view above it hidden).
BoundControl findBoundControl(const std::vector<NSView*>& roots, const std::string& key);

// Picks `choice` in `control` and sends its action, as a click does: a pop-up selects the item
// whose represented object is the choice; a check box turns on for "True" and off for "False".
// Refuses, with a reason in *error and the control untouched, a disabled control, a choice the
// control does not offer, a disabled item, or a control that sends no action.
bool pickChoice(NSControl* control, const std::string& key, const std::string& choice,
                std::string* error);

// Whether `control` has `choice` to offer at all (a pop-up item carrying it; True or False for a
// check box), enabled or not. False with the reason in *error, as pickChoice gives it.
bool offersChoice(const NSControl* control, const std::string& key, const std::string& choice,
                  std::string* error);

// The represented object of a pop-up item as text: a string as it is, another object by its
// description, none as empty.
std::string representedText(const NSMenuItem* item);

}  // namespace wqdialog
