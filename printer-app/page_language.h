// The language of the application's own web pages: chosen from the browser's Accept-Language
// among the languages the panes and the family PPD speak, the pages' own words in it, and the
// process's language set for the dialog library while a page's panes are made.
#pragma once

#include <string>

namespace wqapp {

// "de", "fr" or "en": the first of the header's languages (by weight, then order) that the
// pages have, "en" when none is.
std::string pageLanguage(const char* acceptLanguage);

// The pages' own words ("Save", "Ruled out by", ...): `english` in `language`, English when the
// word has no translation.
const char* pageWord(const std::string& language, const char* english);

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
