// What a constraint run needs of a pane's control table, worked out once and kept while the
// table holds the same records: each record's control as the toolkit classes the run reads it
// through, and each keyed record's keyword as UTF-8. Private to the constraint engine.
#pragma once

#include <string>
#include <typeinfo>
#include <vector>

#include "controls/control_table.h"

namespace constraint_engine {

class TablePlan {
 public:
  // One record as the plan saw it, and what follows from that.
  struct Entry {
    SInt32 id;
    NSObject* control;
    PDEControlKind kind;
    CFStringRef key;             // retained while the plan holds it, so that no other string
                                 // can take its address
    const std::type_info* type;  // the control's class; null without a control
    NSControl* asControl;        // the control as an NSControl (null when it is none)
    NSPopUpButton* asPopup;      // and as a pop-up button
    bool keyed;                  // not a label, and its keyword converts to UTF-8
    std::string keyText;         // that keyword
  };

  TablePlan() = default;
  ~TablePlan();
  TablePlan(const TablePlan&) = delete;
  TablePlan& operator=(const TablePlan&) = delete;

  // Makes the plan describe `table` as it is now (null: no records); true when it had to be
  // worked out again.
  bool bindTo(PDEControlTableRef table);
  const std::vector<Entry>& entries() const { return entries_; }
  // The positions of the entries that are no labels, in table order.
  const std::vector<size_t>& controls() const { return controls_; }
  PDEControlTableRef table() const { return table_; }
  // The record of entry `i` of the bound table.
  PDEControlData* record(size_t i) const { return &table_->records[i]; }

 private:
  bool describes(PDEControlTableRef table) const;
  void clear();

  // What describes() compares of each record, kept apart and compact: every run reads it all.
  struct Checked {
    SInt32 id;
    PDEControlKind kind;
    NSObject* control;
    CFStringRef key;
    const std::type_info* type;
  };

  PDEControlTableRef table_ = nullptr;
  const PDEControlData* records_ = nullptr;
  std::vector<Entry> entries_;
  std::vector<Checked> checked_;
  std::vector<size_t> controls_;
};

}  // namespace constraint_engine
