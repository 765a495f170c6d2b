// Scoped "C" locale for number parsing and formatting.
#include "c_numeric_locale.h"

namespace {
locale_t CLocale() {
  // Made once and kept for the life of the process.
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c_locale;
}
}  // namespace

ScopedCLocale::ScopedCLocale() {
  if (locale_t c = CLocale(); c != static_cast<locale_t>(nullptr)) previous_ = uselocale(c);
}

ScopedCLocale::~ScopedCLocale() {
  if (previous_ != static_cast<locale_t>(nullptr)) uselocale(previous_);
}
