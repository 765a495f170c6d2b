// Tests of NSLog: formatting, capture, nesting, and the line written to standard error.
#include "platform/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>
#include <string>

namespace {

// Sends messages through NSLog and looks at them in two places: in the live captures, which nest
// and are told of a message even when it was logged inside an inner one, and on standard error,
// where the innermost capture decides whether the line is written.
TEST(LogTest, CaptureCollectsFormattedMessagesAndNests) {
  wq::LogCapture outer;
  NSLog(CFSTR("first %d"), 1);
  {
    wq::LogCapture inner;
    NSLog(CFSTR("%@ is %s"), CFSTR("paper"), "A4");
    EXPECT_EQ(inner.messages(), std::vector<std::string>{"paper is A4"});
  }
  NSLog(CFSTR("last"));
  EXPECT_EQ(outer.messages(), (std::vector<std::string>{"first 1", "paper is A4", "last"}));
  EXPECT_TRUE(outer.contains("last"));
  // contains compares whole messages, so a part of one does not count.
  EXPECT_FALSE(outer.contains("las"));
  outer.clear();
  EXPECT_TRUE(outer.messages().empty());
}

TEST(LogTest, LineOnStandardErrorHasDateProcessAndPid) {
  testing::internal::CaptureStderr();
  {
    wq::LogCapture quietOuter;
    // Passing true asks for the line on standard error as well, overruling the quiet capture
    // around it.
    wq::LogCapture loudInner(true);  // the innermost decides: written as well
    NSLog(CFSTR("hello %@"), CFSTR("world"));
  }
  {
    wq::LogCapture quiet;
    NSLog(CFSTR("not written"));
  }
  const std::string written = testing::internal::GetCapturedStderr();
  // The whole output must match, so this also shows that "not written" stayed out and that exactly
  // one line was written.
  const std::regex line(
      R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} [^ \[]+\[(\d+)\] hello world\n$)");
  std::smatch match;
  ASSERT_TRUE(std::regex_match(written, match, line)) << written;
  EXPECT_EQ(match[1].str(), std::to_string(getpid()));
}

}  // namespace
