// The language the application speaks to a user: for a web page chosen from the browser's
// Accept-Language, for a job from its attributes-natural-language, among the languages the
// panes and the family PPD speak; and the process's language set for the dialog library while
// the panes are made for it (app_words.h has the application's own words).
#pragma once

#include <string>

namespace wqapp {

// "de", "fr" or "en": the first of the header's languages (by weight, then order) that the
// application speaks, "en" when none is. A job's natural language ("de-de") is such a header
// of one language.
std::string pageLanguage(const char* acceptLanguage);

// Sets the environment the dialog library reads the user's languages from (LC_ALL, LANGUAGE) to
// `language` while it lives, and back when it goes. The caller holds the lock the panes are
// driven under (ConflictChecker::withBundles), so no other dialog session sees the change.
class ScopedLanguage {
 public:
  explicit ScopedLanguage(const std::string& language);
  ~ScopedLanguage();
  ScopedLanguage(const ScopedLanguage&) = delete;
  ScopedLanguage& operator=(const ScopedLanguage&) = delete;

 private:
  std::string lcAll_, language_;
  bool hadLcAll_ = false, hadLanguage_ = false;
};

}  // namespace wqapp
