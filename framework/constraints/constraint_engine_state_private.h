// What one constraint run knows while it evaluates its list: the stored-value cache with an
// index over it, and memos that keep repeated lookups cheap without changing what they find.
// Private to the constraint engine.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "constraints/constraint_engine.h"
#include "constraints/constraint_engine_apply_private.h"
#include "ppd/job_ticket_marks.h"

namespace constraint_engine {

// The text of a fixed-size keyword field of a constraint record (it may lack a terminator).
std::string_view fieldText(const char* field);

// A string's UTF-8 text; false when it has none (a null string).
bool utf8Text(CFStringRef string, std::string* text);

// Hashing for string maps that are looked up with string views.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
template <class Value>
using TextMap = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

// One run's evaluation state. The memos rest on three facts: an option model depends on the
// PPD only through the option's marked choice; the PPD's marks and the model dictionary change
// during a run only where the run stores a corrected choice; and the control table does not
// change at all. So after every store the facts of each option whose mark moved are learnt
// afresh, and the stored keyword is read from the model dictionary again when it was absent.
// The run's own marks are held (job_ticket::HeldMarks): a held choice counts as the option's
// mark.
class EvaluationState {
 public:
  EvaluationState(QVStoredValuePair** cache, SInt32* cacheCount, PDEControlTableRef table,
                  PDESessionRecord* session, ppd_file_t* ppd, job_ticket::HeldMarks* held);
  ~EvaluationState();
  EvaluationState(const EvaluationState&) = delete;
  EvaluationState& operator=(const EvaluationState&) = delete;

  // The current choice of `option` (UTF-8) in *choice, empty when it has none; false when a
  // constraint on it is to be skipped (the PPD gives no usable model for it, or the print
  // settings name no duplex mode for "Duplex").
  bool currentChoice(std::string_view option, std::string_view* choice);
  // The first non-label record whose keyword is `option`; null when the pane has none.
  PDEControlData* constrainedControl(std::string_view option);
  // What the apply step would learn by building the option model of `option`: whether it can
  // be built and where `choice` lies among its choices.
  KnownChoice constrainedChoice(std::string_view option, std::string_view choice);
  // Call before the run may store a corrected choice, and after it has stored one for `record`
  // (which may also have marked the PPD).
  void willStore();
  void noteStored(const PDEControlData* record);

 private:
  // What the PPD says of an option, as of one generation.
  struct OptionFacts {
    bool learnt = false;
    const ppd_option_t* option = nullptr;  // the PPD's option; null when it has none
    bool modelBuilt = false;               // SetupPPDUIOption would succeed
    bool usable = false;                   // and, for "Duplex", so did the duplex mode
    bool hasChoice = false;
    std::string choice;  // the model's current choice, UTF-8
    bool choicesKnown = false;
    std::vector<std::string> choices;  // the model's choice keywords, UTF-8 (made on demand)
    CFStringRef keyword = nullptr;     // the option keyword as a string, owned; made on demand
    bool keywordMade = false;
    bool cached = false;        // the stored-value cache holds a pair for the keyword
    std::string cachedValue;    // UTF-8 of the pair's value
    bool inModelKnown = false;  // whether the model dictionary has the keyword is known
    bool inModel = false;
    bool controlKnown = false;  // the constrained control of the keyword is known
    PDEControlData* control = nullptr;
  };

  // The entry of an option keyword, made on first sight; factsOf also learns it from the PPD.
  OptionFacts& entryOf(std::string_view option);
  OptionFacts& factsOf(std::string_view option);
  void learnFromPPD(const std::string& option, OptionFacts* facts);
  void learnChoices(OptionFacts* facts);
  ppd_option_t* findOption(const std::string& option);
  SInt16 markedIndex(ppd_option_t* source);
  // The marked choices of the PPD, one per marked option.
  std::vector<const ppd_choice_t*> markedChoices() const;
  CFStringRef keywordOf(std::string_view option, OptionFacts* facts);
  // The stored value of the option's keyword as read from the model dictionary; null when none.
  CFStringRef readStored(CFStringRef keyword);
  void learnModelKeys();
  bool mayBeStored(std::string_view option, OptionFacts* facts) const;
  void addPair(OptionFacts* facts, CFStringRef keyword, CFStringRef value);

  QVStoredValuePair** cache_;
  SInt32* cacheCount_;
  PDEControlTableRef table_;
  PDESessionRecord* session_;
  ppd_file_t* ppd_;
  job_ticket::HeldMarks* held_;
  unsigned long marksMade_ = 0;  // the hold's count of marks made, as of the last store
  bool marksTaken_ = false;
  std::vector<const ppd_choice_t*> marks_;  // as they stood after the last store
  TextMap<OptionFacts> options_;
  std::vector<std::string> tableKeys_;  // UTF-8 keyword per record; empty for none
  std::vector<bool> tableKeyed_;
  bool modelResolved_ = false;
  CFMutableDictionaryRef model_ = nullptr;  // lent by the print settings
  std::unordered_set<std::string, TextHash, std::equal_to<>> modelKeys_;  // UTF-8
};

}  // namespace constraint_engine
