// Resolving a conflicting pick: each current choice that rules the pick out is moved to a choice
// the printer allows, then the pick is made.
#pragma once

#include <string>
#include <vector>

#include "choice_moves.h"
#include "dialog_session.h"
#include "ruled_out.h"

namespace wqdialog {

// The choice a cause moves to when a choice of `key` is picked over it: the one the PPD's
// *cupsUIResolver names for it (through a *cupsUIConstraints entry naming both options), else
// the cause's PPD default, else its first enabled item; never its current choice. Empty when
// there is none.
std::string resolvingChoice(DialogSession& session, const std::string& key, const Cause& cause);

// Moves `cause` to `to`: a pick on its pane's control; the duplex mode or the destination paper
// for those; for any other option on no pane a PPD mark and "NSPrintInfoDidChange". False with
// *error when the move is refused.
bool moveCause(DialogSession& session, const Cause& cause, const std::string& to,
               std::string* error);

// setOption, but a pick that current choices rule out first moves each cause (resolvingChoice,
// moveCause) and tries again, a few rounds at most, since a moved cause can bring in another.
// An installed option is never moved: it says what the printer has. The causes on no pane that
// were moved (duplex, paper) are added to *unshown as moves ruled out by the pick (what a pane
// shows is seen moving by a MoveWatch). False with the reason in *error when it still cannot be
// picked.
bool setOptionResolving(DialogSession& session, const std::string& key, const std::string& choice,
                        std::vector<Move>* unshown, std::string* error);

}  // namespace wqdialog
