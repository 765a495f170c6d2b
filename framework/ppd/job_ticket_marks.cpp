// Held marks: corrections' marks of plain one-choice options kept back during a constraint run
// and made once per option at its end, with one conflict check when one is due.
#include "ppd/job_ticket_marks.h"

#include <strings.h>

#include <cstring>

namespace job_ticket {

namespace {

// The hold in force; the panes run on one thread.
HeldMarks* gActive = nullptr;

// Options whose marking in libcups also unmarks another option, or is handled apart.
bool marksOtherOptions(const char* option) {
  static const char* const kSpecial[] = {"PageSize", "PageRegion", "InputSlot", "ManualFeed",
                                         "AP_D_InputSlot"};
  for (const char* special : kSpecial) {
    if (strcasecmp(option, special) == 0) return true;
  }
  return false;
}

// The choice libcups marks for `choice`: the first whose keyword matches ignoring case; null
// when there is none or the text names a custom value.
ppd_choice_t* plainChoice(ppd_option_t* option, const char* choice) {
  if (strncasecmp(choice, "Custom.", 7) == 0 || choice[0] == '{') return nullptr;
  for (int i = 0; i < option->num_choices; ++i) {
    if (strcasecmp(option->choices[i].choice, choice) == 0) return &option->choices[i];
  }
  return nullptr;
}

// The option's marked choice as libcups keeps it in its list of marks.
ppd_choice_t* markedChoice(ppd_file_t* ppd, ppd_option_t* option) {
  ppd_choice_t key{};
  key.option = option;
  return static_cast<ppd_choice_t*>(cupsArrayFind(ppd->marked, &key));
}

// The PPD's marks and conflict flags as they stood after the last conflict check made here.
// The flags are a function of the marks alone (libcups clears and recomputes them all from the
// marks), so while the same PPD holds exactly these marks and flags, a new check would leave
// everything as it is. Only the addresses are compared, never followed: a PPD opened anew at
// the same address with the same marks and flags got them from libcups's marking, which checks
// for conflicts each time.
struct CheckedState {
  ppd_file_t* ppd = nullptr;
  std::vector<const ppd_choice_t*> marks;  // in the order of libcups's list of marks
  std::vector<unsigned char> conflicted;   // per option, in the order of the option index
};
CheckedState gChecked;

bool sameMarks(ppd_file_t* ppd, const std::vector<const ppd_choice_t*>& marks) {
  if (cupsArrayCount(ppd->marked) != static_cast<int>(marks.size())) return false;
  for (size_t i = 0; i < marks.size(); ++i) {
    if (cupsArrayIndex(ppd->marked, static_cast<int>(i)) != marks[i]) return false;
  }
  return true;
}

bool sameConflicts(ppd_file_t* ppd, const std::vector<unsigned char>& conflicted) {
  if (cupsArrayCount(ppd->options) != static_cast<int>(conflicted.size())) return false;
  for (size_t i = 0; i < conflicted.size(); ++i) {
    const auto* option =
        static_cast<const ppd_option_t*>(cupsArrayIndex(ppd->options, static_cast<int>(i)));
    if ((option->conflicted != 0) != (conflicted[i] != 0)) return false;
  }
  return true;
}

// Whether the PPD's marks and flags are those the last check here left.
bool checkedAsNow(ppd_file_t* ppd) {
  if (gChecked.ppd != ppd || ppd->marked == nullptr || ppd->options == nullptr) return false;
  cupsArraySave(ppd->marked);
  cupsArraySave(ppd->options);
  const bool same = sameMarks(ppd, gChecked.marks) && sameConflicts(ppd, gChecked.conflicted);
  cupsArrayRestore(ppd->options);
  cupsArrayRestore(ppd->marked);
  return same;
}

void rememberChecked(ppd_file_t* ppd) {
  gChecked.ppd = nullptr;
  if (ppd->marked == nullptr || ppd->options == nullptr) return;
  cupsArraySave(ppd->marked);
  cupsArraySave(ppd->options);
  gChecked.marks.resize(static_cast<size_t>(cupsArrayCount(ppd->marked)));
  for (size_t i = 0; i < gChecked.marks.size(); ++i)
    gChecked.marks[i] =
        static_cast<const ppd_choice_t*>(cupsArrayIndex(ppd->marked, static_cast<int>(i)));
  gChecked.conflicted.resize(static_cast<size_t>(cupsArrayCount(ppd->options)));
  for (size_t i = 0; i < gChecked.conflicted.size(); ++i)
    gChecked.conflicted[i] =
        static_cast<const ppd_option_t*>(cupsArrayIndex(ppd->options, static_cast<int>(i)))
            ->conflicted;
  cupsArrayRestore(ppd->options);
  cupsArrayRestore(ppd->marked);
  gChecked.ppd = ppd;
}

}  // namespace

HeldMarks::HeldMarks(ppd_file_t* ppd, ConflictCheck check) : ppd_(ppd), check_(check) {
  if (gActive == nullptr && ppd != nullptr) {
    gActive = this;
    active_ = true;
  }
}

HeldMarks::~HeldMarks() {
  if (!active_) return;
  release();
  gActive = nullptr;
}

HeldMarks::Held* HeldMarks::find(const ppd_option_t* option) {
  for (Held& held : held_) {
    if (held.option == option) return &held;
  }
  return nullptr;
}

const HeldMarks::Held* HeldMarks::find(const ppd_option_t* option) const {
  for (const Held& held : held_) {
    if (held.option == option) return &held;
  }
  return nullptr;
}

const ppd_choice_t* HeldMarks::heldChoiceOf(const ppd_option_t* option) const {
  const Held* held = find(option);
  return held != nullptr ? held->choice : nullptr;
}

std::vector<const ppd_option_t*> HeldMarks::takeChanged() {
  std::vector<const ppd_option_t*> changed;
  changed.swap(changed_);
  return changed;
}

// Each held choice is marked unless the PPD marks it already; then the conflict check that
// ppdMarkOption would have run after the last of the corrections.
void HeldMarks::release() {
  if (!active_) return;
  makeHeld();
  if (checkOwed_) checkConflicts();
}

void HeldMarks::makeHeld() {
  std::vector<Held> held;
  held.swap(held_);
  for (const Held& entry : held) make(entry);
}

// The other options keep their held marks; the conflict check stays owed until release().
void HeldMarks::releaseOption(const ppd_option_t* option) {
  Held* found = active_ ? find(option) : nullptr;
  if (found == nullptr) return;
  const Held entry = *found;
  held_.erase(held_.begin() + (found - held_.data()));
  make(entry);
}

// What ppdMarkOption does to the marks for a plain choice of a PickOne or Boolean option whose
// marking touches no other option: the option's marked choice, if another, is unmarked and
// leaves the list of marks, and the choice is marked and joins it. Its conflict check follows
// in release().
void HeldMarks::make(const Held& held) {
  ppd_choice_t* old = markedChoice(ppd_, held.option);
  if (old == held.choice) return;
  if (old != nullptr) {
    old->marked = 0;
    cupsArrayRemove(ppd_->marked, old);
  }
  held.choice->marked = 1;
  cupsArrayAdd(ppd_->marked, held.choice);
}

// The conflict check (ppdConflicts or the caller's equal), unless the marks and conflict flags
// are still those the last check here left (a check now would leave them as they are).
void HeldMarks::checkConflicts() {
  checkOwed_ = false;
  if (checkedAsNow(ppd_)) return;
  if (check_ != nullptr) {
    check_(ppd_);
  } else {
    ppdConflicts(ppd_);
  }
  rememberChecked(ppd_);
}

// ppdIsMarked: the option's marked choice has exactly this keyword.
bool HeldMarks::isMarked(ppd_option_t* option, const char* optionName, const char* choice) const {
  if (option != nullptr) {
    if (const Held* held = find(option)) return std::strcmp(held->choice->choice, choice) == 0;
  }
  return ppdIsMarked(ppd_, optionName, choice);
}

void HeldMarks::mark(ppd_option_t* option, const char* optionName, const char* choice) {
  ppd_choice_t* plain = nullptr;
  if (option != nullptr && (option->ui == PPD_UI_PICKONE || option->ui == PPD_UI_BOOLEAN) &&
      !marksOtherOptions(optionName))
    plain = plainChoice(option, choice);
  if (plain == nullptr) {
    // Marked at once, in its place after everything held before it; libcups then checks for
    // conflicts on all the marks.
    makeHeld();
    ppdMarkOption(ppd_, optionName, choice);
    ++marksMade_;
    checkOwed_ = false;
    rememberChecked(ppd_);
    return;
  }
  if (Held* held = find(option)) {
    held->choice = plain;
  } else {
    held_.push_back({option, plain});
  }
  changed_.push_back(option);
  checkOwed_ = true;
}

void HeldMarks::markUnlessMarked(ppd_file_t* ppd, const char* option, const char* choice) {
  if (gActive == nullptr || gActive->ppd_ != ppd) {
    if (!ppdIsMarked(ppd, option, choice)) ppdMarkOption(ppd, option, choice);
    return;
  }
  ppd_option_t* found = ppdFindOption(ppd, option);
  if (!gActive->isMarked(found, option, choice)) gActive->mark(found, option, choice);
}

void HeldMarks::releaseFor(ppd_file_t* ppd, const char* option) {
  if (gActive == nullptr || gActive->ppd_ != ppd || option == nullptr) return;
  if (ppd_option_t* found = ppdFindOption(ppd, option)) gActive->releaseOption(found);
}

}  // namespace job_ticket
