// Spool file names as PAPPL writes them.
#include "spool_recovery.h"

#include <gtest/gtest.h>

namespace wqapp {
namespace {

TEST(SpoolFileJob, ThePrinterAndJobOfPAPPLsJobFilesOnly) {
  const std::optional<SpoolFileJob> job = spoolFileJob("p00001j000000006-four_pages_ps.ps");
  ASSERT_TRUE(job.has_value());
  EXPECT_EQ(job->printerId, 1);
  EXPECT_EQ(job->jobId, 6);
  EXPECT_TRUE(spoolFileJob("p00012j000000345-x.ipp").has_value());
  for (const char* other : {"wqseries-printer-app.state", "p1j6-x.ps", "p00001j000000006.ps",
                            "pxxxxxj000000006-x.ps", "p00000j000000000-x.ps", ".", ".."})
    EXPECT_FALSE(spoolFileJob(other).has_value()) << other;
}

}  // namespace
}  // namespace wqapp
