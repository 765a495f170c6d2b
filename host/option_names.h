// Telling a job option the scheduler or the PPD will use from a typing mistake: CUPS's
// documented standard job options, and the nearest of a set of names to a misspelt one.
#pragma once

#include <string>
#include <vector>

namespace wqhost {

// Whether `name` is one of the job options CUPS documents for lp (-o media, -o landscape,
// -o number-up, ...), which every CUPS scheduler and its filters take.
bool isStandardJobOption(const std::string& name);

// The name of `candidates` nearest to `name` ignoring case (edit distance), or "" when none is
// near enough to be what the user meant.
std::string nearestName(const std::string& name, const std::vector<std::string>& candidates);

}  // namespace wqhost
