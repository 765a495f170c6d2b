// Disabled controls and items explained through the dialog's causes.
#include "disabled_causes.h"

#include "ruled_out.h"
#include "user_actions.h"
#include "view_walk.h"
#include "window_texts.h"

namespace wqgui {

namespace {

constexpr const char* kNoNamedCause = "Not available with the current choices";

// "Media Type: Transparency (Setup)": the dialog's cause, named as its pane labels its control
// (the same text the terminal shows), and where it is, in the window's language.
std::string causeText(wqdialog::DialogSession& session, const wqdialog::Cause& cause) {
  return cause.text + " (" +
         (cause.pane ? *cause.pane : tr(wqdialog::causePlace(session.ppd(), cause))) + ")";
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
