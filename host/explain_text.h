// What --explain and the terminal session's "why" say about a control or one of its choices:
// what rules it out, each cause with the pane that shows it.
#pragma once

#include <string>
#include <vector>

#include "dialog_session.h"

namespace wqhost {

// One line: "MediaType=Transparency is ruled out by Staple: Top Left (Finishing)", "nothing
// rules out MediaType", ... False with *error when no pane shows the key or, with a choice, the
// control does not offer it.
bool explainChoice(wqdialog::DialogSession& session, const std::string& key,
                   const std::string* choice, std::string* line, std::string* error);

}  // namespace wqhost
