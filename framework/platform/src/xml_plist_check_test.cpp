// Tests of the text walk that guards libplist's XML parser.
#include "xml_plist_check.h"

#include <gtest/gtest.h>

#include <string>

#include "property_list_limits.h"

namespace {

// Feeds small documents, built in memory, to xmlPropertyListProblem and compares the returned text
// in full; an empty string means the document is accepted. One test runs a table of leaves through
// a common wrapper, while the other builds documents that sit just at and just past the limits on
// values and depth.
constexpr int kDepth = 256;

// The body goes in as it stands, neither escaped nor balanced, so a test can pass tags that are
// never closed.
std::string plist(const std::string& body) {
  return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + body + "</plist>";
}

// An array holding `count` - 1 strings: `count` values in all.
std::string valuesInAll(uint64_t count) {
  // The array is itself the first value, so the loop starts at 1: a count of 3 gives one array and
  // two strings.
  std::string body = "<array>";
  for (uint64_t i = 1; i < count; ++i) body += "<string>x</string>";
  return plist(body + "</array>");
}

// Leaves that libplist would read as another value are refused; those it reads as written pass.
TEST(XmlPlistCheck, LeavesAreRefusedUnlessReadAsWritten) {
  const std::string integerNotANumber = "the property list holds an integer that is not a number";
  const std::string notBase64 = "the property list holds data that is not base64";
  const std::string notADate =
      "the property list holds a date that is not of the form YYYY-MM-DDTHH:MM:SSZ";
  // Each row holds a label for the failure output, the text placed inside the plist element, and
  // the exact answer expected.
  const struct {
    const char* what;
    std::string body;
    std::string problem;
  } cases[] = {
      {"largest integer", "<integer>9223372036854775807</integer>", ""},
      {"smallest integer", "<integer> -9223372036854775808 </integer>", ""},
      {"hexadecimal", "<integer>0x7fffffffffffffff</integer>", ""},
      {"zero", "<integer>0</integer>", ""},
      {"twenty digits", "<integer>99999999999999999999</integer>",
       wq::kPropertyListIntegerTooLarge},
      {"one past the largest", "<integer>9223372036854775808</integer>",
       wq::kPropertyListIntegerTooLarge},
      {"one past the smallest", "<integer>-9223372036854775809</integer>",
       wq::kPropertyListIntegerTooLarge},
      {"hexadecimal past 63 bits", "<integer>0x8000000000000000</integer>",
       wq::kPropertyListIntegerTooLarge},
      {"leading zero read as octal", "<integer>010</integer>", integerNotANumber},
      {"fraction", "<integer>1.5</integer>", integerNotANumber},
      {"empty integer", "<integer></integer>", integerNotANumber},
      {"base64", "<data>YWJj\nZA==</data>", ""},
      {"empty data", "<data></data><data/>", ""},
      {"not base64", "<data>!!!!</data>", notBase64},
      {"short of a group", "<data>YWJ</data>", notBase64},
      {"padding inside", "<data>YQ==YWJj</data>", notBase64},
      {"date", "<date>2024-03-01T12:30:00Z</date>", ""},
      {"not a date", "<date>junk</date>", notADate},
      {"a day that does not exist", "<date>2024-02-30T00:00:00Z</date>", notADate},
      {"empty date", "<date/>", notADate},
      {"dates and data inside a dictionary",
       "<dict><key>d</key><date>1900-01-01T00:00:00Z</date><key>x</key><data>AA==</data>"
       "<key>bad</key><data>A</data></dict>",
       notBase64},
  };
  // The expectation does not stop the test, so one failing row leaves the later rows still
  // checked.
  for (const auto& c : cases)
    EXPECT_EQ(wq::xmlPropertyListProblem(plist(c.body), kDepth), c.problem) << c.what;
}

// The same limit as binary files: containers, keys and leaves all count.
TEST(XmlPlistCheck, ValuesUpToTheLimitPassBeyondItAreRefused) {
  EXPECT_EQ(wq::xmlPropertyListProblem(valuesInAll(wq::kPropertyListMaxValues), kDepth), "");
  // The message spells the number out, so changing the limit also means changing this text.
  EXPECT_EQ(wq::xmlPropertyListProblem(valuesInAll(wq::kPropertyListMaxValues + 1), kDepth),
            "the property list holds more than 1000000 values");
  std::string deep;
  // The loop runs from 0 through kDepth, giving 257 open arrays, one more than the 256 allowed.
  // None is closed, and the answer must still be the depth message.
  for (int i = 0; i <= kDepth; ++i) deep += "<array>";
  EXPECT_EQ(wq::xmlPropertyListProblem(plist(deep), kDepth), wq::kPropertyListTooDeep);
  EXPECT_EQ(wq::xmlPropertyListProblem(plist("<array/><array></array>"), kDepth), "");
}

}  // namespace
