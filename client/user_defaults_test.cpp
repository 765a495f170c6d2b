// lpoptions defaults hold only what differs from what the queue prints without them.
#include "user_defaults.h"

#include <gtest/gtest.h>

namespace wqclient {
namespace {

TEST(UserDefaults, OnlyDifferencesAreStoredAndEntriesThatNoLongerDifferGo) {
  const std::vector<JobOption> ppd = {
      {"MediaType", "Plain"}, {"Jog", "None"}, {"Collate", "False"}};
  const std::vector<JobOption> choices = {
      {"MediaType", "Thick"}, {"Jog", "None"}, {"Collate", "False"}, {"Extra", "On"}};
  const std::vector<JobOption> lpoptions = {{"Jog", "Set"}, {"copies", "2"}};
  const DefaultsChange change = defaultsChange(choices, ppd, lpoptions);
  EXPECT_EQ(change.stored, (std::vector<JobOption>{{"MediaType", "Thick"}, {"Extra", "On"}}));
  EXPECT_EQ(change.removed, (std::vector<std::string>{"Jog"}));
}

}  // namespace
}  // namespace wqclient
