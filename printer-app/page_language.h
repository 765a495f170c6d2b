// The language the application speaks to a user: for a web page chosen from the browser's
// Accept-Language, for a job from its attributes-natural-language, among the languages the
// panes and the family PPD speak; and that language given to the dialog library, on the
// request's thread, while the panes are made for it (app_words.h has the application's own
// words).
#pragma once

#include <string>

#include "platform/languages.h"

namespace wqapp {

// "de", "fr" or "en": the first of the header's languages (by weight, then order) that the
// application speaks, "en" when none is. A job's natural language ("de-de") is such a header
// of one language.
std::string pageLanguage(const char* acceptLanguage);

// Makes the dialog library take `language` for the user's on the calling thread alone while it
// lives (platform/languages.h, PreferredLanguagesOverride): the process environment, which every
// other thread reads too (libcups' own choice of language among them), is left as it is. The
// caller still drives the panes under the lock of ConflictChecker::withBundles, since the
// platform layer serves one caller at a time.
class ScopedLanguage {
 public:
  explicit ScopedLanguage(const std::string& language) : override_({language}) {}
  ScopedLanguage(const ScopedLanguage&) = delete;
  ScopedLanguage& operator=(const ScopedLanguage&) = delete;

 private:
  wq::PreferredLanguagesOverride override_;
};

}  // namespace wqapp
