// PPD opening with clear failure reasons.
#include "ppd_loading.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace wqdialog {

OwnedPPD openMarkedPPD(const std::string& path, std::string* error) {
  // libcups reports a missing file only as a generic open failure; ask the system first so that
  // the message says what is wrong.
  FILE* probe = std::fopen(path.c_str(), "r");
  if (probe == nullptr) {
    *error = "cannot open PPD file \"" + path + "\": " + std::strerror(errno);
    return {};
  }
  std::fclose(probe);
  ppd_file_t* ppd = ppdOpenFile(path.c_str());
  if (ppd == nullptr) {
    int line = 0;
    const ppd_status_t status = ppdLastError(&line);
    *error = "\"" + path + "\" is not a valid PPD file: " + ppdErrorString(status) + " (line " +
             std::to_string(line) + ")";
    return {};
  }
  ppdMarkDefaults(ppd);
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
