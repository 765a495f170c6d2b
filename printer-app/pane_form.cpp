// The panes read back as a web form.
#include "pane_form.h"

#include <algorithm>
#include <cstring>

#include "app_words.h"
#include "control_labels.h"
#include "page_language.h"
#include "pane_session.h"
#include "ruled_out.h"
#include "user_actions.h"
#include "view_walk.h"

namespace wqapp {

namespace {

using wqdialog::DialogSession;

// "Media Type: Transparency (Setup)": the cause as the window names it, the pane that shows it
// or what it is when no pane does.
std::string causeText(DialogSession& session, const wqdialog::Cause& cause,
                      const std::string& language) {
  // A cause without a pane gets the place causePlace names, put into the page's language; a pane's
  // title is used as it comes.
  return cause.text + " (" +
         (cause.pane ? *cause.pane
                     : appWord(language, wqdialog::causePlace(session.ppd(), cause).c_str())) +
         ")";
}

// "Ruled out by Media Type: Transparency (Setup)", as the window's tooltips say it.
std::string ruledOutText(DialogSession& session, const std::vector<wqdialog::Cause>& causes,
                         const std::string& language) {
  // A control can be disabled without causesOf finding a reason; the user then gets this general
  // sentence instead of an empty list.
  if (causes.empty()) return appWord(language, "Not available with the current choices");
  std::string text = appWord(language, "Ruled out by");
  for (size_t i = 0; i < causes.size(); ++i)
    text += (i > 0 ? ", " : " ") + causeText(session, causes[i], language);
  return text;
}

// Why `key` (or its `choice`) is disabled, and whether the installed options alone disable it.
std::string causesText(DialogSession& session, const std::string& key, const std::string* choice,
                       const std::string& language, bool* byInstalled) {
  // The check for an empty list below matters because all_of holds for one: without it, a control
  // disabled for no known cause would be reported as disabled by the installed options. One cause
  // outside those options makes the flag false.
  const std::vector<wqdialog::Cause> causes = wqdialog::causesOf(session, key, choice);
  *byInstalled = !causes.empty() &&
                 std::all_of(causes.begin(), causes.end(), [&session](const wqdialog::Cause& c) {
                   return wqdialog::isInstallableOption(session.ppd(), c.key);
                 });
  return ruledOutText(session, causes, language);
}

// Why a pick was not made, in the page's language: "Media Type: Transparency (Setup) cannot be
// combined with Staple: Top Left (Finishing)".
std::string refusalText(DialogSession& session, const Mark& mark, const std::string& language) {
  const auto& [key, choice] = mark;
  // The pick named as a cause would be, with the pane that shows it.
  wqdialog::Cause picked{key, choice, wqdialog::choiceText(session, key, choice), std::nullopt};
  // bound.root is used as an index into session.panes(), so paneViews must list the views in the
  // order of the panes. A key without a control leaves the pane unset, and causeText falls back to
  // causePlace.
  const wqdialog::BoundControl bound = wqdialog::findBoundControl(paneViews(session), key);
  if (bound.control != nullptr) picked.pane = session.panes()[bound.root].title;
  const std::string pickedText = causeText(session, picked, language);
  const std::vector<wqdialog::Cause> causes = wqdialog::causesAgainst(session, key, choice);
  if (causes.empty()) return appSentence(language, "%1 cannot be chosen.", pickedText);
  std::vector<std::string> against;
  for (const wqdialog::Cause& cause : causes)
    against.push_back(causeText(session, cause, language));
  return appSentence(language, "%1 cannot be combined with %2", appJoined(language, against),
                     pickedText) +
         ".";
}

// Reads one control into the form. The cast relies on readPane having let through pop-ups and
// check boxes alone. The value starts as the PPD's marked choice and is then replaced by what the
// control shows, so that the form agrees with the pane.
FormControl readControl(DialogSession& session, const wqdialog::WalkedView& entry, NSView* root,
                        const std::string& language) {
  auto* control = static_cast<NSControl*>(entry.view);
  FormControl form;
  form.key = wqdialog::ppdKeyOf(control);
  form.enabled = control->isEnabled();
  form.value = markedChoice(session.ppd(), form.key);
  if (!form.enabled)
    form.cause = causesText(session, form.key, nullptr, language, &form.byInstalled);
  if (auto* popUp = dynamic_cast<NSPopUpButton*>(control)) {
    form.label = wqdialog::labelName(wqdialog::labelOf(root, popUp));
    for (NSInteger i = 0; i < popUp->numberOfItems(); ++i) {
      NSMenuItem* menuItem = popUp->itemAtIndex(i);
      FormItem item{wqdialog::representedText(menuItem), WQStringToUTF8(menuItem->title()),
                    menuItem->isEnabled(), "", false};
      // An item that carries no choice has nothing a pick could name, so it is left out of the
      // form.
      if (item.choice.empty()) continue;
      if (!item.enabled)
        item.cause = causesText(session, form.key, &item.choice, language, &item.byInstalled);
      form.items.push_back(std::move(item));
    }
    // With nothing selected, the marked choice read above stands.
    if (NSMenuItem* selected = popUp->selectedItem())
      form.value = wqdialog::representedText(selected);
  } else if (auto* box = dynamic_cast<NSButton*>(control)) {
    form.checkbox = true;
    form.label = WQStringToUTF8(box->title());
    ppd_option_t* option = ppdFindOption(session.ppd(), form.key.c_str());
    // A check box shows its option's first choice when off, its second when on.
    if (option != nullptr && option->num_choices == 2) {
      form.items.push_back({option->choices[0].choice, appWord(language, "Off"), true, "", false});
      form.items.push_back({option->choices[1].choice, appWord(language, "On"), true, "", false});
      // State 1 takes the second choice, another state the first. An option missing from the PPD,
      // or without exactly two choices, gets no items and keeps the marked choice.
      form.value = option->choices[box->state() == 1 ? 1 : 0].choice;
    }
  }
  return form;
}

// Gathers the shown pop-ups and check boxes bound to a PPD key, sorts them into reading order and
// then reads each one, so the form's order follows the layout and not the view tree.
FormPane readPane(DialogSession& session, const wqdialog::LoadedPane& pane,
                  const std::string& language) {
  FormPane form{pane.title, {}};
  std::vector<wqdialog::WalkedView> controls;
  for (const wqdialog::WalkedView& entry : wqdialog::walkViewTree(pane.view)) {
    const wqdialog::ControlClass kind = wqdialog::classify(entry.view);
    if (!entry.shown || wqdialog::ppdKeyOf(entry.view).empty() ||
        (kind != wqdialog::ControlClass::kPopUp && kind != wqdialog::ControlClass::kCheckBox))
      continue;
    controls.push_back(entry);
  }
  // Top to bottom (the origin is bottom left), then left to right.
  std::stable_sort(controls.begin(), controls.end(), [](const auto& a, const auto& b) {
    // Top edges are compared: y 100 with height 20 reaches 120 and comes before y 90 with height
    // 26, which reaches 116. The left edge decides when the tops are exactly equal.
    const double topA = a.frame.origin.y + a.frame.size.height;
    const double topB = b.frame.origin.y + b.frame.size.height;
    if (topA != topB) return topA > topB;
    return a.frame.origin.x < b.frame.origin.x;
  });
  for (const wqdialog::WalkedView& entry : controls) {
    FormControl control = readControl(session, entry, pane.view, language);
    // When two controls of a pane are bound to one key, the first in reading order is kept.
    // Another pane may still show the same key.
    const bool seen =
        std::any_of(form.controls.begin(), form.controls.end(),
                    [&control](const FormControl& c) { return c.key == control.key; });
    if (!seen) form.controls.push_back(std::move(control));
  }
  return form;
}

// Built from the PPD itself and not from the panes, so every choice is listed as enabled and
// without a cause. A PPD without the group gives an empty list.
std::vector<FormControl> installableOptions(ppd_file_t* ppd, const std::string& language) {
  std::vector<FormControl> options;
  for (int g = 0; g < ppd->num_groups; ++g) {
    const ppd_group_t& group = ppd->groups[g];
    if (strcmp(group.name, "InstallableOptions") != 0) continue;
    for (int o = 0; o < group.num_options; ++o) {
      ppd_option_t* option = &group.options[o];
      FormControl control;
      control.key = option->keyword;
      control.label = option->text[0] != '\0' ? option->text : option->keyword;
      // A Boolean option with any other number of choices stays a list with the PPD's own texts.
      control.checkbox = option->ui == PPD_UI_BOOLEAN && option->num_choices == 2;
      control.value = markedChoice(ppd, control.key);
      for (int c = 0; c < option->num_choices; ++c) {
        const ppd_choice_t& choice = option->choices[c];
        std::string title = choice.text[0] != '\0' ? choice.text : choice.choice;
        // The PPD's order decides: the first choice is taken as off and the second as on, as in
        // readControl. The title alone changes; the item keeps the PPD's choice keyword.
        if (control.checkbox) title = appWord(language, c == 0 ? "Off" : "On");
        control.items.push_back({choice.choice, title, true, "", false});
      }
      options.push_back(std::move(control));
    }
  }
  return options;
}

// Runs inside ConflictChecker::withBundles, called by makePaneForm. The order matters: the panes
// are read after the last pick and a second round of bringing them up, so that they show the final
// state. The language is set first because it must cover the making of the panes, and it holds
// until the return.
void fillForm(const std::vector<NSBundle*>& bundles, const PaneRequest& request, PaneForm* form) {
  ScopedLanguage scoped(request.language);
  DialogSession session;
  const SessionSetup setup{request.ppdPath, request.queue, request.installed, request.defaults};
  if (!openPaneSession(bundles, setup, &session, &form->error)) return;
  session.bringUpEach();
  const std::vector<NSView*> views = paneViews(session);
  // Picks are made one after another in the same session, so an earlier one can decide whether a
  // later one is possible. A refused pick adds a sentence and the loop goes on with the next.
  for (const Mark& mark : request.picks) {
    std::string reason;
    switch (pickChoice(session, views, mark, &reason)) {
      case PickOutcome::kPicked:
        break;
      case PickOutcome::kRuledOut:
        form->refused.push_back(refusalText(session, mark, request.language));
        break;
      case PickOutcome::kRefused:
        // Unlike a ruled out pick, this one is named without its pane and no causes are looked up.
        form->refused.push_back(
            appSentence(request.language, "%1 cannot be chosen.",
                        wqdialog::choiceText(session, mark.first, mark.second)));
        break;
    }
  }
  // Each pane brought up in turn, as a user paging through the dialog: a pane brings its
  // controls up to date with the other panes' choices when it is shown.
  session.bringUpEach();
  for (const wqdialog::LoadedPane& pane : session.panes())
    form->panes.push_back(readPane(session, pane, request.language));
  form->installable = installableOptions(session.ppd(), request.language);
}

}  // namespace

// Returns the first match in pane order, or null; the installable options are not searched. The
// pointer refers into this form, so it must not be used once the form is gone or its lists have
// changed.
const FormControl* PaneForm::find(const std::string& key) const {
  for (const FormPane& pane : panes)
    for (const FormControl& control : pane.controls)
      if (control.key == key) return &control;
  return nullptr;
}

// Goes pane by pane, so a key shown in two panes appears twice. Controls with an empty value are
// left out, and so are the installable options.
std::vector<Mark> PaneForm::choices() const {
  std::vector<Mark> marks;
  for (const FormPane& pane : panes)
    for (const FormControl& control : pane.controls)
      if (!control.value.empty()) marks.emplace_back(control.key, control.value);
  return marks;
}

PaneForm makePaneForm(ConflictChecker& checker, const PaneRequest& request) {
  PaneForm form;
  std::string error;
  // A failure of withBundles itself puts its message into the form. When it succeeds, an error
  // that fillForm got from openPaneSession is kept, so callers find both kinds in form.error.
  if (!checker.withBundles(
          [&](const std::vector<NSBundle*>& bundles) { fillForm(bundles, request, &form); },
          &error))
    form.error = error;
  return form;
}

}  // namespace wqapp
