// Why a control or a pop-up item is disabled, said for its tooltip and accessible description:
// the current choices that rule it out, each with its pane.
//
// This is the window's one hook for explanations; it reads the PPD's constraints against the
// choices the panes show, and gives way to the dialog's own causes once the dialog offers them.
#pragma once

#include <string>

#include "dialog_session.h"

namespace wqgui {

// "Ruled out by Media Type: Transparency (Setup)"; several causes are joined by "; ". For a
// control, every constraint on its option counts; for an item, those on its choice. A general
// sentence when no current choice can be named.
std::string disabledCause(wqdialog::DialogSession& session, const NSControl* control,
                          const NSMenuItem* item);

}  // namespace wqgui
