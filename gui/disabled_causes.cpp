// Disabled controls and items explained through the dialog's causes.
#include "disabled_causes.h"

#include "control_labels.h"
#include "ruled_out.h"
#include "user_actions.h"
#include "view_walk.h"
#include "window_texts.h"

namespace wqgui {

namespace {

constexpr const char* kNoNamedCause = "Not available with the current choices";

// "Media Type: Transparency (Setup)" as the window shows the cause's control; the dialog's own
// text when no pane shows it (an installed option, the duplex setting).
std::string causeText(wqdialog::DialogSession& session, const wqdialog::Cause& cause) {
  std::vector<NSView*> roots;
  for (const wqdialog::LoadedPane& pane : session.panes()) roots.push_back(pane.view);
  const wqdialog::BoundControl bound = wqdialog::findBoundControl(roots, cause.key);
  if (bound.control == nullptr)
    return cause.text + " (" + tr(wqdialog::causePlace(session.ppd(), cause)) + ")";
  const wqdialog::LoadedPane& pane = session.panes()[bound.root];
  std::string name;
  std::string shown;
  if (auto* popUp = dynamic_cast<NSPopUpButton*>(bound.control)) {
    name = labelName(labelOf(pane.view, popUp));
    if (CFStringRef title = popUp->titleOfSelectedItem()) shown = WQStringToUTF8(title);
  } else if (auto* box = dynamic_cast<NSButton*>(bound.control)) {
    name = WQStringToUTF8(box->title());
    shown = box->state() == 1 ? tr("On") : tr("Off");
  }
  if (name.empty() || shown.empty()) return cause.text + " (" + pane.title + ")";
  return name + ": " + shown + " (" + pane.title + ")";
}

}  // namespace

std::string disabledCause(wqdialog::DialogSession& session, const NSControl* control,
                          const NSMenuItem* item) {
  const std::string key = wqdialog::ppdKeyOf(control);
  if (key.empty()) return tr(kNoNamedCause);
  const std::string choice = wqdialog::representedText(item);
  const std::vector<wqdialog::Cause> causes =
      wqdialog::causesOf(session, key, item != nullptr ? &choice : nullptr);
  return ruledOutText(session, causes);
}

std::string ruledOutText(wqdialog::DialogSession& session,
                         const std::vector<wqdialog::Cause>& causes) {
  if (causes.empty()) return tr(kNoNamedCause);
  std::string text = std::string(tr("Ruled out by")) + " ";
  for (size_t i = 0; i < causes.size(); ++i)
    text += (i > 0 ? ", " : "") + causeText(session, causes[i]);
  return text;
}

}  // namespace wqgui
