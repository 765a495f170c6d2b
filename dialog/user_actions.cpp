// User actions on pop-ups and check boxes.
#include "user_actions.h"

#include <strings.h>

#include "platform/owned_ref.h"
#include "view_walk.h"

namespace wqdialog {

namespace {

// Check-box choices, as the PPD spells a boolean option's choices.
constexpr const char* kOnChoice = "True";
constexpr const char* kOffChoice = "False";

// Disabled items are listed too, because the list tells what the pop-up offers at all. Items
// without represented text are skipped and leave no stray comma, so the three test items give
// "Plain, Glossy, Film".
std::string offeredChoices(const NSPopUpButton* popUp) {
  std::string list;
  for (NSInteger i = 0; i < popUp->numberOfItems(); ++i) {
    const std::string text = representedText(popUp->itemAtIndex(i));
    if (text.empty()) continue;
    if (!list.empty()) list += ", ";
    list += text;
  }
  return list.empty() ? "none" : list;
}

bool pickInPopUp(NSPopUpButton* popUp, const std::string& key, const std::string& choice,
                 std::string* error) {
  // The OwnedRef holds the created string, so no return path here has to release it by hand. If no
  // string could be made, the index becomes -1 and the choice is refused like an unknown one.
  wq::OwnedRef<CFStringRef> wanted(WQStringCreateWithUTF8(choice));
  const NSInteger index = wanted != nullptr ? popUp->indexOfItemWithRepresentedObject(wanted) : -1;
  if (index < 0) {
    *error = key + " has no choice \"" + choice + "\" (offered: " + offeredChoices(popUp) + ")";
    return false;
  }
  // Tested before the selection moves; after selectItemAtIndex a refusal would have to put the old
  // item back.
  if (!popUp->itemAtIndex(index)->isEnabled()) {
    *error = key + "=" + choice + " is disabled: it conflicts with a current choice";
    return false;
  }
  popUp->selectItemAtIndex(index);
  return true;
}

bool pickInCheckBox(NSButton* box, const std::string& key, const std::string& choice,
                    std::string* error) {
  // Letter case is ignored, so "true" turns the box on just as "True" does. Any other word, such
  // as "Yes" or an empty choice, ends in the error branch before setState is reached.
  if (strcasecmp(choice.c_str(), kOnChoice) == 0) {
    box->setState(1);
  } else if (strcasecmp(choice.c_str(), kOffChoice) == 0) {
    box->setState(0);
  } else {
    *error = key + " is a check box: its choices are True and False, not \"" + choice + "\"";
    return false;
  }
  return true;
}

}  // namespace

bool offersChoice(const NSControl* control, const std::string& key, const std::string& choice,
                  std::string* error) {
  // Whatever is not a pop-up is judged as a check box below, so callers must pass one of these two
  // kinds, as findBoundControl returns them.
  if (const auto* popUp = dynamic_cast<const NSPopUpButton*>(control)) {
    wq::OwnedRef<CFStringRef> wanted(WQStringCreateWithUTF8(choice));
    if (wanted && popUp->indexOfItemWithRepresentedObject(wanted) >= 0) return true;
    *error = key + " has no choice \"" + choice + "\" (offered: " + offeredChoices(popUp) + ")";
    return false;
  }
  if (strcasecmp(choice.c_str(), kOnChoice) == 0 || strcasecmp(choice.c_str(), kOffChoice) == 0)
    return true;
  *error = key + " is a check box: its choices are True and False, not \"" + choice + "\"";
  return false;
}

BoundControl findBoundControl(const std::vector<NSView*>& roots, const std::string& key) {
  BoundControl found;
  for (size_t r = 0; r < roots.size(); ++r) {
    for (const WalkedView& entry : walkViewTree(roots[r])) {
      const ControlClass kind = classify(entry.view);
      if (kind != ControlClass::kPopUp && kind != ControlClass::kCheckBox) continue;
      if (ppdKeyOf(entry.view) != key) continue;
      // A hidden match is only noted and the search goes on: a later shown control with the same
      // key, even in another root, still wins and clears the note.
      if (!entry.shown) {
        found.hiddenOnly = true;
        continue;
      }
      // classify has already found an NSPopUpButton or an NSButton, and both are NSControls, so
      // the unchecked cast holds.
      found.control = static_cast<NSControl*>(entry.view);
      found.root = r;
      found.hiddenOnly = false;
      return found;
    }
  }
  return found;
}

bool pickChoice(NSControl* control, const std::string& key, const std::string& choice,
                std::string* error) {
  if (!control->isEnabled()) {
    *error = key + " is disabled: a current choice rules it out";
    return false;
  }
  // Checked before the control changes; otherwise the screen could show a choice that the pane was
  // never told about.
  if (control->target() == nullptr || !control->target()->respondsToSelector(control->action())) {
    *error = key + ": its control sends no action, so a pick would not reach the pane";
    return false;
  }
  // Each pick checks before it changes anything, so a refusal leaves the control as it was.
  bool picked = false;
  // NSPopUpButton is itself an NSButton, so this cast must come first, or a pop-up would be set
  // like a check box.
  if (auto* popUp = dynamic_cast<NSPopUpButton*>(control)) {
    picked = pickInPopUp(popUp, key, choice, error);
  } else if (auto* box = dynamic_cast<NSButton*>(control)) {
    picked = pickInCheckBox(box, key, choice, error);
  } else {
    *error = key + ": its control is neither a pop-up nor a check box";
  }
  if (!picked) return false;
  // Sent after the state has changed, so the target finds the new choice in the control. It also
  // goes out when the choice was already the current one.
  control->sendAction();
  return true;
}

std::string representedText(const NSMenuItem* item) {
  if (item == nullptr || item->representedObject() == nullptr) return {};
  const NSObject* object = item->representedObject();
  if (CFGetTypeID(object) == CFStringGetTypeID())
    return WQStringToUTF8(static_cast<CFStringRef>(object));
  return object->description();
}

}  // namespace wqdialog
