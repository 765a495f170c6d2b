// Every ruled-out control and item has current causes.
#include "driver/cause_check.h"

#include <map>

#include "choice_moves.h"
#include "ruled_out.h"
#include "testing/stored_settings.h"
#include "user_actions.h"
#include "view_walk.h"

namespace wq::testing {

namespace {

// The duplex mode's choice of "Duplex" (the print settings' number 1, 2 or 3); empty for none.
std::string duplexChoice(wqdialog::DialogSession& dialog) {
  // The type is tested before the cast below, so a failed lookup, a missing value or a value that
  // is not a number all end as the empty choice.
  CFTypeRef value = nullptr;
  if (PMPrintSettingsGetValue(dialog.settings(), CFSTR(kPMDuplexingKey), &value) != 0 ||
      value == nullptr || CFGetTypeID(value) != CFNumberGetTypeID())
    return {};
  // Starts at 0, outside the valid range, so a read that leaves it untouched also gives the empty
  // choice.
  SInt32 mode = 0;
  CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt32Type, &mode);
  const char* choices[] = {"", "None", "DuplexNoTumble", "DuplexTumble"};
  // The range test keeps the index inside the table: mode 2 gives "DuplexNoTumble", while 0 or 4
  // gives the empty string.
  return mode >= 1 && mode <= 3 ? choices[mode] : "";
}

// The current choice of an option on no pane: the stored string, else the duplex mode for
// "Duplex", else the PPD's mark.
std::string unshownChoice(wqdialog::DialogSession& dialog, const std::string& key) {
  wq::OwnedRef<CFStringRef> queue(WQStringCreateWithUTF8(dialog.queue()));
  wq::OwnedRef<CFStringRef> keyword(WQStringCreateWithUTF8(key));
  CFDictionaryRef model = storedModel(dialog.settings(), queue);
  CFTypeRef stored = model != nullptr ? CFDictionaryGetValue(model, keyword) : nullptr;
  // A stored value that is not a string counts as absent, so the lookup goes on to the duplex mode
  // or the PPD's mark.
  if (stored != nullptr && CFGetTypeID(stored) == CFStringGetTypeID())
    return WQStringToUTF8(static_cast<CFStringRef>(stored));
  // Returns even when the duplex mode is empty, so the PPD's mark is not consulted for this
  // keyword.
  if (key == "Duplex") return duplexChoice(dialog);
  ppd_choice_t* marked = ppdFindMarkedChoice(dialog.ppd(), key.c_str());
  return marked != nullptr ? marked->choice : "";
}

// `what` names the control or item in the failure text, and `shown` maps the keywords on panes to
// their choices. Failures are appended without stopping, so one cause can give two: a stale choice
// and a wrong pane.
void checkCauses(wqdialog::DialogSession& dialog, const std::map<std::string, std::string>& shown,
                 const std::string& what, const std::vector<wqdialog::Cause>& causes,
                 std::vector<std::string>* failures) {
  if (causes.empty()) failures->push_back(what + " is disabled without a cause");
  for (const wqdialog::Cause& cause : causes) {
    auto found = shown.find(cause.key);
    const std::string current =
        found != shown.end() ? found->second : unshownChoice(dialog, cause.key);
    if (current != cause.choice)
      failures->push_back(what + " is ruled out by " + cause.key + "=" + cause.choice +
                          ", which is not current (" + current + ")");
    // A cause must name a pane exactly when its keyword is shown on one; a pane without a shown
    // keyword fails, and so does the reverse.
    if (cause.pane.has_value() != (found != shown.end()))
      failures->push_back(what + ": the cause " + cause.key + " has the wrong pane");
  }
}

}  // namespace

std::vector<std::string> checkRuledOutCauses(wqdialog::DialogSession& dialog) {
  std::vector<std::string> failures;
  // Taken once before the walk, so the causes of all panes are compared with the same set of
  // choices.
  std::map<std::string, std::string> shown;
  for (const wqdialog::ShownChoice& choice : wqdialog::shownChoices(dialog))
    shown[choice.key] = choice.choice;
  for (const wqdialog::LoadedPane& pane : dialog.panes()) {
    for (const wqdialog::WalkedView& entry : wqdialog::walkViewTree(pane.view)) {
      const wqdialog::ControlClass kind = wqdialog::classify(entry.view);
      const std::string key = wqdialog::ppdKeyOf(entry.view);
      if (!entry.shown || key.empty() ||
          (kind != wqdialog::ControlClass::kPopUp && kind != wqdialog::ControlClass::kCheckBox))
        continue;
      auto* control = static_cast<NSControl*>(entry.view);
      auto* popUp = dynamic_cast<NSPopUpButton*>(control);
      // A single-item pop-up is exempt from both the control check and the item checks below.
      const bool lone = popUp != nullptr && popUp->numberOfItems() == 1;
      // The null choice asks why the whole control is ruled out; the item loop passes a choice to
      // ask about that item alone.
      if (!control->isEnabled() && !lone)
        checkCauses(dialog, shown, key, wqdialog::causesOf(dialog, key, nullptr), &failures);
      // The null test makes this loop do nothing for a check box. It runs for a disabled pop-up
      // too, so its disabled items still need causes of their own.
      for (NSInteger i = 0; popUp != nullptr && !lone && i < popUp->numberOfItems(); ++i) {
        if (popUp->itemAtIndex(i)->isEnabled()) continue;
        const std::string choice = wqdialog::representedText(popUp->itemAtIndex(i));
        checkCauses(dialog, shown, key + "=" + choice, wqdialog::causesOf(dialog, key, &choice),
                    &failures);
      }
    }
  }
  return failures;
}

}  // namespace wq::testing
