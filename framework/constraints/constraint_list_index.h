// The constraint run's index of a constraint list: every option keyword the list names, once,
// with the records rewritten as positions in that set, and the PPD option of each keyword. It
// is made once per list and kept while the list holds the same bytes; the PPD options are
// looked up again whenever the PPD's option index is not the one they were found in. Private to
// the constraint engine.
#pragma once

#include <cups/ppd.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "constraints/constraint_list.h"
#include "constraints/constraint_table_plan.h"
#include "constraints/verified_records.h"
#include "controls/control_table.h"
#include "platform/collections.h"

namespace constraint_engine {

// Hashing for string maps that are looked up with string views.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
template <class Value>
using TextMap = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

// One option keyword, exactly as the list spells it.
struct IndexedOption {
  std::string name;
  CFStringRef keyword = nullptr;      // the bytes as a UTF-8 string (owned); null when invalid
  std::vector<std::string> choices1;  // the distinct non-empty choice1 texts of its records
  // "Duplex", whose current choice follows the print settings' duplex mode, not the PPD mark.
  bool duplex = false;
};

// One record as positions: option1 and option2 in the option set, choice1 among option1's
// choices1 (-1 when empty: it never matches). Kept small: every run reads them all.
struct IndexedRecord {
  int option1;
  int choice1;
  int option2;
};

// A record's choice2 as a string made from its text (null when that is no UTF-8), unless the
// field lacks its terminator (made false).
struct IndexedChoice2 {
  bool made;
  CFStringRef string;  // owned by the index
};

// What one run knows of an option; kept with the index so that runs reuse the storage. Valid
// for the run whose number `run` holds; the PPD facts only while `learnt` is the run's epoch.
struct OptionRunState {
  // What every run reads, first.
  unsigned long run = 0;
  unsigned long learnt = 0;
  const ppd_option_t* option = nullptr;  // the PPD's option; null when it has none or no choices
  CFTypeRef value = nullptr;  // the value seen with the model's keys when a string (lent)
  int current = -1;
  bool modelBuilt = false;  // SetupPPDUIOption would succeed
  bool usable = false;      // and, for "Duplex", so did the duplex mode
  bool hasChoice = false;
  bool cached = false;        // the stored-value cache holds a pair for the keyword
  bool inModelKnown = false;  // whether the model dictionary has the keyword is known
  bool inModel = false;
  bool prefetched = false;    // the value under the keyword was seen with the keys
  bool currentKnown = false;  // the position of the current choice among choices1 is known
  // The model's current choice, UTF-8: the PPD's own keyword, which outlives the run, or for
  // "Duplex" the model's, kept here.
  std::string_view choice;
  std::string modelChoice;
  bool choiceIsModels = false;
  std::string_view choiceText() const { return choiceIsModels ? modelChoice : choice; }
  std::string cachedValue;  // UTF-8 of the pair's value
};

class ListIndex {
 public:
  ListIndex() = default;
  ~ListIndex();
  ListIndex(const ListIndex&) = delete;
  ListIndex& operator=(const ListIndex&) = delete;

  // Indexes `count` records (none for a null list), replacing what was indexed before.
  void build(const UIConstraintRecord* list, SInt32 count);
  // Whether it indexes exactly these records.
  bool holds(const UIConstraintRecord* list, SInt32 count) const;
  // The copy of the records it indexes, unchanged while its number `copyGeneration` is.
  const std::vector<UIConstraintRecord>& copy() const { return copy_; }
  unsigned long copyGeneration() const { return copyGeneration_; }

  const std::vector<IndexedRecord>& records() const { return records_; }
  const IndexedChoice2& choice2Of(size_t record) const { return choices2Of_[record]; }
  size_t optionCount() const { return options_.size(); }
  const IndexedOption& option(int position) const { return options_[position]; }
  // The position of `name`; -1 when the set lacks it (find), or added to the set (add).
  int find(std::string_view name) const;
  int add(std::string_view name);

  // ppdFindOption for the option at `position` on `ppd`, as of the last bindTo(ppd).
  ppd_option_t* ppdOption(int position) {
    // Options added since the last binding are looked up now.
    if (static_cast<size_t>(position) >= found_.size()) bindFrom(found_.size());
    return found_[static_cast<size_t>(position)];
  }
  // Looks the options up on `ppd` again unless its option index is still the one they were
  // found in (the same options at the same places with the same keywords, so that libcups's
  // lookup would find the same ones).
  void bindTo(ppd_file_t* ppd);
  // The positions whose PPD option is `option`.
  const std::vector<int>* positionsOf(const ppd_option_t* option) const;

  // Set while a run uses the index, so that a run within it uses an index of its own.
  bool inUse = false;
  // Cleared when a lease begins: the table plan is bound again for the first table asked about.
  bool planBound = false;
  // One per option position (the run grows it as the set grows).
  std::vector<OptionRunState> runStates;
  // The current choice of an option once nothing more can change it until its facts are learnt
  // afresh: its position among choices1, or kUnusable; valid while `epoch` is the run's.
  static constexpr int kUnusable = -2;
  struct SettledChoice {
    unsigned long epoch;
    int position;
  };
  std::vector<SettledChoice> settled;
  // The value under an option's keyword as the model's keys showed it (a string, else null),
  // for the run numbered `run`.
  struct SeenValue {
    unsigned long run;
    CFTypeRef value;
  };
  std::vector<SeenValue> seenValues;
  // Room a run reuses: the model's entries.
  struct Scratch {
    std::vector<CFTypeRef> keys, values;
    std::string text;
  };
  Scratch scratch;

  // The control table as the last run saw it. The entry of each option's constrained control
  // (the first keyed record of its keyword) is kept with it.
  TablePlan tablePlan;
  // Binds the plan to `table` and maps the options known now; once per lease, as a run does not
  // change its control table.
  void mapControls(PDEControlTableRef table);
  // The constrained control of the option at `position`, after mapControls; null when none.
  PDEControlData* controlAt(int position);

  // The option position of each of the model dictionary's `keys` (-1: none). The keys of the
  // last call are kept (retained, so that no other key can take their addresses) with their
  // positions, which are found again unless the keys are the same objects and no option was
  // added since; a key equals an option's keyword exactly when their texts are equal.
  const std::vector<int>& modelKeyPositions(const std::vector<CFTypeRef>& keys);

 private:
  bool boundAsNow(ppd_file_t* ppd) const;
  void clear();
  void grow();
  // The slot of `name`: where it is, or the free one where it would go.
  size_t placeOf(std::string_view name, size_t hash) const;
  void bindFrom(size_t first);
  void mapControlsFrom(size_t first);
  void forgetModelKeys();

  const UIConstraintRecord* list_ = nullptr;
  std::vector<UIConstraintRecord> copy_;
  unsigned long copyGeneration_ = 0;
  std::vector<IndexedRecord> records_;
  std::vector<IndexedChoice2> choices2Of_;
  std::vector<IndexedOption> options_;
  // Open addressing over the options' names: hash and position per slot, -1 when free.
  struct Place {
    size_t hash;
    int position;
  };
  std::vector<Place> places_;
  TextMap<CFStringRef> choices2_;  // owned

  ppd_file_t* ppd_ = nullptr;  // the PPD the options were looked up in
  bool indexed_ = false;       // whether it had an option index to check against
  // That index's options, in order, with the first 16 bytes of each keyword field as they were;
  // libcups reads a keyword up to its terminator, so one that ends in those bytes is the same
  // keyword when they are the same. Kept compact: every run reads them all.
  struct SeenOption {
    const ppd_option_t* option;
    std::uint64_t head[2];
  };
  std::vector<SeenOption> seen_;
  // The whole keyword field of each seen option whose keyword is longer (by position).
  std::vector<std::pair<size_t, std::array<char, PPD_MAX_NAME>>> seenLong_;
  std::vector<ppd_option_t*> found_;  // per position, found so far
  std::unordered_map<const ppd_option_t*, std::vector<int>> byOption_;

  std::vector<int> controlAt_;        // per position, the plan's entry of its control; -1: none
  size_t controlsMapped_ = 0;         // positions mapped
  std::vector<CFTypeRef> modelKeys_;  // retained
  std::vector<int> modelKeyPositions_;
  size_t modelKeysMapped_ = 0;  // options known when their positions were found
};

// The index of a constraint list, from a few kept for the lists last run; one made for the
// call when the kept one is in use. The index is marked in use while the lease lives.
class ListIndexLease {
 public:
  ListIndexLease(const UIConstraintRecord* list, SInt32 count);
  ~ListIndexLease();
  ListIndexLease(const ListIndexLease&) = delete;
  ListIndexLease& operator=(const ListIndexLease&) = delete;
  ListIndex* get() const { return index_; }

 private:
  std::unique_ptr<ListIndex> own_;
  ListIndex* index_ = nullptr;
  void verify();

  const UIConstraintRecord* list_;
  VerifiedRecords previous_;  // those of a run this one runs within
};

}  // namespace constraint_engine
