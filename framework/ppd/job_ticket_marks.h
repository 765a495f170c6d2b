// Held marks: while a constraint run corrects choices, the PPD marks of corrections to plain
// one-choice options are held and made once per option at the end of the run, followed by at
// most one conflict check, instead of one libcups mark (with its full conflict check) per
// correction.
#pragma once

#include <cups/ppd.h>

#include <vector>

namespace job_ticket {

// Holds the marks that the job ticket makes on `ppd` for as long as it lives; on release the
// PPD ends up with exactly the marks, and the options' conflict flags, that marking each
// correction as it came would have left. Only one hold is active at a time: a hold made while
// another is active holds nothing. Marks of options whose marking touches other options
// (PageSize, PageRegion, InputSlot, ManualFeed, AP_D_InputSlot), of PickMany options and of
// custom values are made at once, after the held ones.
class HeldMarks {
 public:
  // The conflict check owed after held marks: it must leave every option's conflict flag as
  // ppdConflicts() would.
  using ConflictCheck = void (*)(ppd_file_t* ppd);

  // With a null `check`, the owed check is ppdConflicts().
  explicit HeldMarks(ppd_file_t* ppd, ConflictCheck check = nullptr);
  ~HeldMarks();
  HeldMarks(const HeldMarks&) = delete;
  HeldMarks& operator=(const HeldMarks&) = delete;

  // Whether this hold holds (false when another was active when it was made).
  bool holding() const { return active_; }
  // The choice held as marked for `option`; null when none is held for it.
  const ppd_choice_t* heldChoice(const ppd_option_t* option) const {
    return held_.empty() ? nullptr : heldChoiceOf(option);
  }
  // The options whose held choice was set since the last call.
  std::vector<const ppd_option_t*> takeChanged();
  // How many marks have been made through libcups while holding (those may move the marks of
  // other options too); held marks made by the hold itself are not counted.
  unsigned long marksMade() const { return marksMade_; }
  // Makes the held marks now; holding goes on.
  void release();
  // Makes the held mark of one option now, if there is one.
  void releaseOption(const ppd_option_t* option);

  // ppdIsMarked, and ppdMarkOption unless marked, as seen through the active hold on `ppd`
  // (straight to libcups when there is none).
  static void markUnlessMarked(ppd_file_t* ppd, const char* option, const char* choice);
  // Makes the held mark of option `option` of the active hold on `ppd`, if any, before that
  // option's marks are read the ordinary way.
  static void releaseFor(ppd_file_t* ppd, const char* option);

 private:
  struct Held {
    ppd_option_t* option;
    ppd_choice_t* choice;
  };
  const ppd_choice_t* heldChoiceOf(const ppd_option_t* option) const;
  void makeHeld();
  void make(const Held& held);
  void checkConflicts();
  bool isMarked(ppd_option_t* option, const char* optionName, const char* choice) const;
  void mark(ppd_option_t* option, const char* optionName, const char* choice);
  Held* find(const ppd_option_t* option);
  const Held* find(const ppd_option_t* option) const;

  ppd_file_t* ppd_;
  ConflictCheck check_;
  bool active_ = false;
  std::vector<Held> held_;  // in the order first held; a pane has few such options
  std::vector<const ppd_option_t*> changed_;
  bool checkOwed_ = false;  // a mark was held after libcups last checked for conflicts
  unsigned long marksMade_ = 0;
};

}  // namespace job_ticket
