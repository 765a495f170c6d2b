// Standard job options and near-miss names.
#include "option_names.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace wqhost {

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
  return kStandard.count(name) != 0;
}

namespace {

size_t editDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                        std::tolower(static_cast<unsigned char>(b[j - 1]));
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string nearestName(const std::string& name, const std::vector<std::string>& candidates) {
  // A third of the name may be wrong, and at least one letter.
  const size_t allowed = std::max<size_t>(1, name.size() / 3);
  std::string best;
  size_t bestDistance = allowed + 1;
  for (const std::string& candidate : candidates) {
    const size_t distance = editDistance(name, candidate);
    if (distance < bestDistance) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace wqhost
