// Dialog-level user actions.
#include "pane_actions.h"

#include <strings.h>

#include "control_labels.h"
#include "nearest_name.h"
#include "ruled_out.h"
#include "user_actions.h"
#include "view_walk.h"

namespace wqdialog {

namespace {

// Decides whether a choice can be picked on the control bound to a PPD keyword, and carries out
// picks and changes made outside the panes. setOption asks answerPick, which finds the control,
// brings its pane up and classifies the choice; what is not refused there goes on to pickChoice.
// changeOption passes the controls by: it checks the choice against the PPD, then reports it to
// the session. Picks accept another letter case, while outside changes need the PPD's exact
// spelling.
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
  // ppdFindOption ignores case, so the keyword is compared again: "mediatype" is refused here, and
  // the hint then names MediaType at distance 0.
  if (option == nullptr || key != option->keyword) {
    std::vector<std::string> keywords;
    // Without a PPD the list stays empty, and the message carries no hint.
    for (int g = 0; ppd != nullptr && g < ppd->num_groups; ++g)
      for (int o = 0; o < ppd->groups[g].num_options; ++o)
        keywords.push_back(ppd->groups[g].options[o].keyword);
    const std::string nearest = nearestName(key, keywords);
    *error =
        "the PPD has no option " + key + (nearest.empty() ? "" : "; did you mean " + nearest + "?");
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

// The control's own spelling of `choice`: exact, else ignoring case. False when it has none.
bool canonicalChoice(const NSControl* control, const std::string& choice, std::string* spelled) {
  const auto* popUp = dynamic_cast<const NSPopUpButton*>(control);
  // A control that is not a pop-up is taken for a check box, which accepts True and False alone;
  // "true" becomes "True".
  if (popUp == nullptr) {
    if (strcasecmp(choice.c_str(), "True") == 0)
      *spelled = "True";
    else if (strcasecmp(choice.c_str(), "False") == 0)
      *spelled = "False";
    else
      return false;
    return true;
  }
  // Holds the first item that differs only in case. The loop goes on after finding it, so an exact
  // match further down still wins.
  std::string loose;
  for (NSInteger i = 0; i < popUp->numberOfItems(); ++i) {
    const std::string item = representedText(popUp->itemAtIndex(i));
    if (item == choice) {
      *spelled = item;
      return true;
    }
    if (loose.empty() && !item.empty() && strcasecmp(item.c_str(), choice.c_str()) == 0)
      loose = item;
  }
  *spelled = loose;
  return !loose.empty();
}

// Whether the control shows `choice` now (a check box: "True" on, "False" off).
bool shows(const NSControl* control, const std::string& choice) {
  if (const auto* popUp = dynamic_cast<const NSPopUpButton*>(control)) {
    const NSInteger selected = popUp->indexOfSelectedItem();
    // A negative index means that nothing is selected, so no choice counts as shown.
    return selected >= 0 && representedText(popUp->itemAtIndex(selected)) == choice;
  }
  // A box in a mixed state shows neither choice. Without the test for 0 or 1 it would pass for
  // "False", because its state is not 1.
  if (const auto* box = dynamic_cast<const NSButton*>(control))
    return (box->state() == 1) == (choice == "True") && (box->state() == 0 || box->state() == 1);
  return false;
}

}  // namespace

PickAnswer answerPick(DialogSession& session, const std::string& key, const std::string* choice) {
  PickAnswer answer;
  const std::vector<NSView*> views = paneViews(session);
  answer.key = key;
  BoundControl found = findBoundControl(views, key);
  // When the only control found is a hidden one, no other spelling is tried, and the message
  // further down says that it is hidden.
  if (found.control == nullptr && !found.hiddenOnly) {
    // Keywords ignoring case: "mediatype" is MediaType.
    std::vector<std::string> shown;
    for (NSView* root : views)
      for (const WalkedView& entry : walkViewTree(root))
        if (entry.shown && !ppdKeyOf(entry.view).empty()) shown.push_back(ppdKeyOf(entry.view));
    for (const std::string& other : shown)
      if (strcasecmp(other.c_str(), key.c_str()) == 0) answer.key = other;
    if (answer.key != key) found = findBoundControl(views, answer.key);
    if (found.control == nullptr) {
      // The user may have typed what the pane calls the control ("Staple").
      std::string nearest;
      // Names shown in the pane are compared before the edit distance is used, since they can be
      // far from the keyword: "Staple" is ten edits from ZRStapleLocation, and nearestName allows
      // two for six letters.
      for (const std::string& other : shown) {
        const std::string name = controlName(session, other);
        if (!name.empty() && strcasecmp(name.c_str(), key.c_str()) == 0) {
          nearest = other + " (" + name + ")";
          break;
        }
      }
      if (nearest.empty()) nearest = nearestName(key, shown);
      answer.error = "no pane shows the option " + key +
                     (nearest.empty() ? "" : "; did you mean " + nearest + "?");
      return answer;
    }
  }
  if (found.control == nullptr) {
    answer.error = key + " is not shown for this printer (its control is hidden)";
    return answer;
  }
  // The pane comes up before the user can click in it; showing it refreshes its controls, so
  // the control is looked up again in their new state.
  session.bringUp(found.root);
  found = findBoundControl({session.panes()[found.root].view}, answer.key);
  if (found.control == nullptr) {
    answer.error = answer.key + " is no longer shown once its pane is up";
    return answer;
  }
  answer.control = found.control;
  answer.pane = found.root;
  auto* popUp = dynamic_cast<NSPopUpButton*>(found.control);
  if (choice != nullptr) {
    // On success answer.choice holds the control's own spelling, which the exact comparisons in
    // shows and ruledOut depend on.
    if (!canonicalChoice(found.control, *choice, &answer.choice)) {
      offersChoice(found.control, answer.key, *choice, &answer.error);
      answer.kind = PickAnswer::Kind::kNotOffered;
      return answer;
    }
    // This comes before the search for causes, so asking for what is already shown succeeds even
    // when the control is disabled or the choice is in conflict.
    if (shows(found.control, answer.choice)) {
      answer.kind = PickAnswer::Kind::kShown;
      return answer;
    }
    // A check box has no items of its own: it is ruled out as a whole.
    answer.causes = popUp != nullptr ? causesAgainst(session, answer.key, answer.choice)
                                     : causesOf(session, answer.key, nullptr);
  } else {
    // With no choice given, answer.choice stays empty and the question is about the whole control.
    answer.causes = causesOf(session, answer.key, nullptr);
  }
  // The first case that holds decides. Causes come first, so that a control disabled by a conflict
  // is explained by that conflict; a disabled pop-up with one item comes before the general
  // disabled case, which would otherwise take it in.
  if (!answer.causes.empty())
    answer.kind = PickAnswer::Kind::kRuledOut;
  else if (popUp != nullptr && popUp->numberOfItems() == 1 && !popUp->isEnabled())
    answer.kind = PickAnswer::Kind::kOnlyChoice;
  else if (ruledOut(found.control, answer.choice))
    answer.kind = PickAnswer::Kind::kDisabled;
  else
    answer.kind = PickAnswer::Kind::kFree;
  return answer;
}

// Works from the key and choice as answerPick spells them, not as the caller typed them. The
// refusals write through error without a test, so it must not be null.
bool setOption(DialogSession& session, const std::string& key, const std::string& choice,
               std::string* error) {
  const PickAnswer answer = answerPick(session, key, &choice);
  switch (answer.kind) {
    case PickAnswer::Kind::kNotShown:
    case PickAnswer::Kind::kNotOffered:
      *error = answer.error;
      return false;
    case PickAnswer::Kind::kShown:
      return true;
    case PickAnswer::Kind::kRuledOut:
      *error = answer.key + "=" + answer.choice + " conflicts with " +
               describeCauses(session.ppd(), answer.causes);
      return false;
    // kFree, kOnlyChoice and kDisabled all end up here, and the result is what pickChoice returns.
    default:
      // pickChoice refuses what is disabled, in its own words.
      return pickChoice(answer.control, answer.key, answer.choice, error);
  }
}

// Tests the control first and then, for a pop-up, the single item. The choice must be in the
// control's spelling: one that matches no item is reported as not ruled out, which is why
// answerPick settles the spelling beforehand.
bool ruledOut(const NSControl* control, const std::string& choice) {
  if (!control->isEnabled()) return true;
  const auto* popUp = dynamic_cast<const NSPopUpButton*>(control);
  if (popUp == nullptr) return false;
  wq::OwnedRef<CFStringRef> wanted(WQStringCreateWithUTF8(choice));
  // If the string cannot be made, the result is the same as for an item that is not found.
  const NSInteger index = wanted ? popUp->indexOfItemWithRepresentedObject(wanted.get()) : -1;
  return index >= 0 && !popUp->itemAtIndex(index)->isEnabled();
}

// The PPD is asked before anything is reported, so a refused choice leaves no mark behind. When a
// pane was told, message is left as it was.
ChangeOutcome changeOption(DialogSession& session, const std::string& key,
                           const std::string& choice, std::string* message) {
  if (!offersChoice(session.ppd(), key, choice, message)) return ChangeOutcome::kRefused;
  // A count of zero means that no pane lists the key, which the caller learns from kMarkedOnly and
  // the message.
  if (session.reportChanged(key, choice) > 0) return ChangeOutcome::kReported;
  *message = "no pane lists " + key + ", so none was told; " + key + "=" + choice +
             " is marked in the PPD, and the panes' constraints follow the mark";
  return ChangeOutcome::kMarkedOnly;
}

}  // namespace wqdialog
