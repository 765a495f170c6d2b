// The pages to print as lp -P takes them: "1,3-5,16-" (single pages, ranges, open ranges).
#pragma once

#include <string>

namespace wqgui {

// True for a comma-separated list of N, N-M (N <= M) and N- with page numbers from 1.
bool validPageRanges(const std::string& text);

}  // namespace wqgui
