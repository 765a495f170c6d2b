// Tests of the filter program's flow: arguments, input file, PPD, messages and exit status.
#include "run_filter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "fd_test_util.h"

namespace {

struct FilterRun {
  int status;
  std::string out;
  std::string err;
};

// Runs the filter with the arguments after the program name; stdin_job feeds the input
// descriptor; ppd null unsets "PPD".
FilterRun RunWith(std::vector<std::string> args, const std::string& stdin_job, const char* ppd) {
  if (ppd) {
    setenv("PPD", ppd, 1);
  } else {
    unsetenv("PPD");
  }
  // The filter counts the program name, so it goes in before the pointers are taken; a later
  // insertion could move the strings and leave argv dangling.
  args.insert(args.begin(), "QVBrellinFilter");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int in = MemoryFd(stdin_job);
  const int out = MemoryFd("");
  char* err_text = nullptr;
  size_t err_size = 0;
  // The stream's text and size are sure to be current only after a flush or close, so fclose comes
  // before they are read; the buffer is then the caller's to free.
  FILE* err = open_memstream(&err_text, &err_size);
  FilterRun run{RunQVBrellinFilter(static_cast<int>(args.size()), argv.data(), in, out, err), "",
                ""};
  fclose(err);
  run.err.assign(err_text, err_size);
  free(err_text);
  run.out = ReadAllFd(out);
  close(in);
  close(out);
  return run;
}

// With the program name this makes argc 6, the form that reads the job from the input descriptor;
// a sixth entry would name a file.
const std::vector<std::string> kArgs = {"1", "user", "title", "1", "number-up=4"};
const std::string kJob = "%!PS\n0 0 translate 0.5 0.5 scale\n10 20 100 50 ESPrs\n";
// At scale 0.5 one point on the sheet is 2 units: the corner moves from 10 20 to 12 22, and width
// and height lose 2 on each side, 100 to 96 and 50 to 46. The rewritten line ends in CR LF, the
// others keep their LF.
const std::string kFiltered =
    "%!PS\n0 0 translate 0.5 0.5 scale\n12.00 22.00 96.00 46.00 ESPrs\r\n";

}  // namespace

TEST(RunFilter, FiltersStandardInputOrTheNamedFile) {
  FilterRun run = RunWith(kArgs, kJob, WQ_FAMILY_PPD);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, kFiltered);
  EXPECT_EQ(run.err, "");

  // A writable array, since mkstemp puts the chosen name in place of the X's.
  char path[] = "/tmp/wq-job-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_EQ(write(fd, kJob.data(), kJob.size()), static_cast<ssize_t>(kJob.size()));
  close(fd);
  std::vector<std::string> with_file = kArgs;
  with_file.push_back(path);
  // The input descriptor holds other text, so the expected output can come only from the named
  // file.
  run = RunWith(with_file, "not this", WQ_FAMILY_PPD);
  unlink(path);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, kFiltered);
}

TEST(RunFilter, FailsWithAMessageAndNoOutput) {
  const std::vector<std::string> too_few(kArgs.begin(), kArgs.end() - 1);
  std::vector<std::string> missing_file = kArgs;
  missing_file.push_back("/nonexistent/job.ps");
  const struct {
    std::vector<std::string> args;
    std::string job;
    const char* ppd;
    std::string message;
  } cases[] = {
      {too_few, kJob, WQ_FAMILY_PPD,
       "ERROR: QVBrellinFilter job-id user title copies options [file]\n"},
      {missing_file, kJob, WQ_FAMILY_PPD,
       "ERROR: unable to open print file.: No such file or directory\n"},
      // A queue whose PPD is gone must not report the job as printed.
      {kArgs, kJob, "/nonexistent/queue.ppd", "ERROR: ppeOpenFile(/nonexistent/queue.ppd)\n"},
      {kArgs, kJob, nullptr, "ERROR: ppeOpenFile(PPD environment variable not set)\n"},
      // Nothing reached the filter, so nothing was printed.
      {kArgs, "", WQ_FAMILY_PPD, "ERROR: Empty print file!\n"},
  };
  for (const auto& c : cases) {
    const FilterRun run = RunWith(c.args, c.job, c.ppd);
    EXPECT_EQ(run.status, 1) << c.message;
    // Compared whole, so a second message would fail the case too.
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(run.out, "") << c.message;
  }
  // Eight arguments with the program name, one more than the filter takes.
  std::vector<std::string> too_many = kArgs;
  too_many.push_back("a");
  too_many.push_back("b");
  EXPECT_EQ(RunWith(too_many, kJob, WQ_FAMILY_PPD).status, 1);
}
