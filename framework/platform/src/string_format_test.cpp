// Tests of formatted string creation.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/collections.h"
#include "platform/owned_ref.h"

namespace {

template <typename... Args>
std::string format(CFStringRef pattern, Args... args) {
  wq::OwnedRef<CFStringRef> result(CFStringCreateWithFormat(nullptr, nullptr, pattern, args...));
  return WQStringToUTF8(result);
}

TEST(StringFormatTest, Conversions) {
  int seven = 7;
  double half = 2.5;
  wq::OwnedRef<CFNumberRef> integer(CFNumberCreate(nullptr, kCFNumberIntType, &seven));
  wq::OwnedRef<CFNumberRef> real(CFNumberCreate(nullptr, kCFNumberDoubleType, &half));
  const struct {
    std::string actual;
    std::string expected;
  } cases[] = {
      {format(CFSTR("[%@]"), CFSTR("A4")), "[A4]"},
      {format(CFSTR("%@/%@"), integer.get(), real.get()), "7/2.5"},
      {format(CFSTR("%@"), static_cast<CFTypeRef>(nullptr)), "(null)"},
      {format(CFSTR("%@ %@"), kCFBooleanTrue, kCFBooleanFalse), "true false"},
      {format(CFSTR("%6@|%-4@|"), CFSTR("ab"), CFSTR("c")), "    ab|c   |"},
      {format(CFSTR("%d %i %5d|%-3d|%03d"), -5, 6, 42, 1, 7), "-5 6    42|1  |007"},
      {format(CFSTR("%ld %lld"), LONG_MAX, LLONG_MIN),
       std::to_string(LONG_MAX) + " " + std::to_string(LLONG_MIN)},
      {format(CFSTR("%u %x %X %lx"), 4000000000U, 255U, 255U, 0x1fUL), "4000000000 ff FF 1f"},
      {format(CFSTR("%s|%.2s|%4s"), "text", "abc", "z"), "text|ab|   z"},
      {format(CFSTR("%s"), static_cast<const char*>(nullptr)), "(null)"},
      {format(CFSTR("%c%c"), 'o', 'k'), "ok"},
      {format(CFSTR("%f %.1f %g"), 1.5, 2.25, 0.5), "1.500000 2.2 0.5"},
      {format(CFSTR("100%% %*d|%*d|"), 4, 3, -3, 5), "100%    3|5  |"},
      {format(CFSTR("caf\u00e9 %s"), "\u65e5"), "caf\u00e9 \u65e5"},
      {format(CFSTR("trailing %")), "trailing %"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
  EXPECT_NE(format(CFSTR("%p"), static_cast<void*>(&seven)), "");
}

TEST(StringFormatTest, UnknownConversionsStandAsWrittenAndConsumeNothing) {
  int sink = 0;
  // "%n" would write through the pointer; it must never be honoured.
  EXPECT_EQ(format(CFSTR("%d then %n and %d"), 1, &sink, 2), "1 then %n and %d");
  EXPECT_EQ(sink, 0);
  EXPECT_EQ(format(CFSTR("%k %d"), 3), "%k %d");
  EXPECT_EQ(format(CFSTR("%ls"), L"wide"), "%ls");
}

TEST(StringFormatTest, BytesThatAreNotUTF8BecomeReplacementCharacters) {
  EXPECT_EQ(format(CFSTR("<%s>"), "a\xff"), "<a\ufffd>");
}

TEST(StringFormatTest, NullFormatGivesNull) {
  EXPECT_EQ(CFStringCreateWithFormat(nullptr, nullptr, nullptr), nullptr);
}

}  // namespace
