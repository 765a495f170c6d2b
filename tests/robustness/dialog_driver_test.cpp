// The driver sees every control the invariants are about: each pane's bound pop-ups and check
// boxes, and the label beside each pop-up, bound to the same keyword.
#include "driver/dialog_driver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "platform/log.h"
#include "testing/ppd_fixture.h"

namespace {

using wq::testing::PaneControl;

// The bundles must be loaded before DialogPanes::open, because open builds its panes from the
// bundles loadPaneBundles has already kept. Controls are then counted by kind and labels matched
// to pop-ups by keyword.
TEST(DialogDriver, FindsEveryBoundControlAndItsLabel) {
  std::string error;
  ASSERT_TRUE(wq::testing::loadPaneBundles(wq::testing::defaultBundleDirectory(), &error)) << error;
  std::ifstream file(WQ_FAMILY_PPD);
  std::ostringstream text;
  text << file.rdbuf();
  wq::testing::PpdFixture ppd(text.str());
  ASSERT_NE(ppd.ppd(), nullptr) << ppd.error();
  wq::LogCapture quiet;
  wq::testing::DialogPanes panes(ppd.ppd());
  panes.open();
  ASSERT_EQ(panes.count(), 3u);
  // One row for each pane index. Labels equal pop-ups in each row, so a check box that gained a
  // label would fail: 9 pop-ups and 1 check box must give 9 labels, not 10.
  struct Expected {
    size_t popUps, checkBoxes, labels;
  } expected[] = {{9, 1, 9}, {7, 0, 7}, {5, 1, 5}};
  for (size_t p = 0; p < panes.count(); ++p) {
    SCOPED_TRACE(p);
    std::map<PaneControl::Kind, size_t> counts;
    std::map<std::string, std::string> popUpKeys;  // keyword -> outlet
    for (const PaneControl& control : panes.controls(p)) {
      ++counts[control.kind];
      if (control.kind == PaneControl::kPopUp) popUpKeys[control.keyword] = control.outlet;
    }
    // Indexing the map yields 0 for a kind that never occurred, which is what the second pane's
    // check box count needs.
    EXPECT_EQ(counts[PaneControl::kPopUp], expected[p].popUps);
    EXPECT_EQ(counts[PaneControl::kCheckBox], expected[p].checkBoxes);
    EXPECT_EQ(counts[PaneControl::kLabel], expected[p].labels);
    // A second pass, since a label may come before its pop-up in view-tree order.
    for (const PaneControl& control : panes.controls(p)) {
      if (control.kind == PaneControl::kLabel) {
        EXPECT_EQ(popUpKeys.count(control.keyword), 1u) << control.outlet;
      }
    }
  }
}

}  // namespace
