// Standard job options and near-miss names.
#include "option_names.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <set>

namespace wqhost {

// Two independent name lookups for job options and PPD keys. The first tests a name against a
// fixed set of documented options. The second turns a few PPD keywords into advice on which
// setting to use instead. Neither calls the other or changes anything after the set is built on
// the first call. They differ in case: the set is matched exactly, while the keywords are compared
// without regard to case.
bool isStandardJobOption(const std::string& name) {
  // The options of CUPS's "Command-Line Printing and Options" page and lp's manual.
  static const std::set<std::string> kStandard = {"brightness",
                                                  "collate",
                                                  "columns",
                                                  "copies",
                                                  "cpi",
                                                  "document-format",
                                                  "finishings",
                                                  "fit-to-page",
                                                  "fitplot",
                                                  "gamma",
                                                  "hue",
                                                  "job-account-id",
                                                  "job-accounting-user-id",
                                                  "job-cancel-after",
                                                  "job-hold-until",
                                                  "job-name",
                                                  "job-priority",
                                                  "job-sheets",
                                                  "landscape",
                                                  "lpi",
                                                  "media",
                                                  "mirror",
                                                  "natural-scaling",
                                                  "nowrap",
                                                  "number-up",
                                                  "number-up-layout",
                                                  "orientation-requested",
                                                  "output-order",
                                                  "output-bin",
                                                  "outputorder",
                                                  "page-border",
                                                  "page-bottom",
                                                  "page-left",
                                                  "page-ranges",
                                                  "page-right",
                                                  "page-set",
                                                  "page-top",
                                                  "position",
                                                  "ppi",
                                                  "prettyprint",
                                                  "print-color-mode",
                                                  "print-quality",
                                                  "printer-resolution",
                                                  "raw",
                                                  "saturation",
                                                  "scaling",
                                                  "sides"};
  // The match is on the whole name and its case, so "media" is found while "Media" and "MediaTyp"
  // are not.
  return kStandard.count(name) != 0;
}

// The result is a fragment to append to a message: it brings its own leading space and
// parentheses.
std::string settingHint(const std::string& key, bool session) {
  // Only the dashes differ between the two uses: with session false the text names "--duplex
  // 1|2|3", with session true "duplex 1|2|3".
  const std::string prefix = session ? "" : "--";
  // Ignoring case lets "duplex" or "DUPLEX" get the same hint as "Duplex".
  if (strcasecmp(key.c_str(), "Duplex") == 0)
    return " (the duplex setting: use " + prefix + "duplex 1|2|3)";
  // Both keywords choose the paper, so they share one hint.
  if (strcasecmp(key.c_str(), "PageSize") == 0 || strcasecmp(key.c_str(), "PageRegion") == 0)
    return " (the paper: use " + prefix + "paper NAME)";
  // An empty string lets a caller append the result without testing it first.
  return {};
}

}  // namespace wqhost
