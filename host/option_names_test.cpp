// Near-miss option names and the standard job options.
#include "option_names.h"

#include <gtest/gtest.h>

namespace wqhost {
namespace {

TEST(OptionNames, KnowsLpsStandardOptions) {
  for (const char* name : {"landscape", "number-up", "media", "sides", "page-ranges"})
    EXPECT_TRUE(isStandardJobOption(name)) << name;
  EXPECT_FALSE(isStandardJobOption("MediaTyp"));
}

}  // namespace
}  // namespace wqhost
