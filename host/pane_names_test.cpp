// Tests of the language-independent pane names.
#include "pane_names.h"

#include <gtest/gtest.h>

namespace wqhost {
namespace {

// Runs paneName over a table of kinds and titles: a kind without a dot is used whole, while an
// empty kind or one ending in a dot leaves nothing after the last dot, so the title is expected.
TEST(PaneNames, TheLastPartOfTheKindElseTheTitle) {
  struct Case {
    const char* kind;
    const char* title;
    const char* expected;
  } cases[] = {
      {"com.wqseries.print.pde.WQSeries.Finishing", "Endverarbeitung", "Finishing"},
      {"com.wqseries.print.pde.WQSeries.ImageLayout", "Image Layout", "ImageLayout"},
      {"Plain", "Title", "Plain"},
      {"", "Title", "Title"},
      {"com.example.", "Title", "Title"},
  };
  for (const Case& c : cases) {
    wqdialog::LoadedPane pane;
    pane.kind = c.kind;
    pane.title = c.title;
    EXPECT_EQ(paneName(pane), c.expected) << c.kind;
  }
}

}  // namespace
}  // namespace wqhost
