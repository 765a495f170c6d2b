// The robustness run over the family PPD: seeded picks and dialog events through the three
// panes, every invariant checked after each step, and, once the panes settle, every disabled
// control and item naming current causes.
#include <gtest/gtest.h>

#include "driver/dialog_driver.h"
#include "pane_run.h"

namespace wq::testing {
namespace {

TEST(FamilyPpdRun, EveryStepKeepsTheInvariantsAndEveryRuledOutChoiceHasCurrentCauses) {
  std::string error;
  ASSERT_TRUE(loadPaneBundles(defaultBundleDirectory(), &error)) << error;
  wqdialog::OwnedPPD ppd = openPpdFile(WQ_FAMILY_PPD);
  ASSERT_TRUE(ppd);
  PaneRunTally tally;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    ppdMarkDefaults(ppd.get());
    runPanesOnPpd(ppd.get(), "family PPD", seed, 40, tally);
  }
  EXPECT_EQ(tally.failures, 0);
  for (const std::string& message : tally.messages) ADD_FAILURE() << message;
}

}  // namespace
}  // namespace wq::testing
