// Resolving a conflicting pick: each current choice that rules the pick out is moved to a choice
// the printer allows, then the pick is made.
#pragma once

#include <string>

#include "dialog_session.h"
#include "ruled_out.h"

namespace wqdialog {

// The choice a cause moves to when a choice of `key` is picked over it: the one the PPD's
// *cupsUIResolver names for it (through a *cupsUIConstraints entry naming both options), else
// the cause's PPD default, else its first enabled item; never its current choice. Empty when
// there is none.
std::string resolvingChoice(DialogSession& session, const std::string& key, const Cause& cause);

// Moves `cause` to `to`: a pick on its pane's control; the duplex mode or the destination paper
// for those; otherwise (an installed option) a PPD mark and "NSPrintInfoDidChange". False with
// *error when the move is refused.
bool moveCause(DialogSession& session, const Cause& cause, const std::string& to,
               std::string* error);

// setOption, but a pick that current choices rule out first moves each cause (resolvingChoice,
// moveCause) and tries again, a few rounds at most, since a moved cause can bring in another.
// False with the reason in *error when it still cannot be picked.
bool setOptionResolving(DialogSession& session, const std::string& key, const std::string& choice,
                        std::string* error);

}  // namespace wqdialog
