// Choice positions of a PPD option as the option model finds them: how many choices a record
// can hold, and the default and current choice indices. Also read by the constraint engine,
// which asks for positions without building an option model.
#pragma once

#include <cups/ppd.h>

#include <cstdint>

#include "platform/types.h"

// Default and current choice of `option`: the index of the choice named by the option's
// default (0 when it names none); the index of the marked choice, or when no choice is equal to
// it the last whose keyword is a prefix of it, or -1 when nothing is marked or matches.
struct PPDChoiceIndices {
  SInt16 defIndex;
  SInt16 curIndex;
};
PPDChoiceIndices PPDFindChoiceIndices(ppd_file_t* ppd, ppd_option_t* option);

// Number of choices a record can hold for `option` (the 16-bit count bounds it).
inline SInt16 PPDChoiceCount(const ppd_option_t* option) {
  if (option == nullptr || option->num_choices <= 0) return 0;
  return option->num_choices > INT16_MAX ? INT16_MAX : static_cast<SInt16>(option->num_choices);
}
