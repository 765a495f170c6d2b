// Opening the printer's PPD as the printing system does for a print dialog: parsed with libcups,
// its defaults marked, its texts in the user's language; and the handle that closes it.
#pragma once

#include <cups/ppd.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/owned_ref.h"

namespace wqdialog {

// Gives a PPD back to libcups.
struct ClosePPD {
  void operator()(ppd_file_t* ppd) const { ppdClose(ppd); }
};
// An open PPD, closed when the handle goes.
using OwnedPPD = wq::OwnedRef<ppd_file_t*, ClosePPD>;

// Opens `path`, marks its defaults and localises its texts to the user's language (the one the
// pane bundles choose; see ppd_localization.h). Empty, with a readable reason in *error, when the
// file is missing, unreadable or not a valid PPD.
OwnedPPD openMarkedPPD(const std::string& path, std::string* error);

// Lays defaults the user keeps elsewhere (the lpoptions of a queue) over the PPD's own, as the
// scheduler does with an administrator's: each option of the PPD named in `defaults` whose value
// is one of its choices (compared as libcups does, ignoring case) becomes its default and is
// marked. Returns the names applied; every other entry (a job attribute, an unknown choice) is
// left for the job.
// REQUIRES: no pane made yet (panes take their defaults when they are made).
std::vector<std::string> layDefaults(
    ppd_file_t* ppd, const std::vector<std::pair<std::string, std::string>>& defaults);

}  // namespace wqdialog
