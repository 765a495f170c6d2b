// Page ranges: what lp -P takes is accepted, anything else refused.
#include "page_ranges.h"

#include <gtest/gtest.h>

namespace wqgui {
namespace {

TEST(PageRanges, AcceptsWhatLpTakesAndRefusesTheRest) {
  for (const char* good : {"1", "1,3-5,16-", "2-2", "7-", "10-12,1"})
    EXPECT_TRUE(validPageRanges(good)) << good;
  for (const char* bad :
       {"", "0", "5-3", "1,", ",1", "-4", "1--2", "a", "1 - 3", "1-3-5", "99999999999"})
    EXPECT_FALSE(validPageRanges(bad)) << bad;
}

}  // namespace
}  // namespace wqgui
