// The user's preferred languages, read from the environment as gettext reads it (or set for one
// thread, PreferredLanguagesOverride), and the folder names a language is matched against (bundle
// .lproj folders, PPD translation prefixes).
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

// The environment variables the preference is read from; null or empty means unset.
struct WQLanguageEnvironment {
  const char* language = nullptr;    // LANGUAGE: a colon-separated list
  const char* lcAll = nullptr;       // LC_ALL
  const char* lcMessages = nullptr;  // LC_MESSAGES
  const char* lang = nullptr;        // LANG
};

// The user's languages in order of preference, each without codeset or modifier ("fr",
// "de_DE"): LANGUAGE's entries, unless the messages locale (the first set of LC_ALL, LC_MESSAGES
// and LANG) is C or POSIX, then the messages locale itself. Duplicates, "C", "POSIX" and names
// that are not plain language tags (letters, digits, '_' and '-') are left out. Empty for the C
// locale: the caller then uses its development language.
WQ_EXPORT std::vector<std::string> WQPreferredLanguagesFrom(const WQLanguageEnvironment& env);
// The same, from this process's environment at the moment of the call (no locale need be
// installed: only the variables are read); while the calling thread has a
// PreferredLanguagesOverride, that override's list instead, and the environment is not read.
WQ_EXPORT std::vector<std::string> WQPreferredLanguages();

// The names under which `language` may be found, most specific first: "de_DE" gives "de_DE",
// "de-DE", "de"; a legacy folder name ("English", "German", "French") and its ISO code stand for
// each other, so "en" also gives "English" and "English" also gives "en".
WQ_EXPORT std::vector<std::string> WQLanguageFolderNames(const std::string& language);

namespace wq {

// While an instance lives, WQPreferredLanguages() on the thread that made it answers
// `languages` (most preferred first) instead of the environment; every other thread still reads
// the environment, or its own override. For a server that speaks each request's language on the
// request's thread: the environment is the whole process's, and setting it races every other
// thread's getenv(). The entries are cleaned as the environment's are (codeset and modifier
// dropped; duplicates, "C", "POSIX" and names that are not plain language tags left out); an
// empty list stands for the C locale, where the caller uses its development language.
// Instances nest: the innermost wins, and its end brings back the one around it.
// REQUIRES: destroyed on the thread that made it, innermost first (as local variables are).
class WQ_EXPORT PreferredLanguagesOverride {
 public:
  explicit PreferredLanguagesOverride(const std::vector<std::string>& languages);
  ~PreferredLanguagesOverride();
  PreferredLanguagesOverride(const PreferredLanguagesOverride&) = delete;
  PreferredLanguagesOverride& operator=(const PreferredLanguagesOverride&) = delete;

  // The cleaned list WQPreferredLanguages() answers meanwhile.
  const std::vector<std::string>& languages() const { return languages_; }

 private:
  std::vector<std::string> languages_;
  const PreferredLanguagesOverride* outer_;
};

}  // namespace wq
