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

// Reports `key` changed to `choice` outside the panes. False with a note in *note when no pane
// lists the key (nothing was reported; this is not an error for the dialog).
bool changeOption(DialogSession& session, const std::string& key, const std::string& choice,
                  std::string* note);

}  // namespace wqdialog
