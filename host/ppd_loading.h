// Opening the printer's PPD as the printing system does for a print dialog: parsed with libcups,
// its defaults marked.
#pragma once

#include <cups/ppd.h>

#include <string>

namespace wqhost {

// Opens `path` and marks its defaults. Null with a readable reason in *error when the file is
// missing, unreadable or not a valid PPD. The caller closes it with ppdClose.
ppd_file_t* openMarkedPPD(const std::string& path, std::string* error);

}  // namespace wqhost
