// Text boxes and the row grouping of a pane's controls.
#include "text_rendering.h"

#include <gtest/gtest.h>

namespace wqhost {
namespace {

TEST(TextRendering, BoxesFitTheirWidestLine) {
  EXPECT_EQ(boxed("Setup", {"ab", "Caf\xc3\xa9 longer line"}),
            "+- Setup ----------+\n"
            "| ab               |\n"
            "| Caf\xc3\xa9 longer line |\n"
            "+------------------+\n");
}

}  // namespace
}  // namespace wqhost
