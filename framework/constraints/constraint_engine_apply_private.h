// Applying one constraint in force to the control it rules on. Private to the constraint engine.
#pragma once

#include "constraints/constraint_engine.h"

namespace constraint_engine {

// What the run already knows of the constrained option: whether the PPD gives a usable option
// model for it, and the position of the constraint's choice2 among its choices (-1: none); and
// the model dictionary when the run has it (stored values are then read there directly), and
// choice2 as a string when the run has made it (null then when its text is no UTF-8). With
// `known`, `ppd` is the session's and the model dictionary the one the session gives now, and
// the PPD's option of the control's keyword is `source` when `sourceKnown`.
struct KnownChoice {
  bool usable;
  SInt32 position;
  CFMutableDictionaryRef model = nullptr;
  bool choice2Made = false;
  CFStringRef choice2 = nullptr;  // lent
  bool sourceKnown = false;
  const ppd_option_t* source = nullptr;  // as ppdFindOption finds it
};

// UIConstraintsPPDDisableSingleControlOrItemArgument, telling whether it stored a corrected
// choice (which may also have marked the PPD). Without `known` the option model is built here.
bool applyConstraint(PDEControlData* record, ppd_file_t* ppd, const UIConstraintRecord* constraint,
                     PDESessionRecord* session, const KnownChoice* known = nullptr);

}  // namespace constraint_engine
