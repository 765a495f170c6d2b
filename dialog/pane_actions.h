// The dialog-level user actions shared by the command line and the terminal session: a pick on
// the control bound to a PPD keyword, and an option changed outside the panes.
#pragma once

#include <string>

#include "dialog_session.h"
#include "ruled_out.h"

namespace wqdialog {

// The one answer to "may `choice` be picked for `key` now?" (`choice` null: the control as a
// whole), which picks, their refusals and explanations all take, so that they cannot disagree.
// It finds the shown control bound to `key` and brings its pane up (willShow), as the user
// turns to it. Keywords and choices are matched exactly, else ignoring case.
struct PickAnswer {
  enum class Kind {
    kNotShown,    // no pane shows a control for the key (*error says why, with the nearest key)
    kNotOffered,  // the control does not offer the choice (*error lists what it offers)
    kShown,       // the control shows this choice already: a pick of it changes nothing
    kFree,        // nothing rules it out
    kRuledOut,    // current choices rule it out: `causes`
    kOnlyChoice,  // the control is a pop-up with a single item, disabled by nature
    kDisabled,    // disabled, though no current choice rules it out
  };
  Kind kind = Kind::kNotShown;
  std::string key;     // as the PPD spells it
  std::string choice;  // as the control spells it (empty for the control as a whole)
  std::vector<Cause> causes;
  NSControl* control = nullptr;  // its pane up
  size_t pane = 0;
  std::string error;  // kNotShown, kNotOffered
};
PickAnswer answerPick(DialogSession& session, const std::string& key, const std::string* choice);

// Picks `choice` in the control bound to `key` as a click does (pickChoice), by answerPick:
// a choice the control already shows succeeds and changes nothing; one that nothing rules out
// is picked; otherwise false with the reason in *error and nothing changed. A pick that
// current choices rule out names them: "MediaType=Transparency conflicts with Staple: Top Left
// (Finishing)".
bool setOption(DialogSession& session, const std::string& key, const std::string& choice,
               std::string* error);

// Whether a pick of `choice` in `control` is ruled out: the control is disabled, or the
// pop-up's item of that choice is.
bool ruledOut(const NSControl* control, const std::string& choice);

// What became of an option reported changed outside the panes.
enum class ChangeOutcome {
  kReported,    // marked in the PPD and told to every pane that lists the key
  kMarkedOnly,  // marked in the PPD, where the panes' constraints see it; no pane lists the key
  kRefused,     // the PPD does not offer the choice: nothing marked, nothing told
};

// Reports `key` changed to `choice` outside the panes (DialogSession::reportChanged), once the
// PPD is found to offer that choice (its exact keyword, or a custom value of an option with a
// custom choice). For kMarkedOnly and kRefused, *message says what was done or why not.
ChangeOutcome changeOption(DialogSession& session, const std::string& key,
                           const std::string& choice, std::string* message);

}  // namespace wqdialog
