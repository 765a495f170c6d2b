// Near-miss names.
#include "nearest_name.h"

#include <gtest/gtest.h>

namespace wqdialog {
namespace {

// Runs a table of typed names through nearestName against four keywords and compares each hint,
// where an empty hint means that no keyword is near enough.
TEST(NearestName, SuggestsTheNearestKeywordOnlyWhenItIsNear) {
  const std::vector<std::string> keywords = {"MediaType", "ZRStapleLocation", "Duplex",
                                             "InputSlot"};
  struct Case {
    const char* typed;
    const char* suggested;
  };
  // "x" may be wrong by one edit, but even Duplex, which contains it, is five edits away, so no
  // hint is given.
  for (const Case& c : std::vector<Case>{{"MediaTyp", "MediaType"},
                                         {"mediatype", "MediaType"},
                                         {"ZRStapleLocaton", "ZRStapleLocation"},
                                         {"Duplx", "Duplex"},
                                         {"Colour", ""},
                                         {"x", ""}})
    EXPECT_EQ(nearestName(c.typed, keywords), c.suggested) << c.typed;
}

}  // namespace
}  // namespace wqdialog
