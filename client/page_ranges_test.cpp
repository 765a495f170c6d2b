// Page ranges: what lp -P takes and the scheduler accepts is accepted, anything else refused.
#include "page_ranges.h"

#include <gtest/gtest.h>

namespace wqclient {
namespace {

TEST(PageRanges, AcceptsWhatLpTakesAndRefusesTheRest) {
  for (const char* good : {"1", "1,3-5,16-", "2-2", "7-", "1-3,4"})
    EXPECT_TRUE(validPageRanges(good)) << good;
  // The scheduler refuses ranges that go back or overlap ("Bad page-ranges values").
  for (const char* bad : {"", "0", "5-3", "1,", ",1", "-4", "1--2", "a", "1 - 3", "1-3-5",
                          "99999999999", "10-12,1", "1-5,4", "3,3", "7-,9", "abc", "1' copies='99"})
    EXPECT_FALSE(validPageRanges(bad)) << bad;
}

}  // namespace
}  // namespace wqclient
