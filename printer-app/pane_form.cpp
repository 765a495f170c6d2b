// The panes read back as a web form.
#include "pane_form.h"

#include <algorithm>
#include <cstring>

#include "choice_moves.h"
#include "dialog_session.h"
#include "host_events.h"
#include "page_language.h"
#include "pane_actions.h"
#include "platform/bundle.h"
#include "platform/plugin.h"
#include "ppd_loading.h"
#include "ruled_out.h"
#include "user_actions.h"
#include "view_walk.h"

namespace wqapp {

namespace {

using wqdialog::DialogSession;

// A label may reach a few points into its control's frame and still be its label.
constexpr double kOverlapTolerance = 4;

// A pop-up's label, as the window pairs them: the shown static text on the pop-up's row, to its
// left, the nearest one; its trailing colon dropped. Empty when there is none.
std::string labelOf(NSView* root, const NSView* control) {
  const std::vector<wqdialog::WalkedView> views = wqdialog::walkViewTree(root);
  const auto at =
      std::find_if(views.begin(), views.end(),
                   [control](const wqdialog::WalkedView& v) { return v.view == control; });
  if (at == views.end()) return "";
  const NSRect frame = at->frame;
  const NSTextField* best = nullptr;
  double bestRight = 0;
  for (const wqdialog::WalkedView& entry : views) {
    if (!entry.shown || wqdialog::classify(entry.view) != wqdialog::ControlClass::kLabel) continue;
    const double centre = entry.frame.origin.y + entry.frame.size.height / 2;
    const double right = entry.frame.origin.x + entry.frame.size.width;
    if (centre < frame.origin.y || centre > frame.origin.y + frame.size.height) continue;
    if (right > frame.origin.x + kOverlapTolerance) continue;
    if (best == nullptr || right > bestRight) {
      best = static_cast<const NSTextField*>(entry.view);
      bestRight = right;
    }
  }
  std::string text = best != nullptr ? WQStringToUTF8(best->stringValue()) : std::string();
  while (!text.empty() && (text.back() == ':' || text.back() == ' ')) text.pop_back();
  return text;
}

// The duplex modes the printing system hands the panes (host_events.h).
int duplexMode(const std::string& choice) {
  if (choice == "DuplexNoTumble") return 2;
  if (choice == "DuplexTumble") return 3;
  return 1;
}

std::string markedChoice(ppd_file_t* ppd, const std::string& key) {
  ppd_choice_t* choice = ppdFindMarkedChoice(ppd, key.c_str());
  return choice != nullptr ? choice->choice : "";
}

// One pick as the user or the printing system makes it; false with the reason when refused.
bool pick(DialogSession& session, const std::vector<NSView*>& views, const Mark& mark,
          std::string* reason) {
  const auto& [key, choice] = mark;
  ppd_file_t* ppd = session.ppd();
  if (markedChoice(ppd, key) == choice) return true;
  if (key == "Duplex") {
    ppdMarkOption(ppd, key.c_str(), choice.c_str());
    wqdialog::setDuplexMode(session, duplexMode(choice));
    return true;
  }
  if (key == "PageSize") {
    if (!wqdialog::setDestinationPaper(session, choice, reason)) return false;
    ppdMarkOption(ppd, key.c_str(), choice.c_str());
    return true;
  }
  if (wqdialog::findBoundControl(views, key).control == nullptr)
    return wqdialog::changeOption(session, key, choice, reason) !=
           wqdialog::ChangeOutcome::kRefused;
  return wqdialog::setOption(session, key, choice, reason);
}

// "Media Type: Transparency (Setup)": the cause as the pane that shows it says it; the PPD's
// words and what it is when no pane shows it.
std::string causeText(DialogSession& session, const std::vector<NSView*>& views,
                      const wqdialog::Cause& cause, const std::string& language) {
  const wqdialog::BoundControl bound = wqdialog::findBoundControl(views, cause.key);
  if (bound.control == nullptr) {
    std::string place = wqdialog::causePlace(session.ppd(), cause);
    return cause.text + " (" + pageWord(language, place.c_str()) + ")";
  }
  const wqdialog::LoadedPane& pane = session.panes()[bound.root];
  std::string name, shown;
  if (auto* popUp = dynamic_cast<NSPopUpButton*>(bound.control)) {
    name = labelOf(pane.view, popUp);
    if (CFStringRef title = popUp->titleOfSelectedItem()) shown = WQStringToUTF8(title);
  } else if (auto* box = dynamic_cast<NSButton*>(bound.control)) {
    name = WQStringToUTF8(box->title());
    shown = pageWord(language, box->state() == 1 ? "On" : "Off");
  }
  if (name.empty() || shown.empty()) return cause.text + " (" + pane.title + ")";
  return name + ": " + shown + " (" + pane.title + ")";
}

// Why `key` (or its `choice`) is disabled, and whether the installed options alone disable it.
std::string causesText(DialogSession& session, const std::vector<NSView*>& views,
                       const std::string& key, const std::string* choice,
                       const std::string& language, bool* byInstalled) {
  const std::vector<wqdialog::Cause> causes = wqdialog::causesOf(session, key, choice);
  *byInstalled = !causes.empty() &&
                 std::all_of(causes.begin(), causes.end(), [&session](const wqdialog::Cause& c) {
                   return wqdialog::isInstallableOption(session.ppd(), c.key);
                 });
  if (causes.empty()) return pageWord(language, "Not available with the current choices");
  std::string text = pageWord(language, "Ruled out by");
  for (size_t i = 0; i < causes.size(); ++i)
    text += (i > 0 ? ", " : " ") + causeText(session, views, causes[i], language);
  return text;
}

FormControl readControl(DialogSession& session, const std::vector<NSView*>& views,
                        const wqdialog::WalkedView& entry, NSView* root,
                        const std::string& language) {
  auto* control = static_cast<NSControl*>(entry.view);
  FormControl form;
  form.key = wqdialog::ppdKeyOf(control);
  form.enabled = control->isEnabled();
  form.value = markedChoice(session.ppd(), form.key);
  if (!form.enabled)
    form.cause = causesText(session, views, form.key, nullptr, language, &form.byInstalled);
  if (auto* popUp = dynamic_cast<NSPopUpButton*>(control)) {
    form.label = labelOf(root, popUp);
    for (NSInteger i = 0; i < popUp->numberOfItems(); ++i) {
      NSMenuItem* menuItem = popUp->itemAtIndex(i);
      FormItem item{wqdialog::representedText(menuItem), WQStringToUTF8(menuItem->title()),
                    menuItem->isEnabled(), "", false};
      if (item.choice.empty()) continue;
      if (!item.enabled)
        item.cause =
            causesText(session, views, form.key, &item.choice, language, &item.byInstalled);
      form.items.push_back(std::move(item));
    }
    if (NSMenuItem* selected = popUp->selectedItem())
      form.value = wqdialog::representedText(selected);
  } else if (auto* box = dynamic_cast<NSButton*>(control)) {
    form.checkbox = true;
    form.label = WQStringToUTF8(box->title());
    ppd_option_t* option = ppdFindOption(session.ppd(), form.key.c_str());
    // A check box shows its option's first choice when off, its second when on.
    if (option != nullptr && option->num_choices == 2) {
      form.items.push_back({option->choices[0].choice, pageWord(language, "Off"), true, "", false});
      form.items.push_back({option->choices[1].choice, pageWord(language, "On"), true, "", false});
      form.value = option->choices[box->state() == 1 ? 1 : 0].choice;
    }
  }
  return form;
}

FormPane readPane(DialogSession& session, const std::vector<NSView*>& views,
                  const wqdialog::LoadedPane& pane, const std::string& language) {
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
    const double topA = a.frame.origin.y + a.frame.size.height;
    const double topB = b.frame.origin.y + b.frame.size.height;
    if (topA != topB) return topA > topB;
    return a.frame.origin.x < b.frame.origin.x;
  });
  for (const wqdialog::WalkedView& entry : controls) {
    FormControl control = readControl(session, views, entry, pane.view, language);
    const bool seen =
        std::any_of(form.controls.begin(), form.controls.end(),
                    [&control](const FormControl& c) { return c.key == control.key; });
    if (!seen) form.controls.push_back(std::move(control));
  }
  return form;
}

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
      control.checkbox = option->ui == PPD_UI_BOOLEAN && option->num_choices == 2;
      control.value = markedChoice(ppd, control.key);
      for (int c = 0; c < option->num_choices; ++c) {
        const ppd_choice_t& choice = option->choices[c];
        std::string title = choice.text[0] != '\0' ? choice.text : choice.choice;
        if (control.checkbox) title = pageWord(language, c == 0 ? "Off" : "On");
        control.items.push_back({choice.choice, title, true, "", false});
      }
      options.push_back(std::move(control));
    }
  }
  return options;
}

void fillForm(const std::vector<NSBundle*>& bundles, const PaneRequest& request, PaneForm* form) {
  ScopedLanguage scoped(request.language);
  wqdialog::OwnedPPD owned = wqdialog::openMarkedPPD(request.ppdPath, &form->error);
  if (!owned) return;
  ppd_file_t* ppd = owned.get();
  for (const Mark& mark : request.installed)
    ppdMarkOption(ppd, mark.first.c_str(), mark.second.c_str());
  std::vector<std::pair<std::string, std::string>> defaults(request.defaults.begin(),
                                                            request.defaults.end());
  wqdialog::layDefaults(ppd, defaults);

  DialogSession session;
  session.adoptPPD(std::move(owned));
  if (!session.setQueue(request.queue, &form->error)) return;
  session.setDefaultPaper();
  std::vector<std::string> warnings;
  size_t panes = 0;
  for (NSBundle* bundle : bundles) panes += session.loadBundle(bundle, &warnings);
  if (panes == 0) {
    form->error = "the pane bundles made no pane for " + request.ppdPath;
    return;
  }
  if (!request.installed.empty()) session.post(kNSPrintInfoDidChangeNotification);
  session.bringUpEach();

  std::vector<NSView*> views;
  for (const wqdialog::LoadedPane& pane : session.panes()) views.push_back(pane.view);
  for (const Mark& mark : request.picks) {
    std::string reason;
    if (!pick(session, views, mark, &reason)) form->refused.push_back(reason);
  }
  // Each pane brought up in turn, as a user paging through the dialog: a pane brings its
  // controls up to date with the other panes' choices when it is shown.
  session.bringUpEach();
  for (const wqdialog::LoadedPane& pane : session.panes())
    form->panes.push_back(readPane(session, views, pane, request.language));
  form->installable = installableOptions(session.ppd(), request.language);
}

}  // namespace

const FormControl* PaneForm::find(const std::string& key) const {
  for (const FormPane& pane : panes)
    for (const FormControl& control : pane.controls)
      if (control.key == key) return &control;
  return nullptr;
}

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
  if (!checker.withBundles(
          [&](const std::vector<NSBundle*>& bundles) { fillForm(bundles, request, &form); },
          &error))
    form.error = error;
  return form;
}

}  // namespace wqapp
