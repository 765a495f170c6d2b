// Spool file names as PAPPL writes them, and the state a killed server left put right.
#include "spool_recovery.h"

#include <gtest/gtest.h>

namespace wqapp {
namespace {

// Checks the parts of the recovery that work on plain text: reading ids out of spool file names,
// rewriting a saved state, and choosing a job's message. The state test wraps each record of a
// table in one printer's block, passes the text to endInterruptedJobs with a lambda that stands
// for the spool, and compares what comes back with what went in. No PAPPL system runs and no file
// is read or written.
TEST(SpoolFileJob, ThePrinterAndJobOfPAPPLsJobFilesOnly) {
  const std::optional<SpoolFileJob> job = spoolFileJob("p00001j000000006-four_pages_ps.ps");
  ASSERT_TRUE(job.has_value());
  EXPECT_EQ(job->printerId, 1);
  EXPECT_EQ(job->jobId, 6);
  EXPECT_TRUE(spoolFileJob("p00012j000000345-x.ipp").has_value());
  // Each name breaks the pattern in one way: ids not padded with zeros, no dash and title after
  // the job number, letters in place of digits, ids of zero. The directory's own entries must fail
  // too.
  for (const char* other : {"wqseries-printer-app.state", "p1j6-x.ps", "p00001j000000006.ps",
                            "pxxxxxj000000006-x.ps", "p00000j000000000-x.ps", ".", ".."})
    EXPECT_FALSE(spoolFileJob(other).has_value()) << other;
}

// A state file as PAPPL 1.3.1 saves it: each job's record inside its printer's block.
std::string stateWith(const std::string& jobs) {
  // The default printer's id differs from the block's, so taking the wrong one would show as
  // printerId 1 instead of 2. A streamed job's record names no file, so its printer can be told
  // only from the block around it.
  return "DefaultPrinterId 1\n<Printer name=\"office\" id=\"2\" driver=\"wqseries\">\n"
         "NextJobId 9\n" +
         jobs + "</Printer>\n";
}

TEST(InterruptedJobs, EndAbortedWithTheirCauseAndTheOthersStayByteForByte) {
  using Kind = InterruptedJob::Kind;
  struct Case {
    const char* name;
    std::string record;
    std::optional<Kind> kind;  // none: the record stays as it is
  } cases[] = {
      {"printing",
       "Job created=\"5\" filename=\"/s/p00002j000000003-a.ps\" id=\"3\" name=\"a\" "
       "processing=\"6\" state=\"5\" username=\"u\"",
       Kind::Printing},
      {"stopped while printing", "Job filename=\"/s/p00002j000000003-a.ps\" id=\"3\" state=\"6\"",
       Kind::Printing},
      {"printing a streamed document, which has no file",
       "Job created=\"5\" format=\"image/pwg-raster\" id=\"3\" processing=\"6\" state=\"5\"",
       Kind::Printing},
      {"started, nothing at the device yet",
       "Job filename=\"/s/p00002j000000007-a.ps\" id=\"7\" state=\"5\"", Kind::NothingPrinted},
      {"printing, document gone", "Job filename=\"/s/gone.ps\" id=\"3\" state=\"5\"",
       Kind::DocumentMissing},
      {"created, document not on record",
       "Job created=\"5\" id=\"3\" name=\"a\" state=\"4\" username=\"u\"", Kind::DocumentNotKept},
      {"waiting, document gone", "Job filename=\"/s/gone.ps\" id=\"3\" state=\"3\"",
       Kind::DocumentMissing},
      {"waiting", "Job filename=\"/s/p00002j000000003-a.ps\" id=\"3\" state=\"3\"", {}},
      {"held with its document",
       "Job filename=\"/s/p00002j000000003-a.ps\" id=\"3\" state=\"4\"",
       {}},
      {"completed", "Job completed=\"7\" id=\"3\" state=\"9\"", {}},
      {"a name that reads like a state",
       "Job filename=\"/s/p00002j000000003-a.ps\" id=\"3\" name=\"x\\\" state=\\\"5\" "
       "state=\"3\"",
       {}},
  };
  // Job 3 reached its device, job 7 did not.
  const auto exists = [](const std::string& path) {
    // Every other path exists, the mark of job 3 included. Job 7 has its document but no mark,
    // which is what separates NothingPrinted from Printing for the same state 5.
    return path != "/s/gone.ps" && path != "/s/" + deviceMarkName(2, 7);
  };
  for (const Case& c : cases) {
    std::vector<InterruptedJob> jobs;
    const std::string text = stateWith(c.record + "\n");
    const std::string fixed = endInterruptedJobs(text, exists, 100, &jobs);
    if (!c.kind) {
      EXPECT_EQ(fixed, text) << c.name;
      EXPECT_TRUE(jobs.empty()) << c.name;
      continue;
    }
    // An assertion, not an expectation, because jobs[0] is read next and an empty vector has none.
    ASSERT_EQ(jobs.size(), 1u) << c.name;
    EXPECT_EQ(jobs[0].printerId, 2) << c.name;
    EXPECT_EQ(jobs[0].kind, *c.kind) << c.name;
    if (c.kind == Kind::NothingPrinted) {  // waiting again, with its document
      EXPECT_EQ(jobs[0].jobId, 7) << c.name;
      // The whole text is compared: the state goes from 5 back to 3 and the filename stays, since
      // the job needs it to print.
      EXPECT_EQ(fixed,
                stateWith("Job filename=\"/s/p00002j000000007-a.ps\" id=\"7\" state=\"3\"\n"))
          << c.name;
      continue;
    }
    EXPECT_EQ(jobs[0].jobId, 3) << c.name;
    // State 8 is IPP's "aborted".
    EXPECT_NE(fixed.find(" state=\"8\""), std::string::npos) << c.name << ": " << fixed;
    EXPECT_EQ(fixed.find("filename="), std::string::npos) << c.name << ": " << fixed;
    EXPECT_NE(fixed.find("completed=\""), std::string::npos) << c.name << ": " << fixed;
    // Everything around the record is untouched.
    EXPECT_EQ(fixed.substr(0, fixed.find("Job ")), text.substr(0, text.find("Job "))) << c.name;
  }
}

TEST(InterruptedJobs, EachMessageSaysWhetherAnythingWasPrinted) {
  EXPECT_NE(std::string(interruptedJobMessage(InterruptedJob::Kind::Printing)).find("may have"),
            std::string::npos);
  for (const auto kind :
       {InterruptedJob::Kind::DocumentNotKept, InterruptedJob::Kind::DocumentMissing})
    EXPECT_NE(std::string(interruptedJobMessage(kind)).find("nothing of it was printed"),
              std::string::npos);
}

}  // namespace
}  // namespace wqapp
