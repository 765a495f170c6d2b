// PPD opening with clear failure reasons, in the user's language.
#include "ppd_loading.h"

#include <cups/cups.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/languages.h"
#include "ppd_localization.h"

namespace wqdialog {

namespace {

// libcups' reader with the choice of which translation lines to keep (exported by libcups for its
// own tools); ppdOpenFile keeps only those of the language libcups takes for the user's, from the
// locale variables. Keeping every language spares setting those variables for the read while
// other threads read the environment (GTK starting beside the window's printer opening, the
// printer application's request threads).
extern "C" ppd_file_t* _ppdOpenFile(const char* filename, int localization);
constexpr int kKeepEveryLanguage = 3;

// Whether ppdOpenFile keeps the translation lines of `language` ("de_DE", "fr"): it keeps those
// of the language libcups takes for the user's (from the locale variables alone; LANGUAGE and a
// thread's own languages it does not know), named in full or by its first two letters.
bool libcupsKeepsLinesOf(const std::string& language) {
  cups_lang_t* own = cupsLangDefault();
  if (own == nullptr) return false;
  const bool keeps =
      std::string(own->language).substr(0, 2) == language.substr(0, language.find_first_of("_-"));
  cupsLangFree(own);
  return keeps;
}

}  // namespace

OwnedPPD openMarkedPPD(const std::string& path, std::string* error) {
  // libcups reports a missing file only as a generic open failure; ask the system first so that
  // the message says what is wrong.
  FILE* probe = std::fopen(path.c_str(), "r");
  if (probe == nullptr) {
    *error = "cannot open PPD file \"" + path + "\": " + std::strerror(errno);
    return {};
  }
  std::fclose(probe);
  // Read keeping the translations of libcups' idea of the user's language, mostly the panes'
  // too; when the most preferred language here is another (a LANGUAGE list, which libcups
  // ignores, or a thread's own languages), read keeping every language at once; and again so
  // when the language chosen is a later one of the list whose lines libcups did not keep.
  const std::vector<std::string> languages = WQPreferredLanguages();
  const bool keepEvery = !languages.empty() && !libcupsKeepsLinesOf(languages.front());
  ppd_file_t* ppd =
      keepEvery ? _ppdOpenFile(path.c_str(), kKeepEveryLanguage) : ppdOpenFile(path.c_str());
  const std::string language = ppd != nullptr ? ppdLanguageFor(ppd, languages) : "";
  if (!keepEvery && !language.empty() &&
      ppdFindAttr(ppd, (language + ".Translation").c_str(), nullptr) == nullptr) {
    ppdClose(ppd);
    ppd = _ppdOpenFile(path.c_str(), kKeepEveryLanguage);
  }
  if (ppd == nullptr) {
    int line = 0;
    const ppd_status_t status = ppdLastError(&line);
    *error = "\"" + path + "\" is not a valid PPD file: " + ppdErrorString(status) + " (line " +
             std::to_string(line) + ")";
    return {};
  }
  ppdMarkDefaults(ppd);
  localizePPD(ppd, language);
  return OwnedPPD(ppd);
}

std::vector<std::string> layDefaults(
    ppd_file_t* ppd, const std::vector<std::pair<std::string, std::string>>& defaults) {
  std::vector<std::string> applied;
  if (ppd == nullptr) return applied;
  for (const auto& [name, value] : defaults) {
    ppd_option_t* option = ppdFindOption(ppd, name.c_str());
    if (option == nullptr) continue;
    ppd_choice_t* choice = ppdFindChoice(option, value.c_str());
    if (choice == nullptr) continue;
    // The PPD's own spelling, so that the case-sensitive constraint rules see it as stored.
    std::snprintf(option->defchoice, sizeof option->defchoice, "%s", choice->choice);
    ppdMarkOption(ppd, option->keyword, choice->choice);
    applied.push_back(option->keyword);
  }
  return applied;
}

}  // namespace wqdialog
