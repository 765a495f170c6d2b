// Which label names a control: in the panes, a pop-up's label is the static text on its row, to
// its left. Read from the model's frames, so it holds for any pane and any language.
#pragma once

#include <string>

#include "platform/toolkit.h"

namespace wqgui {

// The shown label whose vertical centre lies within the control's height and whose right edge
// is left of the control, the nearest one; null when there is none. `root` is the pane's view.
NSTextField* labelOf(NSView* root, const NSView* control);

// The label's text without its trailing colon and spaces ("Media Type:" is "Media Type").
std::string labelName(const NSTextField* label);

}  // namespace wqgui
