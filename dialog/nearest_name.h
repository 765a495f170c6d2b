// The nearest of a set of names to a misspelt one, for the hints every front end gives with an
// unknown keyword or choice ("did you mean MediaType?").
#pragma once

#include <string>
#include <vector>

namespace wqdialog {

// The name of `candidates` nearest to `name` ignoring case (edit distance), or "" when none is
// near enough to be what the user meant.
std::string nearestName(const std::string& name, const std::vector<std::string>& candidates);

}  // namespace wqdialog
