// Choices the user did not make never change silently: the dialog looks at the choice every
// shown control shows before and after each action and reports each one that moved, with what
// rules its old choice out. It also keeps what the job carries for a shown control equal to
// what that control shows.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "dialog_session.h"
#include "ruled_out.h"

namespace wqdialog {

// The choice keyword a shown pop-up or check box shows, with the pane it is on.
struct ShownChoice {
  std::string key;
  std::string choice;
  size_t pane = 0;
};

// Every shown pop-up and check box bound to a PPD keyword, in pane and view order, the first
// per keyword. A check box shows its option's first choice when off and its second when on (as
// the panes store it); a pop-up with nothing selected shows nothing and is left out.
std::vector<ShownChoice> shownChoices(const DialogSession& session);

// A choice the user did not pick in the action, moved by the panes or the dialog.
struct Move {
  std::string key;
  std::string from;  // the choice shown (or, for a stored value no control shows, stored) before
  std::string to;    // the choice shown now
  std::vector<Cause> causes;  // what rules `from` out now
  bool offered = true;        // whether the PPD offers `from` at all
};

// "MediaType: Transparency -> Plain Paper (ruled out by 2-Sided Printing: Long-Edge Binding)",
// with the PPD's texts; "(not offered)" for an old choice the PPD lacks, "(moved by the panes)"
// when nothing rules it out now.
std::string describeMove(ppd_file_t* ppd, const Move& move);

class MoveWatch {
 public:
  // Takes the first look at what the panes show.
  explicit MoveWatch(DialogSession& session);

  // The moves since the last look, leaving out the keys the user picked in the action, then
  // what aligning the stored choices with the shown ones moved (see alignStoredWithShown). Takes
  // a new look.
  std::vector<Move> collect(const std::set<std::string>& picked = {});
  // Takes a new look without reporting: for changes the user asked for as a whole (a preset).
  void look();

 private:
  DialogSession& session_;
  std::vector<ShownChoice> last_;
};

// The choices the panes were asked to start from that they show otherwise once made: for each
// shown control, its choice in `remembered` (the queue's remembered choices as they were before
// the panes were made; null for none), else its option's default (the PPD's, under the user's
// lpoptions) when `orDefaults`, when the PPD offers it and the panes' constraint pass moved it.
// What rules it out now is its cause. A stored choice the control cannot show is left to
// alignStoredWithShown. With `orDefaults` false, only the choices `remembered` holds are looked at
// (a preset).
std::vector<Move> movedStartingChoices(DialogSession& session, CFDictionaryRef remembered,
                                       bool orDefaults = true);

// The choices `settings` (a print settings dictionary) remembers for `queue` (lent), or null.
CFDictionaryRef storedChoices(CFDictionaryRef settings, const std::string& queue);

// What the job carries for a shown control is what it shows. Each shown control whose stored
// choice (in the queue's model dictionary) is missing, not a string, or another choice than the
// one shown has the shown choice stored; then "NSPrintInfoDidChange" lets the panes refresh from
// the stored choices, which may move more, until nothing differs (a few rounds at most). Answers
// the moves, from the stored value to the shown choice.
std::vector<Move> alignStoredWithShown(DialogSession& session);

}  // namespace wqdialog
