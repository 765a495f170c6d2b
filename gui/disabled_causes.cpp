// Disabled controls and items explained through the dialog's causes.
#include "disabled_causes.h"

#include "ruled_out.h"
#include "user_actions.h"
#include "view_walk.h"

namespace wqgui {

namespace {

constexpr const char* kNoNamedCause = "Not available with the current choices";

}  // namespace

std::string disabledCause(wqdialog::DialogSession& session, const NSControl* control,
                          const NSMenuItem* item) {
  const std::string key = wqdialog::ppdKeyOf(control);
  if (key.empty()) return kNoNamedCause;
  const std::string choice = wqdialog::representedText(item);
  const std::vector<wqdialog::Cause> causes =
      wqdialog::causesOf(session, key, item != nullptr ? &choice : nullptr);
  if (causes.empty()) return kNoNamedCause;
  // The dialog's causes, each named as its pane labels its control.
  return "Ruled out by " + wqdialog::describeCauses(session.ppd(), causes);
}

}  // namespace wqgui
