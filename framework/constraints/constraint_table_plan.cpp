// The constraint run's plan of a control table.
#include "constraints/constraint_table_plan.h"

#include "constraints/constraint_engine_state_private.h"

namespace constraint_engine {

namespace {

// The class of a record's control, which decides what the casts below give for it.
const std::type_info* typeOf(const NSObject* control) {
  return control != nullptr ? &typeid(*control) : nullptr;
}

}  // namespace

TablePlan::~TablePlan() {
  clear();
}

void TablePlan::clear() {
  for (Entry& entry : entries_) CFRelease(entry.key);
  entries_.clear();
  checked_.clear();
  controls_.clear();
  table_ = nullptr;
  records_ = nullptr;
}

// The same records, each of the same kind and, but for labels (of which a run reads nothing
// else), with the same identifier, control object of the same class and keyword object: a cast
// of the same object to the same class gives the same answer.
bool TablePlan::describes(PDEControlTableRef table) const {
  if (table != table_) return false;
  if (table == nullptr) return true;
  if (table->records != records_ || table->count < 0 ||
      static_cast<size_t>(table->count) != entries_.size())
    return false;
  for (size_t i = 0; i < checked_.size(); ++i) {
    const PDEControlData& record = table->records[i];
    const Checked& checked = checked_[i];
    if (record.kind != checked.kind) return false;
    // A run reads nothing of a label but that it is one.
    if (checked.kind == kPDEControlStaticText) continue;
    if (record.id != checked.id || record.control != checked.control || record.key != checked.key ||
        typeOf(record.control) != checked.type)
      return false;
  }
  return true;
}

bool TablePlan::bindTo(PDEControlTableRef table) {
  if (describes(table)) return false;
  clear();
  table_ = table;
  if (table == nullptr) return true;
  records_ = table->records;
  const size_t count = table->count > 0 ? static_cast<size_t>(table->count) : 0;
  entries_.resize(count);
  checked_.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const PDEControlData& record = table->records[i];
    Entry& entry = entries_[i];
    entry.id = record.id;
    entry.control = record.control;
    entry.kind = record.kind;
    entry.key = static_cast<CFStringRef>(CFRetain(record.key));
    entry.type = typeOf(record.control);
    entry.asControl = record.control != nullptr ? record.control->asControl() : nullptr;
    entry.asPopup = record.control != nullptr ? record.control->asPopUpButton() : nullptr;
    entry.keyed = record.kind != kPDEControlStaticText && utf8Text(record.key, &entry.keyText);
    checked_[i] = {entry.id, entry.kind, entry.control, entry.key, entry.type};
    if (entry.kind != kPDEControlStaticText) controls_.push_back(i);
  }
  return true;
}

}  // namespace constraint_engine
