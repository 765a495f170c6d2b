// Choices of options no pane shows, made for a while.
#include "outside_choice.h"

#include "host_events.h"
#include "platform/notifications.h"

namespace wqdialog {

// Makes one option choice for the lifetime of an object and undoes it in the destructor. A Duplex
// choice with a known mode goes through the print settings, with a snapshot to restore. Other
// choices go through a PPD mark, with the name of the earlier choice kept for the undo.
int duplexModeOf(const std::string& choice) {
  if (choice == "None") return 1;
  if (choice == "DuplexNoTumble") return 2;
  if (choice == "DuplexTumble") return 3;
  return 0;
}

OutsideChoice::OutsideChoice(DialogSession& session, const std::string& key,
                             const std::string& choice, std::string* error)
    : session_(session), key_(key) {
  ppd_option_t* option = ppdFindOption(session.ppd(), key.c_str());
  ppd_choice_t* wanted = option != nullptr ? ppdFindChoice(option, choice.c_str()) : nullptr;
  if (wanted == nullptr) {
    *error = "the PPD has no choice " + key + "=" + choice;
    return;
  }
  if (key == "Duplex" && duplexModeOf(wanted->choice) != 0) {
    // The snapshot must come before the mode changes, or the destructor would restore the new
    // mode.
    snapshot_.emplace(session.settings());
    setDuplexMode(session, duplexModeOf(wanted->choice));
  } else {
    ppd_choice_t* marked = ppdFindMarkedChoice(session.ppd(), key.c_str());
    before_ = marked != nullptr ? marked->choice : option->defchoice;
    ppdMarkOption(session.ppd(), key.c_str(), wanted->choice);
    session.post(kNSPrintInfoDidChangeNotification);
  }
  made_ = true;
}

OutsideChoice::~OutsideChoice() {
  if (!made_) return;
  // A Duplex choice of mode 0 was made as a PPD mark, so the key alone does not tell which undo
  // applies.
  if (key_ == "Duplex" && snapshot_) {
    snapshot_->restore();
    session_.post(kNSPrintInfoDidChangeNotification);
  } else {
    ppdMarkOption(session_.ppd(), key_.c_str(), before_.c_str());
    session_.post(kNSPrintInfoDidChangeNotification);
  }
}

}  // namespace wqdialog
