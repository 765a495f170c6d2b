// Which label names a control: in the panes, a pop-up's label is the static text on its row, to
// its left; a check box is named by its own title. Read from the model's frames, so it holds
// for any pane and any language. A control has one name wherever a user reads it: its label.
#pragma once

#include <string>

#include "dialog_session.h"
#include "platform/toolkit.h"

namespace wqdialog {

// The shown label whose vertical centre lies within the control's height and whose right edge
// is left of the control, the nearest one; null when there is none. `root` is the pane's view.
NSTextField* labelOf(NSView* root, const NSView* control);

// The label's text without its trailing colon and spaces ("Media Type:" is "Media Type").
std::string labelName(const NSTextField* label);

// The name of the shown control bound to `key`, as its pane labels it in the user's language
// ("Media Type"; a check box's title), or "" when no pane shows it or it has no label.
std::string controlName(const DialogSession& session, const std::string& key);

}  // namespace wqdialog
