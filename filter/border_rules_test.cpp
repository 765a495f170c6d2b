// Tests of the scale and rectangle line rules: a table of lines in and lines out.
#include "border_rules.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

namespace {

// One line through the rules with the scale given; returns what would be written.
std::string Apply(const std::string& line, float scale_before, float* scale_after = nullptr) {
  BorderScale state{scale_before};
  char out[kRewriteCapacity];
  const size_t n = ApplyBorderRules(line.data(), line.size(), &state, out);
  if (scale_after) *scale_after = state.scale;
  return n ? std::string(out, n) : line;
}

}  // namespace

TEST(BorderRules, RewritesRectangleLinesAndLeavesOthers) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    const char* in;
    float scale;
    const char* out;
  } cases[] = {
      {"10 20 100 50 ESPrs\n", 1.0f, "11.00 21.00 98.00 48.00 ESPrs\r\n"},
      {"10 20 100 50 ESPrs\n", 0.5f, "12.00 22.00 96.00 46.00 ESPrs\r\n"},
      {"10 20 100 50 ESPrs", 1.0f, "11.00 21.00 98.00 48.00 ESPrs\r\n"},
      // pstops' own border line at four-up.
      {"4.7 4.7 585.6 832.6 ESPrs\n", 0.48f, "6.78 6.78 581.43 828.43 ESPrs\r\n"},
      // Leading blanks and trailing text go with the rewrite.
      {"   10 20 100 50 ESPrs grestore\r\n", 1.0f, "11.00 21.00 98.00 48.00 ESPrs\r\n"},
      {"-5.5 -5.5 11 11 ESPrs\n", 2.0f, "-5.00 -5.00 10.00 10.00 ESPrs\r\n"},
      // Too large for the fast number text: the whole line is written by printf.
      {"1e14 20 100 50 ESPrs\n", 1.0f, "100000000376832.00 21.00 98.00 48.00 ESPrs\r\n"},
      // Zero width or height, too few numbers, a word first: unchanged.
      {"0 0 0 50 ESPrs\n", 1.0f, "0 0 0 50 ESPrs\n"},
      {"0 0 50 0 ESPrs\n", 1.0f, "0 0 50 0 ESPrs\n"},
      {"10 20 100 ESPrs\n", 1.0f, "10 20 100 ESPrs\n"},
      {"gsave 10 20 100 50 ESPrs\n", 1.0f, "gsave 10 20 100 50 ESPrs\n"},
      // The procedure's own prolog lines.
      {"% x y w h ESPrs - Stroke a rectangle.\n", 1.0f, "% x y w h ESPrs - Stroke a rectangle.\n"},
      {"userdict/ESPrs/rectstroke where{pop/rectstroke load}\n", 1.0f,
       "userdict/ESPrs/rectstroke where{pop/rectstroke load}\n"},
      {"1 2 3 4 ESPrs % Stroke\n", 1.0f, "1 2 3 4 ESPrs % Stroke\n"},
      // Lowercase or other procedures are not border lines.
      {"10 20 100 50 esprs\n", 1.0f, "10 20 100 50 esprs\n"},
      {"10 20 100 50 ESPrf\n", 1.0f, "10 20 100 50 ESPrf\n"},
      // No finite, non-zero scale in force: rectangles pass as they are.
      {"10 20 100 50 ESPrs\n", 0.0f, "10 20 100 50 ESPrs\n"},
      {"10 20 100 50 ESPrs\n", nan, "10 20 100 50 ESPrs\n"},
      {"10 20 100 50 ESPrs\n", inf, "10 20 100 50 ESPrs\n"},
      {"10 20 100 50 ESPrs\n", 1e-40f, "10 20 100 50 ESPrs\n"},
      // Numbers that do not make a printable rectangle.
      {"nan 20 100 50 ESPrs\n", 1.0f, "nan 20 100 50 ESPrs\n"},
      {"1e39 20 100 50 ESPrs\n", 1.0f, "1e39 20 100 50 ESPrs\n"},
      // Ordinary job lines.
      {"/Helvetica findfont 48 scalefont setfont\n", 1.0f,
       "/Helvetica findfont 48 scalefont setfont\n"},
      {"100 400 moveto (Page 1) show\r", 1.0f, "100 400 moveto (Page 1) show\r"},
      // The plain forms' every ending, and what keeps a plain-looking line as it is.
      {"10 20 100 50 ESPrs \t\r", 1.0f, "11.00 21.00 98.00 48.00 ESPrs\r\n"},
      {"10 20 100 50 ESPrs\r\n", 1.0f, "11.00 21.00 98.00 48.00 ESPrs\r\n"},
      {"10 20 100 50 ESPrs Stroke\n", 1.0f, "10 20 100 50 ESPrs Stroke\n"},
      {"10 20 100 50 ESPrsrectstroke\n", 1.0f, "10 20 100 50 ESPrsrectstroke\n"},
      {"10 20 100 50 ESPrs 0 0 translate 0.5 0.5 scale\n", 1.0f,
       "11.00 21.00 98.00 48.00 ESPrs\r\n"},
      {"-0 -.5 5. 12345.67 ESPrs\n", 1.0f, "1.00 0.50 3.00 12343.67 ESPrs\r\n"},
      {"12345678 2 3 4 ESPrs\n", 1.0f, "12345679.00 3.00 1.00 2.00 ESPrs\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Apply(c.in, c.scale), c.out) << c.in << " @ " << c.scale;
}

TEST(BorderRules, ScaleLinesSetTheScaleFromTheirThirdNumber) {
  const float unchanged = 7.0f;
  const struct {
    std::string in;
    float scale_after;
  } cases[] = {
      {"0 0 translate 0.5 0.5 scale\n", 0.5f},
      {"0.0 411.5 translate 0.480 0.480 scale\n", 0.48f},
      {"  1 2 translate 0.25 scale\n", 0.25f},  // three numbers are enough
      {"1 2 translate 0.3 0.6 scale gsave\n", 0.3f},
      {"1 2 translate nan 1 scale\n", std::numeric_limits<float>::quiet_NaN()},
      {"gsave 0 0 translate 0.5 0.5 scale\n", unchanged},  // a word before the first number
      {"1 2 translate\n", unchanged},
      {"0.5 0.5 scale\n", unchanged},
      {"1 2 translate scale\n", unchanged},
      {"0 0 Translate 0.5 0.5 scale\n", unchanged},
      // Lines that mention the words without being scale lines.
      {"72 748 moveto (We translate and scale the figures.) show\n", unchanged},
      {"(translate) 0 0 translate 0.5 0.5 scale\n", unchanged},
      {"0 0 moveto translate 0.5 0.5 scale\n", unchanged},
      // Forms only the formatted-input pattern reads: the word may follow a number directly,
      // or stand after other white space, numbers may carry exponents.
      {"0 0translate 0.5 0.5 scale\n", 0.5f},
      {"1e1\v2\ftranslate\r0.25 0.25 scale\n", 0.25f},
      {"+1 -2 translate 5e-1 1 scale\n", 0.5f},
      // The pattern's text ends at a zero byte.
      {std::string("0 0 \0translate 0.5 0.5 scale\n", 29), unchanged},
  };
  for (const auto& c : cases) {
    float after = 0;
    Apply(c.in, unchanged, &after);
    if (std::isnan(c.scale_after)) {
      EXPECT_TRUE(std::isnan(after)) << c.in;
    } else {
      EXPECT_EQ(after, c.scale_after) << c.in;
    }
  }
}

// The plain number reader's shortcut against the formatted-input function, on numbers of up to
// seven digits with a point in each place, in strides that keep the test short.
TEST(BorderRules, PlainNumbersReadAsTheFormattedInputReadsThem) {
  BorderScale state;
  char out[kRewriteCapacity];
  unsigned power = 1;
  for (int places = 0; places <= 7; ++places, power *= 10) {
    for (unsigned m = 1; m < 10000000; m += 997) {
      char number[32];
      if (places == 0) {
        snprintf(number, sizeof number, "%u", m);
      } else {
        snprintf(number, sizeof number, "%u.%0*u", m / power, places, m % power);
      }
      const std::string line = std::string("0 0 ") + number + " 1 ESPrs\n";
      state.scale = 1.0f;
      const size_t n = ApplyBorderRules(line.data(), line.size(), &state, out);
      char expected[64];
      snprintf(expected, sizeof expected, "1.00 1.00 %.2f -1.00 ESPrs\r\n",
               std::strtof(number, nullptr) - 2);
      ASSERT_EQ(std::string(out, n), expected) << number;
    }
  }
}

TEST(BorderRules, ALineWithBothAScaleAndARectangleUsesItsOwnScale) {
  float after = 0;
  EXPECT_EQ(Apply("0 0 translate 0.5 0.5 scale 10 20 100 50 ESPrs\n", 1.0f, &after),
            "0 0 translate 0.5 0.5 scale 10 20 100 50 ESPrs\n")
      << "the rectangle pattern reads from the start of the line, where the scale is";
  EXPECT_EQ(after, 0.5f);
  // A rectangle line that also holds the scale words in trailing text.
  EXPECT_EQ(Apply("10 20 100 50 ESPrs % 0 0 translate 0.5 0.5 scale\n", 1.0f, &after),
            "11.00 21.00 98.00 48.00 ESPrs\r\n");
  EXPECT_EQ(after, 1.0f);
}

namespace {
// Switches LC_NUMERIC to a German locale (decimal comma), building it with localedef into a
// private folder (*madeDir, removed by the caller) when the machine has none installed. False
// when that cannot be done.
bool UseDecimalCommaLocale(std::string* madeDir) {
  if (setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr) return true;
  char dir[] = "/tmp/wq-locale-XXXXXX";
  if (mkdtemp(dir) == nullptr) return false;
  *madeDir = dir;
  const std::string command =
      std::string("localedef -i de_DE -f UTF-8 ") + dir + "/de_DE.UTF-8 >/dev/null 2>&1";
  if (system(command.c_str()) != 0) return false;
  setenv("LOCPATH", dir, 1);
  return setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
}

// Puts the C locale back and removes a locale folder made for the test.
void RestoreLocale(const std::string& madeDir) {
  setlocale(LC_NUMERIC, "C");
  if (madeDir.empty()) return;
  unsetenv("LOCPATH");
  std::filesystem::remove_all(madeDir);
}
}  // namespace

TEST(BorderRules, NumbersUseAPeriodWhateverTheLocale) {
  std::string madeDir;
  if (!UseDecimalCommaLocale(&madeDir)) {
    RestoreLocale(madeDir);
    GTEST_SKIP() << "no locale with a decimal comma available";
  }
  const std::string decimalPoint = localeconv()->decimal_point;
  float after = 0;
  Apply("0 0 translate 0.5 0.5 scale\n", 1.0f, &after);
  const std::string rect = Apply("10.5 20 100 50 ESPrs\n", after);
  RestoreLocale(madeDir);
  ASSERT_EQ(decimalPoint, ",");
  EXPECT_EQ(after, 0.5f);
  EXPECT_EQ(rect, "12.50 22.00 96.00 46.00 ESPrs\r\n");
}
