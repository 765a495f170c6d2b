// The rule that picks an option's default and current choice indices.
#include "ppd/ppd_option_index.h"

#include <cstdint>
#include <cstring>

// Default and current index of `option`.
//   ppd     the PPD whose marks are read
//   option  an option of it
// The marked choice itself wins when it is one of the choices; only when none is equal does the
// last choice whose keyword is a prefix of the marked one count (an earlier-matching A4 must not
// stand in for a marked A4Small).
PPDChoiceIndices PPDFindChoiceIndices(ppd_file_t* ppd, ppd_option_t* option) {
  PPDChoiceIndices indices{-1, -1};
  SInt16 count = PPDChoiceCount(option);
  ppd_choice_t* marked = ppdFindMarkedChoice(ppd, option->keyword);
  SInt16 prefixIndex = -1;
  SInt16 exactIndex = -1;
  for (SInt16 i = 0; i < count; ++i) {
    const char* choice = option->choices[i].choice;
    if (indices.defIndex < 0 && std::strcmp(choice, option->defchoice) == 0) indices.defIndex = i;
    if (marked == nullptr) continue;
    if (exactIndex < 0 && std::strcmp(marked->choice, choice) == 0) exactIndex = i;
    if (std::strncmp(marked->choice, choice, std::strlen(choice)) == 0) prefixIndex = i;
  }
  if (indices.defIndex < 0) indices.defIndex = 0;
  indices.curIndex = exactIndex >= 0 ? exactIndex : prefixIndex;
  return indices;
}
