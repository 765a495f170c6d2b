// Tests of the page variables: PPD page size, orientation, margins, turning and duplex.
#include "page_setup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Drives SetCommonOptions with option text and a PPD path, or UpdatePageVars directly, and
// compares the page variables with worked-out values. Those variables are shared by the whole
// program, so the fixture resets them around each test, and tests that loop over cases set their
// starting state again in each round. Set goes the way a job does: environment, option parsing,
// SetCommonOptions, then the release of options and PPD.
class PageSetup : public ::testing::Test {
 protected:
  void SetUp() override { ResetPageVars(); }
  // The "PPD" environment variable keeps its last value; Set writes or unsets it at every call, so
  // no test builds on it.
  void TearDown() override { ResetPageVars(); }

  // Runs SetCommonOptions with option text; ppd null unsets "PPD". Returns whether a PPD opened.
  bool Set(const std::string& option_text, const char* ppd, int change_size = 0) {
    if (ppd) {
      setenv("PPD", ppd, 1);
    } else {
      unsetenv("PPD");
    }
    cups_option_t* options = nullptr;
    const int n = cupsParseOptions(option_text.c_str(), 0, &options);
    ppd_file_t* opened = SetCommonOptions(n, options, change_size);
    cupsFreeOptions(n, options);
    // Noted before ppdClose, after which the pointer must not be used.
    const bool ok = opened != nullptr;
    if (opened) ppdClose(opened);
    return ok;
  }
};

}  // namespace

// Rows that expect a change start from another value, and rows that expect none start from a
// non-zero one, so an option wrongly applied or wrongly ignored shows up.
TEST_F(PageSetup, OrientationFromLandscapeOrTheRequestedOrientation) {
  const struct {
    const char* options;
    const char* ppd;
    int before;
    int after;
  } cases[] = {
      {"landscape=yes", WQ_FAMILY_PPD, 0, 1},  // the PPD turns landscape by +90 degrees
      {"landscape", nullptr, 0, 3},
      {"landscape=Off orientation-requested=4", nullptr, 2, 2},
      {"landscape=FALSE", nullptr, 2, 2},
      {"landscape=no", nullptr, 1, 1},
      {"orientation-requested=3", nullptr, 2, 0},
      {"orientation-requested=4", nullptr, 0, 1},
      {"orientation-requested=5", nullptr, 0, 3},
      {"orientation-requested=6", nullptr, 0, 2},
      {"", nullptr, 2, 2},
  };
  for (const auto& c : cases) {
    ResetPageVars();
    // Has to follow the reset, which would put it back to 0, and precede Set, which may leave it
    // untouched.
    Orientation = c.before;
    Set(c.options, c.ppd);
    EXPECT_EQ(Orientation, c.after) << c.options;
  }
}

// Runs without change_size, so the expected numbers are those of the unturned 612 x 792 sheet.
// With orientation 1, page-right=20 lands in the top edge as 792 - 20 = 772, and the other three
// edges must stay as they were.
TEST_F(PageSetup, MarginsNameTheEdgeTheUserSeesInEachOrientation) {
  // Expected left, right, bottom, top after one margin option of 20 on the initial page.
  const struct {
    int orientation;
    const char* option;
    float left, right, bottom, top;
  } cases[] = {
      {0, "page-left=20", 20, 594, 36, 756},      {1, "page-left=20", 18, 594, 20, 756},
      {2, "page-left=20", 18, 592, 36, 756},      {3, "page-left=20", 18, 594, 36, 772},
      {0, "page-right=20", 18, 592, 36, 756},     {1, "page-right=20", 18, 594, 36, 772},
      {2, "page-right=20", 20, 594, 36, 756},     {3, "page-right=20", 18, 594, 20, 756},
      {0, "page-bottom=20", 18, 594, 20, 756},    {1, "page-bottom=20", 20, 594, 36, 756},
      {2, "page-bottom=20", 18, 594, 36, 772},    {3, "page-bottom=20", 18, 592, 36, 756},
      {0, "page-top=20", 18, 594, 36, 772},       {1, "page-top=20", 18, 592, 36, 756},
      {2, "page-top=20", 18, 594, 20, 756},       {3, "page-top=20", 20, 594, 36, 756},
      {0, "page-left=12.5", 12.5f, 594, 36, 756},
  };
  // Exact float comparison holds here because whole numbers and 12.5 have exact binary forms.
  for (const auto& c : cases) {
    ResetPageVars();
    Orientation = c.orientation;
    Set(c.option, nullptr);
    EXPECT_EQ(PageLeft, c.left) << c.option << " @ " << c.orientation;
    EXPECT_EQ(PageRight, c.right) << c.option << " @ " << c.orientation;
    EXPECT_EQ(PageBottom, c.bottom) << c.option << " @ " << c.orientation;
    EXPECT_EQ(PageTop, c.top) << c.option << " @ " << c.orientation;
  }
}

TEST_F(PageSetup, ReadsThePageSizeColourLevelAndDuplexFromThePpd) {
  // The page size is reported on stderr, and the capture lets the test check that line word for
  // word.
  testing::internal::CaptureStderr();
  ASSERT_TRUE(Set("PageSize=Letter Duplex=DuplexTumble", WQ_FAMILY_PPD));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "DEBUG: Page = 612x792; 12,12 to 600,780\n");
  EXPECT_EQ(PageWidth, 612);
  EXPECT_EQ(PageLength, 792);
  EXPECT_EQ(PageLeft, 12);
  EXPECT_EQ(PageBottom, 12);
  EXPECT_EQ(PageRight, 600);
  EXPECT_EQ(PageTop, 780);
  // Colour and level differ from their initial value of 1, so these two pass only if they were
  // read from the PPD.
  EXPECT_EQ(ColorDevice, 0);
  EXPECT_EQ(LanguageLevel, 3);
  EXPECT_EQ(Duplex, 1);

  // Needed for the last check below: Duplex is still 1 from the first half, and SetCommonOptions
  // would not clear it.
  ResetPageVars();
  testing::internal::CaptureStderr();
  ASSERT_TRUE(Set("", WQ_FAMILY_PPD));  // the PPD's defaults: A4, one-sided
  // Ends the capture; the text is not wanted this time.
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(PageWidth, 595);
  EXPECT_EQ(PageLength, 842);
  EXPECT_EQ(Duplex, 0);
}

// Page size and duplex reach the variables only through a PPD, so both options have no effect
// here, whether the path cannot be opened or the variable is unset.
TEST_F(PageSetup, AMissingPpdLeavesThePageAsItWas) {
  EXPECT_FALSE(Set("PageSize=A3 Duplex=DuplexTumble", "/nonexistent/queue.ppd"));
  EXPECT_FALSE(Set("PageSize=A3", nullptr));
  EXPECT_EQ(PageWidth, 612);
  EXPECT_EQ(PageTop, 756);
  EXPECT_EQ(ColorDevice, 1);
  EXPECT_EQ(LanguageLevel, 1);
  EXPECT_EQ(Duplex, 0);
}

// The four margins are all different, so a swapped or mirrored edge cannot pass by chance. For
// orientation 2, left is 612 - 600 = 12 and top is 792 - 20 = 772.
TEST_F(PageSetup, UpdatePageVarsTurnsThePageForEachOrientation) {
  // Width, length, left, bottom, right, top from a page of 612 x 792 with margins 10, 20, 600, 700.
  const struct {
    int orientation;
    float w, l, left, bottom, right, top;
  } cases[] = {
      {0, 612, 792, 10, 20, 600, 700},  {1, 792, 612, 20, 10, 700, 600},
      {2, 612, 792, 12, 92, 602, 772},  {3, 792, 612, 92, 12, 772, 602},
      {-1, 792, 612, 92, 12, 772, 602},  // only the low two bits count
  };
  for (const auto& c : cases) {
    // Set afresh for each case, as UpdatePageVars rewrites them in place.
    PageWidth = 612, PageLength = 792, PageLeft = 10, PageBottom = 20, PageRight = 600,
    PageTop = 700;
    Orientation = c.orientation;
    UpdatePageVars();
    EXPECT_EQ(PageWidth, c.w) << c.orientation;
    EXPECT_EQ(PageLength, c.l) << c.orientation;
    EXPECT_EQ(PageLeft, c.left) << c.orientation;
    EXPECT_EQ(PageBottom, c.bottom) << c.orientation;
    EXPECT_EQ(PageRight, c.right) << c.orientation;
    EXPECT_EQ(PageTop, c.top) << c.orientation;
  }
}

// The initial margins 18, 36, 594 and 756 change places pairwise: left with bottom, right with
// top, and width with length.
TEST_F(PageSetup, TheChangeSizeFlagTurnsTheInitialPage) {
  Set("orientation-requested=4", nullptr, 1);
  EXPECT_EQ(PageWidth, 792);
  EXPECT_EQ(PageLength, 612);
  EXPECT_EQ(PageLeft, 36);
  EXPECT_EQ(PageBottom, 18);
  EXPECT_EQ(PageRight, 756);
  EXPECT_EQ(PageTop, 594);
}
