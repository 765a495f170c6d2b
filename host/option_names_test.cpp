// Near-miss option names and the standard job options.
#include "option_names.h"

#include <gtest/gtest.h>

namespace wqhost {
namespace {

TEST(OptionNames, SuggestsTheNearestKeywordOnlyWhenItIsNear) {
  const std::vector<std::string> keywords = {"MediaType", "ZRStapleLocation", "Duplex",
                                             "InputSlot"};
  struct Case {
    const char* typed;
    const char* suggested;
  };
  for (const Case& c : std::vector<Case>{{"MediaTyp", "MediaType"},
                                         {"mediatype", "MediaType"},
                                         {"ZRStapleLocaton", "ZRStapleLocation"},
                                         {"Duplx", "Duplex"},
                                         {"Colour", ""},
                                         {"x", ""}})
    EXPECT_EQ(nearestName(c.typed, keywords), c.suggested) << c.typed;
}

TEST(OptionNames, KnowsLpsStandardOptions) {
  for (const char* name : {"landscape", "number-up", "media", "sides", "page-ranges"})
    EXPECT_TRUE(isStandardJobOption(name)) << name;
  EXPECT_FALSE(isStandardJobOption("MediaTyp"));
}

}  // namespace
}  // namespace wqhost
