// Tests of the checked standard output: the reason of the first failed write is kept.
#include "checked_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace wqclient {
namespace {

TEST(CheckedOutput, KeepsTheReasonOfTheFirstFailedWrite) {
  const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  CheckedOutputBuffer buffer(full);
  std::ostream out(&buffer);
  out << std::string(200000, 'x');  // more than the buffer: written, and failing, at once
  errno = 0;                        // whatever happens in between
  std::string error;
  EXPECT_FALSE(flushOutput(out, &error));
  EXPECT_EQ(error, "No space left on device");
  close(full);

  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  CheckedOutputBuffer fine(null);
  std::ostream good(&fine);
  good << std::string(200000, 'x') << "end\n";
  EXPECT_TRUE(flushOutput(good, &error));
  close(null);
}

}  // namespace
}  // namespace wqclient
