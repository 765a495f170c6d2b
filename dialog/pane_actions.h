// The dialog-level user actions shared by the command line and the terminal session: a pick on
// the control bound to a PPD keyword, and an option changed outside the panes.
#pragma once

#include <string>

#include "dialog_session.h"

namespace wqdialog {

// Finds the shown control bound to `key` in any pane, brings its pane up (willShow), and picks
// `choice` in it (see pickChoice). False with the reason in *error; nothing is changed then. A
// pick that current choices rule out names them: "MediaType=Transparency conflicts with Staple:
// Top Left (Finishing)".
bool setOption(DialogSession& session, const std::string& key, const std::string& choice,
               std::string* error);

// Whether a pick of `choice` in `control` is ruled out: the control is disabled, or the
// pop-up's item of that choice is.
bool ruledOut(const NSControl* control, const std::string& choice);

// What became of an option reported changed outside the panes.
enum class ChangeOutcome {
  kReported,    // marked in the PPD and told to every pane that lists the key
  kMarkedOnly,  // marked in the PPD, where the panes' constraints see it; no pane lists the key
  kRefused,     // the PPD does not offer the choice: nothing marked, nothing told
};

// Reports `key` changed to `choice` outside the panes (DialogSession::reportChanged), once the
// PPD is found to offer that choice (its exact keyword, or a custom value of an option with a
// custom choice). For kMarkedOnly and kRefused, *message says what was done or why not.
ChangeOutcome changeOption(DialogSession& session, const std::string& key,
                           const std::string& choice, std::string* message);

}  // namespace wqdialog
