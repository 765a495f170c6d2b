// State reasons in words.
#include "printer_state.h"

#include <gtest/gtest.h>

namespace wqclient {
namespace {

// Covers each severity suffix, a reason without one, an unknown reason that must keep its suffix,
// and a bare "-error", which the length check in reasonWords leaves uncut.
TEST(PrinterState, ReasonsAreWordsWhateverTheirSeverityAndUnknownOnesStayAsTheyAre) {
  const std::pair<const char*, const char*> cases[] = {
      {"media-empty-error", "Out of paper"},
      {"toner-low-warning", "Toner low"},
      {"door-open", "Door open"},
      {"cups-missing-filter-warning", "A filter the printer needs is missing"},
      {"com.example-tray-flag-report", "com.example-tray-flag-report"},
      {"-error", "-error"},
  };
  for (const auto& [reason, words] : cases) EXPECT_EQ(reasonWords(reason), words) << reason;
}

}  // namespace
}  // namespace wqclient
