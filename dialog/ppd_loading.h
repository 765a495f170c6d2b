// Opening the printer's PPD as the printing system does for a print dialog: parsed with libcups,
// its defaults marked; and the handle that closes it.
#pragma once

#include <cups/ppd.h>

#include <string>

#include "platform/owned_ref.h"

namespace wqdialog {

// Gives a PPD back to libcups.
struct ClosePPD {
  void operator()(ppd_file_t* ppd) const { ppdClose(ppd); }
};
// An open PPD, closed when the handle goes.
using OwnedPPD = wq::OwnedRef<ppd_file_t*, ClosePPD>;

// Opens `path` and marks its defaults. Empty, with a readable reason in *error, when the file is
// missing, unreadable or not a valid PPD.
OwnedPPD openMarkedPPD(const std::string& path, std::string* error);

}  // namespace wqdialog
