// What one constraint run knows while it evaluates its list: the stored-value cache with an
// index over it, and memos that keep repeated lookups cheap without changing what they find.
// Private to the constraint engine.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "constraints/constraint_engine.h"
#include "constraints/constraint_engine_apply_private.h"
#include "constraints/constraint_list_index.h"
#include "ppd/job_ticket_marks.h"

namespace constraint_engine {

// The text of a fixed-size keyword field of a constraint record (it may lack a terminator).
std::string_view fieldText(const char* field);

// A string's UTF-8 text; false when it has none (a null string).
bool utf8Text(CFStringRef string, std::string* text);

// One run's evaluation state, over the options of a list index (positions in its option set;
// names not in the set are added to it). The memos rest on three facts: an option model
// depends on the PPD only through the option's marked choice; the PPD's marks and the model
// dictionary change during a run only where the run stores a corrected choice; and the control
// table does not change at all. So after every store the facts of each option whose mark moved
// are learnt afresh, and the stored keyword is known to have a value. The run's own marks are
// held (job_ticket::HeldMarks): a held choice counts as the option's mark. Without a
// stored-value cache (null `cache`), the values it would hold are kept by the run alone.
class EvaluationState {
 public:
  EvaluationState(QVStoredValuePair** cache, SInt32* cacheCount, PDEControlTableRef table,
                  PDESessionRecord* session, ppd_file_t* ppd, job_ticket::HeldMarks* held,
                  ListIndex* index);
  ~EvaluationState() = default;
  EvaluationState(const EvaluationState&) = delete;
  EvaluationState& operator=(const EvaluationState&) = delete;

  // The current choice of the option at `option`: its position among the option's choices1 in
  // *position (-1 when it is none of them, or the option has no current choice); false when a
  // constraint on it is to be skipped (the PPD gives no usable model for it, or the print
  // settings name no duplex mode for "Duplex").
  bool currentChoiceAt(int option, int* position) {
    // A settled choice is kept compact and read inline, as every record asks.
    const std::vector<ListIndex::SettledChoice>& settled = index_->settled;
    if (static_cast<size_t>(option) < settled.size() &&
        settled[static_cast<size_t>(option)].epoch == epoch_) {
      *position = settled[static_cast<size_t>(option)].position;
      if (*position != ListIndex::kUnusable) return true;
      *position = -1;
      return false;
    }
    return learnCurrentChoice(option, position);
  }
  // The first non-label record whose keyword is the option's; null when the pane has none.
  PDEControlData* constrainedControlAt(int option);
  // What the apply step would learn by building the option model: whether it can be built and
  // where `choice` lies among its choices.
  KnownChoice constrainedChoiceAt(int option, std::string_view choice);
  // Call after the run has stored a corrected choice for constrainedControlAt(option) (which
  // may also have marked the PPD).
  void noteStored(int option);
  // The model dictionary once the run has read it; null before, or when there is none.
  CFMutableDictionaryRef modelDictionary() const { return model_; }

  // The same by keyword (UTF-8); currentChoice gives the choice itself, empty when none.
  bool currentChoice(std::string_view option, std::string_view* choice);
  PDEControlData* constrainedControl(std::string_view option) {
    return constrainedControlAt(index_->add(option));
  }
  KnownChoice constrainedChoice(std::string_view option, std::string_view choice) {
    return constrainedChoiceAt(index_->add(option), choice);
  }

 private:
  // The option's state in this run (every lookup of the run asks, so the usual case is inline).
  OptionRunState& stateOf(int option) {
    std::vector<OptionRunState>& states = index_->runStates;
    if (static_cast<size_t>(option) < states.size()) {
      OptionRunState& state = states[static_cast<size_t>(option)];
      if (state.run == run_) return state;
    }
    return startState(option);
  }
  // currentChoiceAt for an option whose current choice is not settled.
  bool learnCurrentChoice(int option, int* position);
  // Grows the states to the options known and starts the option's state for this run.
  OptionRunState& startState(int option);
  // The option's state with its PPD facts learnt for this epoch.
  OptionRunState& factsOf(int option) {
    OptionRunState& facts = stateOf(option);
    if (facts.learnt != epoch_) learnFromPPD(option, &facts);
    return facts;
  }
  void learnFromPPD(int option, OptionRunState* facts);
  SInt16 markedIndex(const ppd_option_t* source);
  // Reads the stored value of the option's keyword unless the run knows it already.
  void readStoredOnce(int option);
  // The stored value of the option's keyword as read from the model dictionary; null when none.
  CFStringRef readStored(CFStringRef keyword);
  // Reads the model dictionary once per run, and its keys.
  void resolveModel();
  void learnModelKeys();
  bool mayBeStored(int option, OptionRunState* facts);
  void addPair(OptionRunState* facts, CFStringRef keyword, CFStringRef value);
  // Drops the option's settled current choice.
  void unsettle(int option);

  QVStoredValuePair** cache_;
  SInt32* cacheCount_;
  PDEControlTableRef table_;
  PDESessionRecord* session_;
  ppd_file_t* ppd_;
  job_ticket::HeldMarks* held_;
  ListIndex* index_;
  unsigned long run_;            // this run's number
  unsigned long epoch_;          // PPD facts learnt at this epoch hold
  unsigned long marksMade_ = 0;  // the hold's count of marks made, as of the last store
  bool tableMapped_ = false;
  bool modelResolved_ = false;
  bool noModelReported_ = false;  // the failed read of the model dictionary answers one read
  CFMutableDictionaryRef model_ = nullptr;  // lent by the print settings
  size_t modelKeysFor_ = 0;                 // options whose presence the model's keys settled
};

}  // namespace constraint_engine
