// The pages to print as lp -P takes them and the scheduler accepts them: "1,3-5,16-" (single
// pages, ranges, an open range last), ascending. Both front ends check them the same way.
#pragma once

#include <string>

namespace wqclient {

// True for a comma-separated list of N, N-M (N <= M) and N- with page numbers from 1, each
// after the ones before it (the scheduler refuses "3,1" and "1-5,4").
bool validPageRanges(const std::string& text);

// What a page range may be, for a message.
inline constexpr const char* kPageRangesAccepted =
    "page numbers from 1 and ranges (3-5, or 16- to the end), ascending, separated by commas, "
    "e.g. 1,3-5,16-";

}  // namespace wqclient
