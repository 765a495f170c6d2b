// Tests of the whole streaming pass: byte-for-byte copy, the first line, scale tracking.
#include "border_pass.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "fd_test_util.h"

namespace {

struct PassOutput {
  PassResult result;
  std::string bytes;
};

PassOutput Pass(const std::string& input, size_t block = 128 * 1024) {
  const int in = MemoryFd(input);
  const int out = MemoryFd("");
  PassOutput run{RunBorderPass(in, out, block), ""};
  run.bytes = ReadAllFd(out);
  close(in);
  close(out);
  return run;
}

}  // namespace

TEST(BorderPass, CopiesJobsWithoutBorderLinesByteForByte) {
  const std::string jobs[] = {
      "%!PS\nline\n",
      "%!PS\r\nline\r\nlast without end",
      "%!PS\rline\rline\r",
      std::string("%!PS\n\0\0binary\xff\x80\n", 15),
      "%!PS\n" + std::string(5000, 'x') + "\n",
      "%!PS\n/Helvetica findfont 12 scalefont setfont\n1 2 translate\n",
  };
  for (const std::string& job : jobs) {
    for (size_t block : {3, 1024, 128 * 1024}) {
      const PassOutput run = Pass(job, block);
      EXPECT_EQ(run.result, PassResult::kDone);
      EXPECT_EQ(run.bytes, job) << "block " << block;
    }
  }
}

TEST(BorderPass, InsetsBordersWithTheLastScaleAndLeavesTheFirstLine) {
  const std::string job =
      "10 20 100 50 ESPrs\n"  // first line: never examined
      "% x y w h ESPrs - Stroke a rectangle.\n"
      "10 20 100 50 ESPrs\n"
      "0 0 translate 0.5 0.5 scale\n"
      "10 20 100 50 ESPrs\r\n"
      "1 2 translate 0 0 scale\n"
      "10 20 100 50 ESPrs\n"
      "1 2 translate 0.25 0.25 scale\n"
      "  10 20 100 50 ESPrs grestore\n";
  const std::string expected =
      "10 20 100 50 ESPrs\n"
      "% x y w h ESPrs - Stroke a rectangle.\n"
      "11.00 21.00 98.00 48.00 ESPrs\r\n"
      "0 0 translate 0.5 0.5 scale\n"
      "12.00 22.00 96.00 46.00 ESPrs\r\n"
      "1 2 translate 0 0 scale\n"
      "10 20 100 50 ESPrs\n"
      "1 2 translate 0.25 0.25 scale\n"
      "14.00 24.00 92.00 42.00 ESPrs\r\n";
  for (size_t block : {1, 16, 128 * 1024}) EXPECT_EQ(Pass(job, block).bytes, expected);
}

TEST(BorderPass, JudgesLongLinesPieceByPiece) {
  // The rectangle starts the second 1023-byte piece of a long line, so that piece alone matches;
  // one behind other text in its piece does not.
  const std::string head(1023, ' ');
  const std::string job =
      "%!PS\n" + head + "10 20 100 50 ESPrs\n" + std::string(1000, 'y') + " 1 1 5 5 ESPrs\n";
  const std::string expected = "%!PS\n" + head + "11.00 21.00 98.00 48.00 ESPrs\r\n" +
                               std::string(1000, 'y') + " 1 1 5 5 ESPrs\n";
  for (size_t block : {5, 128 * 1024}) EXPECT_EQ(Pass(job, block).bytes, expected);
}

TEST(BorderPass, ReportsAnEmptyJobAndWritesNothing) {
  const PassOutput run = Pass("");
  EXPECT_EQ(run.result, PassResult::kEmptyJob);
  EXPECT_EQ(run.bytes, "");
}

TEST(BorderPass, ReportsReadAndWriteFailures) {
  const int out = MemoryFd("");
  EXPECT_EQ(RunBorderPass(-1, out), PassResult::kReadFailed);
  close(out);
  const int in = MemoryFd("%!PS\nline\n");
  const int read_only = open("/dev/null", O_RDONLY);
  EXPECT_EQ(RunBorderPass(in, read_only), PassResult::kWriteFailed);
  close(in);
  close(read_only);
}
