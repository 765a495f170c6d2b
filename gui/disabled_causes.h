// Why a control or a pop-up item is disabled, said for its tooltip and accessible description:
// the current choices that rule it out, each with its pane. The causes are the dialog's own (the
// terminal program's explanations use them too); the window names each in the words it shows,
// the cause's label and shown choice, so that the tooltip matches the screen.
#pragma once

#include <string>
#include <vector>

#include "dialog_session.h"
#include "ruled_out.h"

namespace wqgui {

// "Ruled out by Media Type: Transparency (Setup)"; several causes are joined by ", ". For a
// control (`item` null) its causes as a whole; for an item, its choice's. A general sentence
// when the dialog names no cause.
std::string disabledCause(wqdialog::DialogSession& session, const NSControl* control,
                          const NSMenuItem* item);

// The same sentence for causes found elsewhere (the constraints on the duplex mode or paper).
std::string ruledOutText(wqdialog::DialogSession& session,
                         const std::vector<wqdialog::Cause>& causes);

}  // namespace wqgui
