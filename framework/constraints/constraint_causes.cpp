// The causes of a ruled-out control or item: the local list's constraints in force against it,
// matched as the constraint run matches them, without changing anything.
#include "constraints/constraint_causes.h"

#include <algorithm>

#include "constraints/constraint_engine_state_private.h"
#include "controls/control_data.h"

using constraint_engine::fieldText;

namespace {

class CauseFinder {
 public:
  CauseFinder(const UIConstraintRecord* list, SInt32 count, PDEControlTableRef table,
              PDESessionRecord* session, ppd_file_t* ppd)
      : list_(list),
        count_(list != nullptr ? count : 0),
        held_(ppd),
        state_(&cache_, &cacheCount_, table, session, ppd, &held_, &index_) {}
  ~CauseFinder() { QVStoredValueCacheRelease(&cache_, &cacheCount_); }
  CauseFinder(const CauseFinder&) = delete;
  CauseFinder& operator=(const CauseFinder&) = delete;

  std::vector<UIConstraintCause> itemCauses(std::string_view key, std::string_view choice) {
    std::vector<UIConstraintCause> causes;
    forEachInForce(key, [&](const UIConstraintRecord& constraint) {
      if (fieldText(constraint.choice2) == choice) add(constraint, &causes);
    });
    return causes;
  }

  // The control the run rules on for `key`; null when the pane has none.
  PDEControlData* control(std::string_view key) { return state_.constrainedControl(key); }

  std::vector<UIConstraintCause> controlCauses(const PDEControlData* record, std::string_view key) {
    std::vector<UIConstraintCause> causes;
    if (record->kind == kPDEControlIcon) return causes;
    const bool hasItems =
        record->kind == kPDEControlPopupButton || record->kind == kPDEControlRadioGroup;
    // A check box, or a kind the run does not know, goes disabled whole for any constraint.
    forEachInForce(key, [&](const UIConstraintRecord& constraint) {
      if (!hasItems || constraint.choice2[0] == '\0') add(constraint, &causes);
    });
    if (!hasItems || PDEControlDataIsEnabled(record) || enabledItems(record) > 1) return causes;
    // The lone-item rule: what disabled the other items disabled the control.
    forEachInForce(key, [&](const UIConstraintRecord& constraint) {
      const std::string_view choice2 = fieldText(constraint.choice2);
      if (choice2.empty()) return;
      const SInt32 position = state_.constrainedChoice(key, choice2).position;
      if (position >= 0 && !PDEControlDataItemIsEnabled(record, position + 1))
        add(constraint, &causes);
    });
    return causes;
  }

 private:
  // Calls `visit` with every record of the list that rules on `key` and is in force now.
  template <class Visit>
  void forEachInForce(std::string_view key, Visit visit) {
    for (SInt32 i = 0; i < count_; ++i) {
      const UIConstraintRecord& constraint = list_[i];
      if (fieldText(constraint.option2) != key) continue;
      const std::string_view choice1 = fieldText(constraint.choice1);
      std::string_view current;
      if (choice1.empty() || !state_.currentChoice(fieldText(constraint.option1), &current) ||
          current != choice1)
        continue;
      visit(constraint);
    }
  }

  static SInt32 enabledItems(const PDEControlData* record) {
    SInt32 enabled = 0;
    const SInt32 count = PDEControlDataItemGetCount(record);
    for (SInt32 item = 1; item <= count; ++item)
      enabled += PDEControlDataItemIsEnabled(record, item);
    return enabled;
  }

  static void add(const UIConstraintRecord& constraint, std::vector<UIConstraintCause>* causes) {
    UIConstraintCause cause{std::string(fieldText(constraint.option1)),
                            std::string(fieldText(constraint.choice1))};
    if (std::find(causes->begin(), causes->end(), cause) == causes->end())
      causes->push_back(std::move(cause));
  }

  const UIConstraintRecord* list_;
  SInt32 count_;
  QVStoredValuePair* cache_ = nullptr;
  SInt32 cacheCount_ = 0;
  job_ticket::HeldMarks held_;
  constraint_engine::ListIndex index_;  // of the keywords asked about
  constraint_engine::EvaluationState state_;
};

}  // namespace

bool UIConstraintsPPDCollectCauses(const UIConstraintRecord* list, SInt32 count,
                                   PDEControlTableRef table, PDESessionRecord* session,
                                   std::string_view key, const std::string_view* choice,
                                   std::vector<UIConstraintCause>* causes) {
  causes->clear();
  ppd_file_t* ppd = nullptr;
  if (table == nullptr || GetPPDReference(session, &ppd) != noErr || ppd == nullptr) return false;
  bool shown = false;
  {
    CauseFinder finder(list, count, table, session, ppd);
    PDEControlData* record = finder.control(key);
    shown = record != nullptr;
    if (shown)
      *causes =
          choice != nullptr ? finder.itemCauses(key, *choice) : finder.controlCauses(record, key);
  }
  FreePPDReference(ppd);
  return shown;
}
