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

}  // namespace wqdialog
