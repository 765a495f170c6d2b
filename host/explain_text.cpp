// The explanation of a control or choice.
#include "explain_text.h"

#include "pane_actions.h"
#include "ruled_out.h"
#include "user_actions.h"

namespace wqhost {

using wqdialog::PickAnswer;

bool explainChoice(wqdialog::DialogSession& session, const std::string& key,
                   const std::string* choice, std::string* line, std::string* error) {
  // The same answer a pick gets, so that what is explained and what is refused agree.
  const wqdialog::PickAnswer answer = wqdialog::answerPick(session, key, choice);
  const std::string subject = answer.key + (choice != nullptr ? "=" + answer.choice : "");
  switch (answer.kind) {
    case PickAnswer::Kind::kNotShown:
    case PickAnswer::Kind::kNotOffered:
      *error = answer.error;
      return false;
    case PickAnswer::Kind::kRuledOut:
      *line =
          subject + " is ruled out by " + wqdialog::describeCauses(session.ppd(), answer.causes);
      break;
    case PickAnswer::Kind::kOnlyChoice:
      *line =
          answer.key + " offers only one choice (" +
          wqdialog::representedText(static_cast<NSPopUpButton*>(answer.control)->itemAtIndex(0)) +
          ")";
      break;
    case PickAnswer::Kind::kDisabled:
      *line = subject + " is disabled, but no current choice rules it out";
      break;
    case PickAnswer::Kind::kShown:  // what the control shows is never ruled out
    case PickAnswer::Kind::kFree:
      *line = "nothing rules out " + subject;
      break;
  }
  return true;
}

}  // namespace wqhost
