// PPD opening with clear failure reasons, in the user's language.
#include "ppd_loading.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/languages.h"
#include "ppd_localization.h"

namespace wqdialog {

namespace {

// While it lives, libcups takes `language` for the user's ("" for the C locale): libcups reads
// LC_MESSAGES, LC_ALL and LANG itself (never LANGUAGE), so those are set for the moment.
class LibcupsLanguage {
 public:
  explicit LibcupsLanguage(const std::string& language) {
    for (Saved& variable : saved_) {
      if (const char* old = getenv(variable.name)) variable.value = old;
      setenv(variable.name, language.empty() ? "C" : language.c_str(), 1);
    }
  }
  ~LibcupsLanguage() {
    for (const Saved& variable : saved_)
      if (variable.value)
        setenv(variable.name, variable.value->c_str(), 1);
      else
        unsetenv(variable.name);
  }
  LibcupsLanguage(const LibcupsLanguage&) = delete;
  LibcupsLanguage& operator=(const LibcupsLanguage&) = delete;

 private:
  struct Saved {
    const char* name;
    std::optional<std::string> value;
  };
  Saved saved_[2] = {{"LC_MESSAGES", std::nullopt}, {"LC_ALL", std::nullopt}};
};

// libcups keeps, while it reads a PPD, only the translation lines of the language it takes for
// the user's; so the PPD is read for that language.
ppd_file_t* openForLanguage(const std::string& path, const std::string& language) {
  LibcupsLanguage scope(language);
  return ppdOpenFile(path.c_str());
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
  // Read for the most preferred language; when the PPD offers only a later one, read it again
  // for that one.
  const std::vector<std::string> languages = WQPreferredLanguages();
  ppd_file_t* ppd = openForLanguage(path, languages.empty() ? "" : languages.front());
  const std::string language = ppd != nullptr ? ppdLanguageFor(ppd, languages) : "";
  if (!language.empty() &&
      ppdFindAttr(ppd, (language + ".Translation").c_str(), nullptr) == nullptr) {
    ppdClose(ppd);
    ppd = openForLanguage(path, language);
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
