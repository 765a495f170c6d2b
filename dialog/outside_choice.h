// A choice of an option no pane shows (the duplex mode, the paper, any other PPD option), made
// for a while the way the printing system makes it, so that the panes' own constraint pass says
// what it rules out: a job option, a default or a preset entry is checked by the same rules as a
// pick.
#pragma once

#include <optional>
#include <string>

#include "dialog_session.h"
#include "print_copy.h"

namespace wqdialog {

class OutsideChoice {
 public:
  // Makes `choice` of `key` as the panes' constraints read it: the duplex mode for Duplex (None,
  // DuplexNoTumble, DuplexTumble), which they take from the print settings, else a PPD mark
  // (PageSize too: the panes read the paper from the mark), followed by "NSPrintInfoDidChange".
  // The panes refresh and move what it rules out. made() is false, with *error, when the PPD
  // has no such choice.
  OutsideChoice(DialogSession& session, const std::string& key, const std::string& choice,
                std::string* error);
  // Puts the option back as it was, and the panes refresh again.
  ~OutsideChoice();
  OutsideChoice(const OutsideChoice&) = delete;
  OutsideChoice& operator=(const OutsideChoice&) = delete;

  bool made() const { return made_; }

 private:
  DialogSession& session_;
  std::string key_;
  std::string before_;  // the choice marked before (a PPD mark)
  std::optional<TopLevelSnapshot> snapshot_;
  bool made_ = false;
};

// The duplex mode a Duplex choice stands for (1 simplex, 2 long edge, 3 short edge); 0: none.
int duplexModeOf(const std::string& choice);

}  // namespace wqdialog
