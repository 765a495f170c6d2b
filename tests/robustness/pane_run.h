// One robustness run of the three panes over one PPD: create, refresh, a seeded sequence of
// user picks and dialog events, save, restore into new panes, tear down; checks after each step.
#pragma once

#include <cups/ppd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ppd_loading.h"

namespace wq::testing {

struct PaneRunTally {
  int ppds = 0;
  int unreadable = 0;  // PPDs libcups would not parse (not the panes' concern)
  int panes = 0;
  int controlsShown = 0;  // visible pop-ups and check boxes right after creation
  int actions = 0;
  int failures = 0;
  std::vector<std::string> messages;  // the first failures, with PPD and step
};

// Runs `actions` random steps on panes made for `ppd` (defaults marked by the caller) and adds
// the results to `tally`; `name` labels failure messages.
void runPanesOnPpd(ppd_file_t* ppd, const std::string& name, uint64_t seed, int actions,
                   PaneRunTally& tally);

// Opens a PPD file, gzip-compressed or not, with libcups; empty when it does not parse.
wqdialog::OwnedPPD openPpdFile(const std::string& path);

// Prints "label: N PPDs, N panes, N actions, N failures" (and the controls the PPDs showed) and
// the kept failure messages.
void printTally(const char* label, const PaneRunTally& tally);

}  // namespace wq::testing
