// The plain-text rendering of the panes for a person: each pane a titled box of its shown
// controls, top to bottom, with their current values; disabled controls and items marked.
#pragma once

#include <string>
#include <vector>

#include "dialog_session.h"

namespace wqhost {

using wqdialog::DialogSession;
using wqdialog::LoadedPane;

// Marker appended to disabled controls (once, after the control when its label is greyed with
// it), greyed labels of enabled controls and the choices that cannot be picked.
inline constexpr const char* kDisabledMark = "(disabled)";

// The lines of one pane's box (without the box), top row first. `ppd` (the session's, may be
// null) gives the texts of the check boxes' choices.
std::vector<std::string> paneLines(const LoadedPane& pane, ppd_file_t* ppd);

// Draws `lines` in a box titled `title`.
std::string boxed(const std::string& title, const std::vector<std::string>& lines);

// Every pane, each brought up first as the dialog does; then the log, if any.
std::string renderSessionText(DialogSession& session, const std::vector<std::string>& log);

}  // namespace wqhost
