// Held marks: corrections' marks of plain one-choice options kept back during a constraint run
// and made once per option at its end.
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

}  // namespace

HeldMarks::HeldMarks(ppd_file_t* ppd) : ppd_(ppd) {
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

const ppd_choice_t* HeldMarks::heldChoice(const ppd_option_t* option) const {
  const Held* held = find(option);
  return held != nullptr ? held->choice : nullptr;
}

std::vector<const ppd_option_t*> HeldMarks::takeChanged() {
  std::vector<const ppd_option_t*> changed;
  changed.swap(changed_);
  return changed;
}

// Each held choice is marked unless the PPD marks it already. ppdMarkOption's conflict check
// then runs on the final marks, as after the last of the corrections it stands for; when no
// option ended up changed, the check is run once by itself for the same conflict flags.
void HeldMarks::release() {
  if (!active_) return;
  std::vector<Held> held;
  held.swap(held_);
  for (const Held& entry : held) make(entry);
  if (heldSinceMade_) ppdConflicts(ppd_);
  heldSinceMade_ = false;
}

// The other options keep their held marks; should none of them change the PPD in the end,
// release() runs the conflict check by itself.
void HeldMarks::releaseOption(const ppd_option_t* option) {
  Held* found = active_ ? find(option) : nullptr;
  if (found == nullptr) return;
  const Held entry = *found;
  held_.erase(held_.begin() + (found - held_.data()));
  const bool stillHeld = heldSinceMade_;
  make(entry);
  heldSinceMade_ = stillHeld;
}

void HeldMarks::make(const Held& held) {
  if (markedChoice(ppd_, held.option) == held.choice) return;
  ppdMarkOption(ppd_, held.option->keyword, held.choice->choice);
  ++marksMade_;
  heldSinceMade_ = false;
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
    // Marked at once, in its place after everything held before it.
    release();
    ppdMarkOption(ppd_, optionName, choice);
    ++marksMade_;
    return;
  }
  if (Held* held = find(option)) {
    held->choice = plain;
  } else {
    held_.push_back({option, plain});
  }
  changed_.push_back(option);
  heldSinceMade_ = true;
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
