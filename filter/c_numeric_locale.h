// Scoped switch of the calling thread to the "C" locale, so numbers use a period whatever the
// environment says.
#pragma once

#include <locale.h>

class ScopedCLocale {
 public:
  ScopedCLocale();
  ~ScopedCLocale();
  ScopedCLocale(const ScopedCLocale&) = delete;
  ScopedCLocale& operator=(const ScopedCLocale&) = delete;

 private:
  locale_t previous_ = nullptr;
};
