// The user's preferred languages from LANGUAGE, LC_ALL, LC_MESSAGES and LANG, or from the
// calling thread's override, and the folder names each language is matched under.
#include "platform/languages.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

// Older bundles name their folders after the language in English; each stands for its code.
struct LegacyName {
  const char* name;
  const char* code;
};
constexpr LegacyName kLegacyNames[] = {
    {"English", "en"}, {"German", "de"},   {"French", "fr"}, {"Italian", "it"},
    {"Spanish", "es"}, {"Japanese", "ja"}, {"Dutch", "nl"},
};

const char* setOrNull(const char* value) {
  return value != nullptr && value[0] != '\0' ? value : nullptr;
}

// "de_DE.UTF-8@euro" -> "de_DE": the codeset and the modifier say nothing about the language.
std::string withoutCodesetAndModifier(std::string_view name) {
  return std::string(name.substr(0, name.find_first_of(".@")));
}

bool isCLocale(std::string_view locale) {
  const std::string base = withoutCodesetAndModifier(locale);
  return base == "C" || base == "POSIX";
}

// Letters, digits, '_' and '-', starting with a letter: the name also becomes part of a folder
// path, so nothing else is let through.
bool isLanguageTag(const std::string& tag) {
  if (tag.empty() || std::isalpha(static_cast<unsigned char>(tag[0])) == 0) return false;
  return std::all_of(tag.begin(), tag.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
  });
}

void addLanguage(std::string_view entry, std::vector<std::string>* languages) {
  const std::string tag = withoutCodesetAndModifier(entry);
  if (!isLanguageTag(tag) || isCLocale(tag)) return;
  if (std::find(languages->begin(), languages->end(), tag) == languages->end())
    languages->push_back(tag);
}

// The calling thread's innermost override; null while the environment speaks.
thread_local const wq::PreferredLanguagesOverride* tInnermostOverride = nullptr;

void addOnce(const std::string& name, std::vector<std::string>* names) {
  if (std::find(names->begin(), names->end(), name) == names->end()) names->push_back(name);
}

}  // namespace

std::vector<std::string> WQPreferredLanguagesFrom(const WQLanguageEnvironment& env) {
  const char* locale = setOrNull(env.lcAll);
  if (locale == nullptr) locale = setOrNull(env.lcMessages);
  if (locale == nullptr) locale = setOrNull(env.lang);
  std::vector<std::string> languages;
  // Under the C locale gettext ignores LANGUAGE, and so do we: the programs speak English there.
  if (locale == nullptr || isCLocale(locale)) return languages;
  if (const char* list = setOrNull(env.language)) {
    std::string_view rest = list;
    while (!rest.empty()) {
      const size_t colon = rest.find(':');
      addLanguage(rest.substr(0, colon), &languages);
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
  }
  addLanguage(locale, &languages);
  return languages;
}

std::vector<std::string> WQPreferredLanguages() {
  if (tInnermostOverride != nullptr) return tInnermostOverride->languages();
  WQLanguageEnvironment env;
  env.language = getenv("LANGUAGE");
  env.lcAll = getenv("LC_ALL");
  env.lcMessages = getenv("LC_MESSAGES");
  env.lang = getenv("LANG");
  return WQPreferredLanguagesFrom(env);
}

namespace wq {

PreferredLanguagesOverride::PreferredLanguagesOverride(const std::vector<std::string>& languages)
    : outer_(tInnermostOverride) {
  for (const std::string& language : languages) addLanguage(language, &languages_);
  tInnermostOverride = this;
}

PreferredLanguagesOverride::~PreferredLanguagesOverride() {
  tInnermostOverride = outer_;
}

}  // namespace wq

std::vector<std::string> WQLanguageFolderNames(const std::string& language) {
  std::vector<std::string> names;
  if (!isLanguageTag(language)) return names;
  // Each shorter prefix at a '_' or '-', written with both separators.
  std::string tag = language;
  while (true) {
    addOnce(tag, &names);
    std::string dashed = tag;
    std::replace(dashed.begin(), dashed.end(), '_', '-');
    std::string underscored = tag;
    std::replace(underscored.begin(), underscored.end(), '-', '_');
    addOnce(underscored, &names);
    addOnce(dashed, &names);
    const size_t cut = tag.find_last_of("_-");
    if (cut == std::string::npos) break;
    tag.resize(cut);
  }
  for (const LegacyName& legacy : kLegacyNames) {
    if (tag == legacy.code) addOnce(legacy.name, &names);
    if (tag == legacy.name) addOnce(legacy.code, &names);
  }
  return names;
}
