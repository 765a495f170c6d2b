// Read-only accessors of PPDUIOption records; each accepts a null record.
#include "foundation/string_compare.h"
#include "ppd/ppd_compat.h"
#include "ppd/ppd_option.h"

namespace {

// The choice at `index`, or null outside the record.
const PPDUIChoice* ChoiceAt(const PPDUIOption* option, SInt32 index) {
  if (option == nullptr || option->choices == nullptr) return nullptr;
  if (index < 0 || index >= option->numChoices) return nullptr;
  return &option->choices[index];
}

// Index of the last choice whose keyword (or alias) equals `text` ignoring case; -1 when none.
SInt32 LastChoiceMatching(const PPDUIOption* option, CFStringRef text, bool byAlias) {
  if (option == nullptr || option->choices == nullptr || text == nullptr) return -1;
  for (SInt32 i = option->numChoices - 1; i >= 0; --i) {
    const PPDUIChoice& choice = option->choices[i];
    if (CFStringEqualTo(byAlias ? choice.alias : choice.keyword, text, false)) return i;
  }
  return -1;
}

}  // namespace

// The option's main keyword (lent).
CFStringRef PPDUIOptionGetSelfKey(const PPDUIOption* option) {
  return option == nullptr ? nullptr : option->keyword;
}

// The option's translation text (lent).
CFStringRef PPDUIOptionGetSelfAlias(const PPDUIOption* option) {
  return option == nullptr ? nullptr : option->alias;
}

// Number of choices; 0 for null.
SInt16 PPDUIOptionGetItemCount(const PPDUIOption* option) {
  return option == nullptr ? 0 : option->numChoices;
}

// Index of the default choice; 0 for null.
SInt16 PPDUIOptionGetDefaultIndex(const PPDUIOption* option) {
  return option == nullptr ? 0 : option->defIndex;
}

// Keyword of the default choice (lent); null when defIndex is outside the choices.
CFStringRef PPDUIOptionGetDefaultKey(const PPDUIOption* option) {
  const PPDUIChoice* choice = option == nullptr ? nullptr : ChoiceAt(option, option->defIndex);
  return choice == nullptr ? nullptr : choice->keyword;
}

// Translation text of the default choice (lent); same bound.
CFStringRef PPDUIOptionGetDefaultAlias(const PPDUIOption* option) {
  const PPDUIChoice* choice = option == nullptr ? nullptr : ChoiceAt(option, option->defIndex);
  return choice == nullptr ? nullptr : choice->alias;
}

// Index of the last choice whose keyword equals `key` ignoring case; -1 when none.
SInt32 PPDUIOptionKeyToIndex(const PPDUIOption* option, CFStringRef key) {
  return LastChoiceMatching(option, key, false);
}

// Translation text of the last choice whose keyword equals `key` ignoring case (lent).
CFStringRef PPDUIOptionKeyToAlias(const PPDUIOption* option, CFStringRef key) {
  const PPDUIChoice* choice = ChoiceAt(option, LastChoiceMatching(option, key, false));
  return choice == nullptr ? nullptr : choice->alias;
}

// Keyword of the choice at `index` (lent); null outside 0 … numChoices - 1.
CFStringRef PPDUIOptionIndexToKey(const PPDUIOption* option, SInt32 index) {
  const PPDUIChoice* choice = ChoiceAt(option, index);
  return choice == nullptr ? nullptr : choice->keyword;
}

// Translation text of the choice at `index` (lent); same bounds.
CFStringRef PPDUIOptionIndexToAlias(const PPDUIOption* option, SInt32 index) {
  const PPDUIChoice* choice = ChoiceAt(option, index);
  return choice == nullptr ? nullptr : choice->alias;
}

// Keyword of the last choice whose translation text equals `alias` ignoring case (lent).
CFStringRef PPDUIOptionAliasToKey(const PPDUIOption* option, CFStringRef alias) {
  const PPDUIChoice* choice = ChoiceAt(option, LastChoiceMatching(option, alias, true));
  return choice == nullptr ? nullptr : choice->keyword;
}
